/*
 * Turns facts about a port, a failed open or a reply into sentences in English or French. The
 * bilingual templates come first; the functions below pick a text with text() and put the variable
 * parts in with fill(). For an exchange, short_reply judges the times first, and its verdict is an
 * argument of implausibility_reasons, which lists the causes at length; reading_words gives a
 * single phrase from the reply alone. The functions share no state beyond the constant templates,
 * and an empty string or list means there is nothing to say.
 */
#include "probe/describe.h"

#include <algorithm>

#include "meter/meter.h"
#include "meter/range_table.h"
#include "meter/range_words.h"
#include "text/message.h"
#include "ucommw32/ucommw32.h"

namespace probe {

using text::fill;
using text::number_in_prose;
using text::Language;
using text::Message;
using text::text;
namespace {

using ucommw32::OpenFailureKind;

// Each Message holds the English text, then the French. One fill() call serves both, so a
// placeholder number has to mean the same argument in both texts.
constexpr Message kPseudoTerminal = {"pseudo-terminal", "pseudo-terminal"};
constexpr Message kUsb = {"USB adapter {1}", "adaptateur USB {1}"};
constexpr Message kUsbAcm = {"USB ACM device", "périphérique USB ACM"};
constexpr Message kSerial = {"serial port", "port série"};

constexpr Message kNoDevice = {"no such device ({1})",
                               "aucun périphérique de ce nom ({1})"};
constexpr Message kPermission = {"permission denied ({1})",
                                 "permission refusée ({1})"};
constexpr Message kOwnedBy = {"; the device belongs to the group {1}",
                              " ; le périphérique appartient au groupe {1}"};
constexpr Message kHeld = {"the port is held by another program ({1})",
                           "le port est tenu par un autre programme ({1})"};
constexpr Message kHolder = {"{1} (process {2})", "{1} (processus {2})"};
// French sets a space before the colon, so it is a message; the comma between further holders is
// the same in both languages and stays a plain literal.
constexpr Message kHoldersStart = {": ", " : "};
constexpr Message kNotSerial = {"{1} is not a serial device",
                                "{1} n'est pas un périphérique série"};
constexpr Message kOther = {"the system refused it ({1})",
                            "le système l'a refusé ({1})"};
constexpr Message kNoFolder = {"no such folder ({1})",
                               "aucun dossier de ce nom ({1})"};
constexpr Message kNotPlainFile = {"it is not a plain file",
                                   "ce n'est pas un fichier ordinaire"};
constexpr Message kNotPlainFileCode = {
    "it is not a plain file ({1})", "ce n'est pas un fichier ordinaire ({1})"};

constexpr Message kAdviseScan = {
    "check the port name and the cable; tes2730-probe --scan lists the "
    "serial ports and finds the meter.",
    "vérifiez le nom du port et le câble ; tes2730-probe --scan liste les "
    "ports série et trouve le multimètre."};
// One argument fills both places of {1}, in the sentence and in the command. $USER is no
// placeholder: it is left for the user's shell to expand.
constexpr Message kAdviseGroup = {
    "add yourself to the group {1}, then log out and in again: sudo usermod "
    "-aG {1} $USER",
    "ajoutez-vous au groupe {1}, puis fermez la session et rouvrez-la : "
    "sudo usermod -aG {1} $USER"};
constexpr Message kAdviseAccess = {
    "ask the administrator for access to the device.",
    "demandez à l'administrateur l'accès au périphérique."};
constexpr Message kAdviseClose = {
    "close the program that holds the port (or let it finish), then try "
    "again.",
    "fermez le programme qui tient le port (ou laissez-le finir), puis "
    "réessayez."};
constexpr Message kAdviseSerial = {
    "name a serial port instead; tes2730-probe --scan lists them.",
    "indiquez plutôt un port série ; tes2730-probe --scan les liste."};

constexpr Message kNoReply = {
    "no reply: the meter is switched off, its serial output is off, or it "
    "is not on this port",
    "pas de réponse : le multimètre est éteint, sa sortie série est coupée, "
    "ou il n'est pas sur ce port"};
constexpr Message kCut = {
    "the reply was cut short: {1}; check the cable and its connectors",
    "la réponse est tronquée : {1} ; vérifiez le câble et ses connecteurs"};
constexpr Message kLineEnded = {
    "the line ended after {1} ms, before the deadline: the adapter was "
    "unplugged or the port failed; plug it in again, then tes2730-probe "
    "--scan finds it",
    "la ligne s'est interrompue après {1} ms, avant la fin du délai : "
    "l'adaptateur a été débranché ou le port est tombé en panne ; "
    "rebranchez-le, puis tes2730-probe --scan le retrouve"};
// The 1000 ms is part of the text, not an argument, so it has to be kept in step with kDeadlineMs
// in short_reply.
constexpr Message kTooSlow = {
    "the meter answers too slowly: its last byte came at {1} ms, and the "
    "driver takes only what comes within 1000 ms",
    "le multimètre répond trop lentement : son dernier octet est arrivé à "
    "{1} ms, et le pilote ne prend que ce qui arrive dans les 1000 ms"};
constexpr Message kUnknownCode = {
    "range code {1} is not one of this meter's",
    "le code de calibre {1} n'est pas un de ceux de ce multimètre"};
constexpr Message kBadDigit = {"a digit of the display is above 9",
                               "un chiffre de l'affichage dépasse 9"};
constexpr Message kHold = {
    "the meter is on HOLD (display frozen): the driver answers 777 on every "
    "channel",
    "le multimètre est en mode HOLD (affichage figé) : le pilote répond 777 "
    "sur chaque canal"};
constexpr Message kAdviseHold = {
    "release HOLD on the meter, then try again.",
    "désactivez HOLD sur le multimètre, puis réessayez."};

constexpr Message kReadingOk = {"the meter answers: {1}, {2}",
                                "le multimètre répond : {1}, {2}"};
constexpr Message kSilent = {"silent (no reply within the deadline)",
                             "muet (pas de réponse dans le délai)"};
constexpr Message kCutShort = {"reply cut short: {1} ({2})",
                               "réponse tronquée : {1} ({2})"};
constexpr Message kBytesOfFive = {"{1} of 5 bytes", "{1} octets sur 5"};
// French counts 0 and 1 in the singular.
constexpr Message kByteOfFive = {"{1} of 5 bytes", "{1} octet sur 5"};
constexpr Message kOnHold = {
    "the meter is on HOLD (display frozen): the driver answers 777 on every "
    "channel; release HOLD on the meter",
    "le multimètre est en mode HOLD (affichage figé) : le pilote répond 777 "
    "sur chaque canal ; désactivez HOLD sur le multimètre"};
constexpr Message kNotThisMeter = {
    "answers, but not like this meter: {1}",
    "répond, mais pas comme ce multimètre : {1}"};

}  // namespace

// A const at namespace scope is local to its file by default; the extern declaration in
// describe.h, seen before this line, makes it visible to other files. It has to stay outside the
// unnamed namespace above.
const Message kCannotOpen = {"cannot open: {1}", "ouverture impossible : {1}"};

// The empty answer for an unknown kind lets a caller drop the words and their parentheses
// together.
std::string port_kind_words(const ports::PortFacts& facts, Language language) {
  switch (facts.kind) {
    case ports::PortKind::unknown: return "";
    case ports::PortKind::pseudo_terminal:
      return text(language, kPseudoTerminal);
    case ports::PortKind::usb:
      return fill(text(language, kUsb), {facts.product});
    case ports::PortKind::usb_acm: return text(language, kUsbAcm);
    case ports::PortKind::serial: return text(language, kSerial);
  }
  return "";
}

// Starts from one sentence per kind and, for permission and held, adds what the system shows. With
// code EACCES and a group dialout worth joining, the result is: permission denied (EACCES); the
// device belongs to the group dialout. The kind not_serial names the device instead of the code.
std::string open_failure_words(const ucommw32::OpenFailure& failure,
                               const std::string& code,
                               const ports::PortFacts& port,
                               const ports::FailureFacts& why,
                               Language language) {
  std::string words;
  switch (failure.kind) {
    case OpenFailureKind::none: return "";
    case OpenFailureKind::no_device:
      return fill(text(language, kNoDevice), {code});
    case OpenFailureKind::permission:
      words = fill(text(language, kPermission), {code});
      // Naming a group the user should not or need not join misleads.
      if (joining_group_helps(why))
        words += fill(text(language, kOwnedBy), {why.group});
      return words;
    case OpenFailureKind::held:
      words = fill(text(language, kHeld), {code});
      // With no holder known the loop does nothing and the sentence ends after the code.
      for (size_t i = 0; i < why.holders.size(); ++i) {
        words += i == 0 ? text(language, kHoldersStart) : ", ";
        words += fill(
            text(language, kHolder),
            {why.holders[i].program, std::to_string(why.holders[i].process)});
      }
      return words;
    case OpenFailureKind::not_serial:
      return fill(text(language, kNotSerial), {port.device});
    case OpenFailureKind::other: return fill(text(language, kOther), {code});
  }
  return "";
}

bool joining_group_helps(const ports::FailureFacts& why) {
  // 060 is octal for the group's read (040) and write (020) bits, and both are needed: mode 0660
  // gives 060 and passes, 0640 gives 040 and fails. The inner parentheses matter, as == binds
  // tighter than &.
  return !why.group.empty() && why.group_id != 0 && (why.mode & 060) == 060;
}

// Uses the same joining_group_helps test as open_failure_words, so the advice to join a group
// comes only when the reason has named that group.
std::string open_failure_advice(const ucommw32::OpenFailure& failure,
                                const ports::FailureFacts& why,
                                Language language) {
  switch (failure.kind) {
    case OpenFailureKind::permission:
      return joining_group_helps(why)
                 ? fill(text(language, kAdviseGroup), {why.group})
                 : text(language, kAdviseAccess);
    case OpenFailureKind::held: return text(language, kAdviseClose);
    case OpenFailureKind::not_serial: return text(language, kAdviseSerial);
    default: return text(language, kAdviseScan);
  }
}

std::string bytes_of_five(size_t count, Language language) {
  return fill(text(language, count <= 1 ? kByteOfFive : kBytesOfFive),
              {std::to_string(count)});
}

// The order of the tests matters: a byte past the deadline decides first, then a full reply needs
// no cause, then an early end means the line went away, and only what is left is judged by its
// pace.
ShortReply short_reply(const TimedReply& reply) {
  // The link waits 1000 ms; a receive that gave up long before had no
  // deadline to wait for.
  constexpr uint32_t kDeadlineMs = ucommw32::kDefaultTimeoutMs;
  // The gap below the deadline allows for a receive that ends a little early: one that ran 950 ms
  // counts as having waited its time, one of 300 ms as a line that ended.
  constexpr uint32_t kEndedEarlyMs = 900;
  if (reply.late_ms != 0) return {ShortReply::too_slow, reply.late_ms};
  if (reply.bytes.size() >= meter::kReplyBytes) return {};
  if (reply.total_ms < kEndedEarlyMs) {
    return {ShortReply::line_ended, reply.total_ms};
  }
  // Bytes still coming: at the pace so far (the longest wait, from the
  // request or between two bytes) the next one was due past the deadline.
  // A reply cut short stops at once after a quick start.
  uint32_t previous = 0;
  // previous starts at 0, the moment of the request, so the first byte's delay counts as a wait.
  // The times must not go backwards, since the difference is unsigned.
  uint32_t longest_wait = 0;
  for (const uint32_t arrival : reply.arrival_ms) {
    longest_wait = std::max(longest_wait, arrival - previous);
    previous = arrival;
  }
  // Bytes at 300, 600 and 900 ms: the longest wait is 300, and 900 + 300 = 1200 is past 1000, so
  // the meter is too slow. Bytes at 20, 22 and 24 ms give 24 + 20 = 44, a reply that simply
  // stopped. With no bytes there is no pace to judge, and the cause stays unknown.
  if (!reply.arrival_ms.empty() && previous + longest_wait > kDeadlineMs) {
    return {ShortReply::too_slow, previous};
  }
  return {};
}

std::vector<std::string> implausibility_reasons(const ReplyMeaning& meaning,
                                                const ShortReply& timing,
                                                Language language) {
  std::vector<std::string> reasons;
  if (meaning.plausible) return reasons;
  // This chain adds at most one reason. The times come before the length, so an adapter unplugged
  // before the first byte is reported as an ended line rather than as a meter switched off. Zero
  // length comes before kCut, which would otherwise say 0 of 5 bytes.
  if (!meaning.complete && timing.cause == ShortReply::line_ended) {
    reasons.push_back(
        fill(text(language, kLineEnded), {std::to_string(timing.ms)}));
  } else if (!meaning.complete && timing.cause == ShortReply::too_slow) {
    reasons.push_back(
        fill(text(language, kTooSlow), {std::to_string(timing.ms)}));
  } else if (meaning.length == 0) {
    reasons.push_back(text(language, kNoReply));
  } else if (!meaning.complete) {
    reasons.push_back(
        fill(text(language, kCut), {bytes_of_five(meaning.length, language)}));
  }
  // These checks are separate from the chain and from each other, so a reply can have several
  // reasons, such as an unknown code and a digit above 9. The code and the digits are judged only
  // in a decoded reply.
  if (meaning.decoded && !meaning.known_code) {
    reasons.push_back(
        fill(text(language, kUnknownCode), {std::to_string(meaning.code)}));
  }
  if (meaning.decoded && !meaning.decimal_digits) {
    reasons.push_back(text(language, kBadDigit));
  }
  if (meaning.hold) reasons.push_back(text(language, kHold));
  return reasons;
}

std::string reply_advice(const ReplyMeaning& meaning, Language language) {
  return meaning.hold ? text(language, kAdviseHold) : "";
}

std::string log_open_problem_words(const log_file::Opened& opened,
                                   const std::string& code, Language language) {
  using log_file::OpenProblem;
  switch (opened.problem) {
    case OpenProblem::none: return "";
    case OpenProblem::permission:
      return fill(text(language, kPermission), {code});
    case OpenProblem::no_folder: return fill(text(language, kNoFolder), {code});
    case OpenProblem::not_plain_file:
      // The system refused nothing when the file opened but is no plain
      // file: then there is no code to show.
      return opened.system_code == 0
                 ? text(language, kNotPlainFile)
                 : fill(text(language, kNotPlainFileCode), {code});
    case OpenProblem::other: return fill(text(language, kOther), {code});
  }
  return "";
}

// Gives the first phrase that fits, where implausibility_reasons may give several. It gets no
// times, so a line that ended before a byte came is just silent here. Completeness is tested
// before HOLD, so a cut reply is shown as cut.
std::string reading_words(const ReplyMeaning& meaning, std::string_view reply,
                          Language language) {
  if (meaning.plausible) {
    std::string shown = number_in_prose(meaning.display, language);
    const std::string unit = meter::display_unit(meaning.code);
    if (!unit.empty()) shown += " " + unit;
    return fill(text(language, kReadingOk),
                {shown, meter::range_in_words(meaning.code, language)});
  }
  if (meaning.length == 0) return text(language, kSilent);
  if (!meaning.complete) {
    return fill(text(language, kCutShort),
                {bytes_of_five(meaning.length, language), hex_bytes(reply)});
  }
  if (meaning.hold) return text(language, kOnHold);
  return fill(text(language, kNotThisMeter), {hex_bytes(reply)});
}

// Fields that do not apply stay as empty strings, so the row keeps its seven columns. The code and
// range are filled for a decoded reply even when it is not plausible. The display goes in as it
// is, without the number_in_prose that reading_words applies for sentences.
std::vector<std::string> reading_row(const std::string& time,
                                     const std::string& port,
                                     std::string_view reply,
                                     const ReplyMeaning& meaning,
                                     Language language) {
  return {time,
          port,
          hex_bytes(reply),
          meaning.decoded ? std::to_string(meaning.code) : "",
          meaning.decoded ? meter::range_in_words(meaning.code, language) : "",
          meaning.plausible ? meaning.display : "",
          meaning.plausible ? meter::display_unit(meaning.code) : ""};
}

}  // namespace probe
