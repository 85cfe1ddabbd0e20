/*
 * Turns what happened when the reading log was opened, checked, resumed or written into English or
 * French text. Each public function picks a two-language pattern from the outcome it is given, and
 * the pattern's numbered slots are then filled with values such as the path, a column number or
 * the system's code name. The reason for a failed open takes two steps, a choice that depends on
 * no language and then its wording, so a caller can also take the choice alone. Nothing here
 * touches the file or keeps state between calls.
 */
#include "probe/log_words.h"

#include "diagnosis/port_words.h"
#include "text/language.h"
#include "text/message.h"
#include "text/visible.h"

namespace probe {
namespace {

using text::Chosen;
using text::fill;
using text::Language;
using text::Message;
using text::text;

// A bare reason, with no program name, path or line end: {1} is the system's name for its code,
// and the caller supplies the rest of the sentence.
constexpr Message kDiskFull = {"the disk is full ({1})",
                               "le disque est plein ({1})"};
constexpr Message kTooLarge = {"the file has reached its size limit ({1})",
                               "le fichier a atteint sa taille maximale ({1})"};

// {2} stands twice in each language, so one value names both the file's form and the option to
// give. It is the form the file has, not the one that was asked for.
constexpr Message kOtherForm = {
    "tes2730-probe: {1} is a log of the other form ({2}); append to it with "
    "--csv-format {2}, or give another file",
    "tes2730-probe : {1} est un relevé de l'autre forme ({2}) ; pour y "
    "ajouter, donnez --csv-format {2}, ou donnez un autre fichier"};
// This pattern and the next two number their slots alike: {1} the path, {2} a column counted from
// 1, {3} text from the file, {4} a name from the log's own header. A translation may move the
// slots but must keep their numbers.
constexpr Message kColumnDiffers = {
    "tes2730-probe: {1} is not a reading log: column {2} of its first line "
    "is \"{3}\" where the log's header has \"{4}\"; give a new file",
    "tes2730-probe : {1} n'est pas un relevé : la colonne {2} de sa première "
    "ligne est « {3} » là où l'en-tête du relevé a « {4} » ; donnez un "
    "nouveau fichier"};
constexpr Message kColumnsEnd = {
    "tes2730-probe: {1} is not a reading log: its first line ends after "
    "column {2} (\"{3}\"), where the log's header goes on with \"{4}\"; "
    "give a new file",
    "tes2730-probe : {1} n'est pas un relevé : sa première ligne s'arrête "
    "après la colonne {2} (« {3} »), là où l'en-tête du relevé continue par "
    "« {4} » ; donnez un nouveau fichier"};
constexpr Message kColumnsGoOn = {
    "tes2730-probe: {1} is not a reading log: its first line has a column "
    "{2} (\"{3}\") after the log's header's last, \"{4}\"; give a new file",
    "tes2730-probe : {1} n'est pas un relevé : sa première ligne a une "
    "colonne {2} (« {3} ») après la dernière de l'en-tête du relevé, "
    "« {4} » ; donnez un nouveau fichier"};
constexpr Message kLoneCr = {
    "tes2730-probe: {1} begins with the reading log's header, but that line "
    "ends in a lone CR, which is no line end for most readers; give a new "
    "file",
    "tes2730-probe : {1} commence par l'en-tête du relevé, mais cette ligne "
    "finit par un CR seul, qui n'est une fin de ligne pour presque aucun "
    "lecteur ; donnez un nouveau fichier"};
constexpr Message kNotUtf8 = {
    "tes2730-probe: {1} holds text that is not UTF-8 (a spreadsheet may have "
    "saved it in Windows-1252), after which the readings' UTF-8 rows would "
    "not read right; save it as UTF-8, or give a new file",
    "tes2730-probe : {1} contient du texte qui n'est pas en UTF-8 (un tableur "
    "l'a peut-être enregistré en Windows-1252), après lequel les lignes "
    "UTF-8 des lectures se liraient mal ; enregistrez-le en UTF-8, ou donnez "
    "un nouveau fichier"};
constexpr Message kLongLastLine = {
    "tes2730-probe: {1} ends with a line longer than {2} MiB, which no row of "
    "the reading log is; give a new file",
    "tes2730-probe : {1} finit par une ligne de plus de {2} Mio, ce qu'aucune "
    "ligne du relevé n'est ; donnez un nouveau fichier"};

// From here on the patterns are notices about a file that is still appended to, not refusals. They
// carry no line end; log_resume_words adds it.
constexpr Message kCharacterCut = {
    "tes2730-probe: {1} ended in the middle of a character; the bytes of "
    "its beginning are removed",
    "tes2730-probe : {1} finissait au milieu d'un caractère ; les octets de "
    "son début sont retirés"};
constexpr Message kLineCompleted = {
    "tes2730-probe: {1} did not end with a line end (its last line is "
    "incomplete); the readings start on a new line",
    "tes2730-probe : {1} ne finissait pas par une fin de ligne (sa dernière "
    "ligne est incomplète) ; les lectures commencent sur une nouvelle ligne"};
constexpr Message kQuoteClosed = {
    "tes2730-probe: {1} ended inside a quoted field (its last line is "
    "incomplete); a quote closes the field, and the readings start on a new "
    "line",
    "tes2730-probe : {1} finissait dans un champ entre guillemets (sa "
    "dernière ligne est incomplète) ; un guillemet ferme le champ, et les "
    "lectures commencent sur une nouvelle ligne"};
constexpr Message kRowsLanguage = {
    "tes2730-probe: {1} is a log in {2}: these readings are logged in {2} "
    "too",
    "tes2730-probe : {1} est un relevé en {2} : ces lectures y sont aussi "
    "écrites en {2}"};

// Each language's name in the user's words, in the rows' order.
constexpr Message kLanguageNames[text::kLanguageCount] = {
    {"English", "anglais"},
    {"French", "français"},
};

// `named` is the language spoken of, `language` the one to say it in: the table's second row gives
// "French" to an English reader and "français" to a French one. The enum's value is the index, so
// the table's order must follow the enum's.
const char* language_name(Language named, Language language) {
  return text(language, kLanguageNames[static_cast<size_t>(named)]);
}

constexpr Message kSpreadsheet = {"spreadsheet", "tableur"};

// The name of the form, as --csv-format takes it, in the user's words.
const char* form_name(readings::CsvForm form, Language language) {
  // The same word in both languages, so it has no Message; the other form's name is translated.
  if (form == readings::CsvForm::standard) return "rfc4180";
  return text(language, kSpreadsheet);
}

}  // namespace

// These stand outside the unnamed namespace because the header declares them extern. That
// declaration, seen first, gives them external linkage; a constexpr without it would be private to
// this file.
constexpr Message kNoFolder = {"no such folder ({1})",
                               "aucun dossier de ce nom ({1})"};
constexpr Message kNoFile = {"no such file ({1})",
                             "aucun fichier de ce nom ({1})"};
constexpr Message kNotPlainFile = {"it is not a plain file",
                                   "ce n'est pas un fichier ordinaire"};
constexpr Message kNotPlainFileCode = {
    "it is not a plain file ({1})", "ce n'est pas un fichier ordinaire ({1})"};
constexpr Message kInUse = {
    "another program has it open ({1}); close it there first",
    "un autre programme l'a ouvert ({1}) ; fermez-le d'abord"};

// Pairs the address of a pattern with its values and leaves the language open. The patterns have
// static storage, so the address stays good after the return.
Chosen log_open_problem_choice(const log_file::Opened& opened,
                               const std::string& code) {
  using log_file::OpenProblem;
  switch (opened.problem) {
    case OpenProblem::none: return {};
    case OpenProblem::permission: return {&diagnosis::kPermission, {code}};
    case OpenProblem::no_folder: return {&kNoFolder, {code}};
    case OpenProblem::no_file: return {&kNoFile, {code}};
    case OpenProblem::not_plain_file:
      // The system refused nothing when the file opened but is no plain
      // file: then there is no code to show.
      if (opened.system_code == 0) return {&kNotPlainFile, {}};
      // With a code to show, such as EISDIR, the reason reads "it is not a plain file (EISDIR)".
      return {&kNotPlainFileCode, {code}};
    case OpenProblem::in_use: return {&kInUse, {code}};
    case OpenProblem::other: return {&diagnosis::kRefused, {code}};
  }
  // Reached only by a value that is none of the enumerators; the switch has no default, so a
  // compiler can warn when a new one is left out.
  return {};
}

std::string log_open_problem_words(const log_file::Opened& opened,
                                   const std::string& code, Language language) {
  return fill(language, log_open_problem_choice(opened, code));
}

std::string log_write_problem_words(log_file::WriteProblem problem,
                                    const std::string& code_name,
                                    Language language) {
  using log_file::WriteProblem;
  switch (problem) {
    case WriteProblem::none: return "";
    case WriteProblem::disk_full:
      return fill(text(language, kDiskFull), {code_name});
    case WriteProblem::too_large:
      return fill(text(language, kTooLarge), {code_name});
    case WriteProblem::other:
      return fill(text(language, diagnosis::kRefused), {code_name});
  }
  return "";
}

std::string log_refusal_words(const readings::LogResume& resume,
                              readings::CsvForm form, const std::string& path,
                              Language language) {
  switch (resume.refusal) {
    case readings::LogRefusal::none: return "";
    case readings::LogRefusal::other_form: {
      // `form` is the one asked for, and there are two, so the file's is the one left: asked for
      // standard, the words name the spreadsheet form.
      const readings::CsvForm other = form == readings::CsvForm::standard
                                          ? readings::CsvForm::spreadsheet
                                          : readings::CsvForm::standard;
      return fill(text(language, kOtherForm),
                  {path, form_name(other, language)});
    }
    case readings::LogRefusal::other_header: {
      const std::vector<std::string> columns = readings::csv_columns();
      const std::vector<std::string>& line = resume.first_line;
      // Index from 0 of the column where the line and the header part. Which of the two still has
      // a column there selects one of three messages.
      const size_t at = resume.column;
      // Columns as a person counts them, from 1; the file's text shown
      // safely.
      if (at < line.size() && at < columns.size()) {
        return fill(text(language, kColumnDiffers),
                    {path, std::to_string(at + 1), text::visible(line[at]),
                     columns[at]});
      }
      if (at < columns.size()) {
        // The header has a column here and the line does not. A line of 3 matching fields gives
        // index 3: the words say it ends after column 3, quote its last field and name columns[3].
        // back() needs a line of at least one field.
        return fill(text(language, kColumnsEnd),
                    {path, std::to_string(line.size()),
                     text::visible(line.back()), columns[at]});
      }
      // The header has run out. With 5 header columns and index 5, the words show the line's
      // column 6 and the header's fifth name. line[at] is not checked, so the index must lie
      // within the line.
      return fill(text(language, kColumnsGoOn),
                  {path, std::to_string(at + 1), text::visible(line[at]),
                   columns.back()});
    }
    case readings::LogRefusal::lone_cr:
      return fill(text(language, kLoneCr), {path});
    case readings::LogRefusal::not_utf8:
      return fill(text(language, kNotUtf8), {path});
    case readings::LogRefusal::long_last_line:
      // The shift divides by 1,048,576 to give whole MiB, dropping any fraction.
      return fill(text(language, kLongLastLine),
                  {path, std::to_string(readings::kLogTailBytes >> 20)});
  }
  return "";
}

// The three notices are independent and can all appear, each on its own line: bytes cut, then line
// completed, then language.
std::string log_resume_words(const readings::LogResume& resume,
                             const std::string& path, Language language) {
  std::string words;
  if (resume.cut_bytes > 0) {
    words += fill(text(language, kCharacterCut), {path}) + "\n";
  }
  // Bytes to add are what calls for this notice; close_quote merely picks its wording and says
  // nothing by itself.
  if (!resume.completion.empty()) {
    words +=
        fill(text(language, resume.close_quote ? kQuoteClosed : kLineCompleted),
             {path}) +
        "\n";
  }
  // No language in the result means nothing to say, as does one equal to the user's. The sentence
  // stays in the user's language: an English reader of a French log is told it is "a log in
  // French".
  if (resume.language && *resume.language != language) {
    const char* name = language_name(*resume.language, language);
    words += fill(text(language, kRowsLanguage), {path, name}) + "\n";
  }
  return words;
}

}  // namespace probe
