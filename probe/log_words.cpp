#include "probe/log_words.h"

#include "probe/port_words.h"
#include "probe/texts.h"

namespace probe {
namespace {

constexpr Message kDiskFull = {"the disk is full ({1})",
                               "le disque est plein ({1})"};
constexpr Message kTooLarge = {"the file has reached its size limit ({1})",
                               "le fichier a atteint sa taille maximale ({1})"};

constexpr Message kOtherForm = {
    "tes2730-probe: {1} is a log of the other form ({2}); append to it with "
    "--csv-format {2}, or give another file",
    "tes2730-probe : {1} est un relevé de l'autre forme ({2}) ; pour y "
    "ajouter, donnez --csv-format {2}, ou donnez un autre fichier"};
constexpr Message kNotALog = {
    "tes2730-probe: {1} does not begin with the reading log's header "
    "({2}); give a new file",
    "tes2730-probe : {1} ne commence pas par l'en-tête du relevé ({2}) ; "
    "donnez un nouveau fichier"};
constexpr Message kLfHeader = {
    "tes2730-probe: {1} begins with the reading log's header, but that line "
    "ends in LF alone where the log's lines end in CR LF; give a new file",
    "tes2730-probe : {1} commence par l'en-tête du relevé, mais cette ligne "
    "finit par LF seul, là où les lignes du relevé finissent par CR LF ; "
    "donnez un nouveau fichier"};

// The name of the form, as --csv-format takes it, in the user's words.
const char* form_name(CsvForm form, Language language) {
  if (form == CsvForm::standard) return "rfc4180";
  return language == Language::fr ? "tableur" : "spreadsheet";
}

}  // namespace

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
      return fill(text(language, kRefused), {code_name});
  }
  return "";
}

std::string log_refusal_words(LogStart start, CsvForm form,
                              const std::string& path, Language language) {
  switch (start) {
    case LogStart::header:
    case LogStart::append:
    case LogStart::fresh_line: return "";
    case LogStart::other_form: {
      const CsvForm other =
          form == CsvForm::standard ? CsvForm::spreadsheet : CsvForm::standard;
      return fill(text(language, kOtherForm),
                  {path, form_name(other, language)});
    }
    case LogStart::lf_header: return fill(text(language, kLfHeader), {path});
    case LogStart::not_a_log: {
      std::string header = csv_header(form);
      // The header as a person reads it: no byte-order mark, no line end.
      if (header.rfind("\xEF\xBB\xBF", 0) == 0) header.erase(0, 3);
      header.erase(header.find('\r'));
      return fill(text(language, kNotALog), {path, header});
    }
  }
  return "";
}

const char* completing_line_end(char last) {
  return last == '\r' ? "\n" : "\r\n";
}

}  // namespace probe
