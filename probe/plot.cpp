// --plot: the log read twice as a stream, its figure written; the files
// are log_file's, the reading and the drawing the readings and plot
// libraries', the statuses' marks the cause table's.
#include <new>

#include "diagnosis/cause_table.h"
#include "log_file/file_identity.h"
#include "log_file/whole_file.h"
#include "plot/svg.h"
#include "probe/log_words.h"
#include "probe/modes.h"
#include "process/error_name.h"
#include "process/exit_status.h"
#include "readings/log_read.h"
#include "text/console.h"
#include "text/language.h"
#include "text/message.h"
#include "text/visible.h"

namespace probe {
namespace {

using text::fill;
using text::Language;
using text::Message;
using text::text;

constexpr Message kUnreadable = {
    "tes2730-probe: cannot read the log {1}: {2}\n",
    "tes2730-probe : impossible de lire le "
    "relevé {1} : {2}\n"};
// A file that holds neither the header nor a row, such as another program's
// file given by mistake: a figure of it would pass for an empty log.
constexpr Message kNoLog = {"it holds no reading log (no header, no row)",
                            "il ne contient aucun relevé (ni en-tête, ni "
                            "ligne)"};
constexpr Message kUnwritable = {
    "tes2730-probe: cannot write the figure to {1}: {2}\n",
    "tes2730-probe : impossible d'écrire la figure dans {1} : {2}\n"};

// The figure is never written over a log: the one drawn, under any
// spelling or link, or another one.
constexpr Message kIsTheLog = {
    "tes2730-probe: {1} is the log {2} itself: the figure would destroy it; "
    "give --output another file\n",
    "tes2730-probe : {1} est le relevé {2} lui-même : la figure le "
    "détruirait ; donnez à --output un autre fichier\n"};
constexpr Message kOutIsTheLog = {
    "tes2730-probe: standard output goes to the log {1} itself: the figure "
    "would be written into it; give --output another file\n",
    "tes2730-probe : la sortie standard va dans le relevé {1} lui-même : la "
    "figure y serait écrite ; donnez à --output un autre fichier\n"};
// "> log" empties the log before the probe starts: the shell's doing,
// which the probe cannot undo but can tell.
constexpr Message kOutEmptiedTheLog = {
    "tes2730-probe: standard output goes to the log {1} itself, which is now "
    "empty: the shell emptied it for the redirection with > before the probe "
    "started; give the figure's file with --output\n",
    "tes2730-probe : la sortie standard va dans le relevé {1} lui-même, "
    "désormais vide : le shell l'a vidé pour la redirection avec > avant le "
    "démarrage de la sonde ; donnez le fichier de la figure avec --output\n"};
constexpr Message kHoldsALog = {
    "tes2730-probe: {1} holds a reading log: the figure is not written over "
    "it; give --output another file\n",
    "tes2730-probe : {1} contient un relevé : la figure ne l'écrase pas ; "
    "donnez à --output un autre fichier\n"};
constexpr Message kNoMemory = {"not enough memory", "mémoire insuffisante"};
// Enough of a file's start for its first line, a header or a row.
constexpr size_t kHeadBytes = 4096;

// Why a file could not be had, in the watch's log's words.
std::string why(const log_file::Opened& opened, Language language) {
  return log_open_problem_words(opened, process::error_name(opened.system_code),
                                language);
}
constexpr text::CountedMessage kSkipped = {
    {"tes2730-probe: {2}: {1} line skipped, not a whole row (line {3})\n",
     "tes2730-probe : {2} : {1} ligne ignorée, incomplète (ligne {3})\n"},
    {"tes2730-probe: {2}: {1} lines skipped, not whole rows (the first on "
     "line {3})\n",
     "tes2730-probe : {2} : {1} lignes ignorées, incomplètes (la première à "
     "la ligne {3})\n"}};

// The statuses' looks, from the cause table's marks.
std::vector<plot::StatusLook> looks_of(const readings::Log& lists,
                                       Language language) {
  std::vector<plot::StatusLook> looks;
  for (const std::string& keyword : lists.statuses) {
    const diagnosis::CauseRow* row = diagnosis::cause_of_keyword(keyword);
    if (row == nullptr || text::says_nothing(row->mark.name)) {
      looks.emplace_back();  // the figure's own for a status of no cause
      continue;
    }
    looks.push_back({row->mark.colour, row->mark.hatched,
                     text(language, row->mark.name),
                     static_cast<int>(row - diagnosis::kCauses)});
  }
  return looks;
}

// The refusal of the figure's destination, before anything is written:
// the message, or "" when the figure may go there.
std::string refusal(const Options& options, Language language) {
  const std::optional<log_file::FileIdentity> log =
      log_file::file_identity(options.plot_path);
  const std::string shown = text::visible(options.plot_path);
  if (options.output_path.empty()) {
    if (log && log_file::standard_output_identity() == log) {
      const whole_file::Read head = whole_file::read_head(options.plot_path, 1);
      const bool emptied = head.bytes && head.bytes->empty();
      return fill(text(language, emptied ? kOutEmptiedTheLog : kOutIsTheLog),
                  {shown});
    }
    return "";
  }
  const std::string output = text::visible(options.output_path);
  const std::optional<log_file::FileIdentity> out =
      log_file::file_identity(options.output_path);
  if (log && out == log) {
    return fill(text(language, kIsTheLog), {output, shown});
  }
  // Only a plain file can hold a log; a pipe's reader is not waited for.
  if (!out || !out->plain) return "";
  const whole_file::Read head =
      whole_file::read_head(options.output_path, kHeadBytes);
  if (head.bytes && readings::holds_log(*head.bytes)) {
    return fill(text(language, kHoldsALog), {output});
  }
  return "";
}

// Both passes, then the figure written.
int draw(const Options& options, Language language) {
  const std::string shown = text::visible(options.plot_path);
  plot::Figure figure;
  uint64_t rows = 0;
  readings::LogReader first([&](const readings::Row& row) {
    figure.survey(row);
    ++rows;
  });
  uint64_t length = 0;  // what the first pass read: the second reads as much
  const whole_file::Read read =
      whole_file::read_pieces(options.plot_path, [&](std::string_view piece) {
        length += piece.size();
        first.feed(piece);
        return true;
      });
  if (!read.bytes) {
    text::write_err(fill(text(language, kUnreadable),
                         {shown, why(read.failure, language)}));
    return process::status_code(process::ExitStatus::not_opened);
  }
  first.finish();
  const readings::Log& lists = first.log();
  if (!lists.header && rows == 0) {
    text::write_err(
        fill(text(language, kUnreadable), {shown, text(language, kNoLog)}));
    return process::status_code(process::ExitStatus::not_opened);
  }
  if (lists.skipped > 0) {
    text::write_err(
        text::fill_count(language, kSkipped, lists.skipped,
                         {shown, std::to_string(lists.first_skipped)}));
  }
  figure.start_drawing(lists, looks_of(lists, language));
  readings::LogReader second(
      [&](const readings::Row& row) { figure.place(row); });
  uint64_t left = length;
  const whole_file::Read again =
      whole_file::read_pieces(options.plot_path, [&](std::string_view piece) {
        piece = piece.substr(0, left);
        left -= piece.size();
        second.feed(piece);
        return left > 0;
      });
  if (!again.bytes) {
    text::write_err(fill(text(language, kUnreadable),
                         {shown, why(again.failure, language)}));
    return process::status_code(process::ExitStatus::not_opened);
  }
  second.finish();
  const std::string svg = figure.svg(lists, language);
  if (options.output_path.empty()) {
    text::write_out(svg);
    return 0;
  }
  const whole_file::Written written =
      whole_file::write(options.output_path, svg);
  if (!written.ok()) {
    const std::string reason =
        written.open_failure.problem != log_file::OpenProblem::none
            ? why(written.open_failure, language)
            : log_write_problem_words(
                  written.write_failure.problem,
                  process::error_name(written.write_failure.system_code),
                  language);
    text::write_err(fill(text(language, kUnwritable),
                         {text::visible(options.output_path), reason}));
    return process::status_code(process::ExitStatus::output_lost);
  }
  return 0;
}

}  // namespace

int plot(const Options& options, Language language) {
  const std::string refused = refusal(options, language);
  if (!refused.empty()) {
    text::write_err(refused);
    return process::status_code(process::ExitStatus::usage);
  }
  try {
    return draw(options, language);
  } catch (const std::bad_alloc&) {
    // The figure's memory is bounded; a system that cannot give even that
    // still gets an answer, not an abort.
    text::write_err(
        fill(text(language, kUnreadable),
             {text::visible(options.plot_path), text(language, kNoMemory)}));
    return process::status_code(process::ExitStatus::not_opened);
  }
}

}  // namespace probe
