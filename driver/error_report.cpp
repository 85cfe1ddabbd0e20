/*
 * Builds the stop for each kind of failed check and turns a stop into the text of its report. Each
 * maker sets the error kind, packs its case number and the word's number into the position, and
 * supplies the French message. format_error_report prints that position as eight hexadecimal
 * digits and shortens an overlong message in its middle. The accented letters are Windows-1252
 * bytes written as escapes, so they do not depend on the encoding of the source.
 */
#include "driver/error_report.h"

#include <algorithm>

namespace driver {
namespace {

struct OutputMessage {
  uint32_t code;
  const char* text;
};

constexpr OutputMessage kOutputMessages[] = {
    {2, "Fichier introuvable"},
    {3, "Nom de fichier incorrect"},
    {4, "Trop de fichiers ouverts"},
    {5,
     "Acc\xE8"
     "s au fichier refus\xE9"},
    {100, "Lecture au-del\xE0 de la fin de fichier"},
    {101, "Disque plein"},
    {106, "Saisie num\xE9rique incorrecte"},
};

const char* kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::convert: return "EConvertError";
    case ErrorKind::overflow: return "EOverflow";
    case ErrorKind::invalid_operation: return "EInvalidOp";
    case ErrorKind::in_out: return "EInOutError";
  }
  // Reached only by a value outside the enumerators.
  return "Exception";
}

uint32_t position(int case_number, int word_number) {
  // Case 1 and word 2 give 0x0102, reported as 00000102. The word number must stay below 256, or
  // it would spill into the case number.
  return static_cast<uint32_t>(case_number) << 8 |
         static_cast<uint32_t>(word_number);
}

std::string hex8(uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  // Fills from the right, lowest four bits first; small values keep their leading zeros.
  for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

// The literal is split because a hexadecimal escape takes in every hex digit after it, and the b
// that follows is one.
constexpr std::string_view kFloatingPointOverflow =
    "D\xE9"
    "bordement en virgule flottante";
constexpr std::string_view kNotAFloatStart = "'";
constexpr std::string_view kNotAFloatEnd =
    "' n'est pas une valeur en virgule flottante correcte";

}  // namespace

Stop not_a_number_stop(std::string_view word, int word_number) {
  std::string message(kNotAFloatStart);
  message += word;
  message += kNotAFloatEnd;
  return {ErrorKind::convert, position(1, word_number), std::move(message)};
}

Stop number_overflow_stop(int word_number) {
  return {ErrorKind::overflow, position(2, word_number),
          std::string(kFloatingPointOverflow)};
}

Stop invalid_rounding_stop(int word_number) {
  return {ErrorKind::invalid_operation, position(3, word_number),
          "Op\xE9ration en virgule flottante incorrecte"};
}

Stop single_overflow_stop(int word_number) {
  return {ErrorKind::overflow, position(4, word_number),
          std::string(kFloatingPointOverflow)};
}

std::string output_message(uint32_t code, bool code_is_system_code) {
  // The table applies to system codes only: 5 gives the refused access text when it is one, and
  // "Erreur E/S 5" when it is not.
  if (code_is_system_code) {
    for (const OutputMessage& entry : kOutputMessages) {
      if (entry.code == code) return entry.text;
    }
  }
  return "Erreur E/S " + std::to_string(code);
}

Stop output_stop(uint32_t code, bool code_is_system_code) {
  return {ErrorKind::in_out, position(5, 0),
          output_message(code, code_is_system_code)};
}

std::string format_error_report(const Stop& stop,
                                std::string_view program_file_name) {
  std::string report = "Exception ";
  report += kind_name(stop.kind);
  report += " dans le module ";
  report += program_file_name;
  report += " \xE0 ";
  report += hex8(stop.position);
  report += ".\n";

  std::string_view message = stop.message;
  // A message that already ends in a full stop does not get a second one; an empty message still
  // gets one.
  const bool needs_full_stop = message.empty() || message.back() != '.';
  const size_t tail = needs_full_stop ? 1 : 0;
  if (report.size() + message.size() + tail > kMaxReportBytes) {
    // Only a long unreadable word gets here: shorten the word, keep the
    // message's own ending so that the report stays well formed.
    const size_t room =
        kMaxReportBytes - std::min(report.size(), kMaxReportBytes);
    const size_t keep_end = std::min(kNotAFloatEnd.size(), message.size());
    // With a 63-byte first line, room is 960; the ending takes 52 bytes and the full stop 1, so
    // 907 bytes of the start remain and the total is exactly 1023. The comparison keeps the
    // unsigned subtraction from wrapping.
    const size_t keep_start =
        room > keep_end + tail ? room - keep_end - tail : 0;
    report += message.substr(0, keep_start);
    report += message.substr(message.size() - keep_end);
  } else {
    report += message;
  }
  if (needs_full_stop) report += '.';
  // A very long program name can fill the limit before the message starts, so the whole report is
  // cut once more.
  if (report.size() > kMaxReportBytes) report.resize(kMaxReportBytes);
  return report;
}

}  // namespace driver
