// The texts of the reading log: why it did not open or could not be
// written, what a watch says of the file it is given.
#include <gtest/gtest.h>

#include "diagnosis/port_words.h"
#include "probe/log_words.h"
#include "readings/log_resume.h"
#include "text/language.h"

namespace probe {

using diagnosis::kPermission;
using diagnosis::kRefused;
using readings::LogRefusal;
using readings::LogResume;
using text::Language;

namespace {

// Each row sets a problem and its system code and expects one message, compared by address, so
// another message with the same text would still fail. The choice depends on both: not_plain_file
// with code 21 takes the text that shows a code, and the same problem with code 0 takes the text
// without one.
TEST(LogOpenProblem, EachProblemChoosesItsReason) {
  using log_file::OpenProblem;
  // A null message stands for nothing to say. The values are what goes into the message's text and
  // must match exactly, so a text that shows no code must come with an empty list.
  struct Case {
    OpenProblem problem;
    uint32_t code;
    const char* code_name;
    const text::Message* message;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {OpenProblem::none, 0, "errno 0", nullptr, {}},
      {OpenProblem::permission, 13, "EACCES", &kPermission, {"EACCES"}},
      {OpenProblem::no_folder, 2, "ENOENT", &kNoFolder, {"ENOENT"}},
      // A log to draw that is not there.
      {OpenProblem::no_file, 2, "ENOENT", &kNoFile, {"ENOENT"}},
      {OpenProblem::not_plain_file,
       21,
       "EISDIR",
       &kNotPlainFileCode,
       {"EISDIR"}},
      // Opened, but a terminal or a pipe: no code to show.
      {OpenProblem::not_plain_file, 0, "errno 0", &kNotPlainFile, {}},
      {OpenProblem::in_use,
       32,
       "GetLastError 32",
       &kInUse,
       {"GetLastError 32"}},
      {OpenProblem::other, 30, "EROFS", &kRefused, {"EROFS"}},
  };
  for (const Case& c : cases) {
    log_file::Opened opened;
    opened.problem = c.problem;
    opened.system_code = c.code;
    // The code's name is handed in, not looked up from system_code, so errno names and
    // GetLastError names are both checked on whatever system runs the test.
    const text::Chosen chosen = log_open_problem_choice(opened, c.code_name);
    EXPECT_EQ(chosen.message, c.message) << c.code_name;
    EXPECT_EQ(chosen.values, c.values) << c.code_name;
  }
}

// Goes on from the choice to the finished sentence, with the code's name put in its place in each
// language.
TEST(LogOpenProblem, TheWholeReason) {
  log_file::Opened opened;
  opened.problem = log_file::OpenProblem::in_use;
  opened.system_code = 32;
  EXPECT_EQ(log_open_problem_words(opened, "GetLastError 32", Language::en),
            "another program has it open (GetLastError 32); close it there "
            "first");
  EXPECT_EQ(log_open_problem_words(opened, "GetLastError 32", Language::fr),
            "un autre programme l'a ouvert (GetLastError 32) ; fermez-le "
            "d'abord");
  // Only the problem is reset and system_code is still 32: the words follow the problem, and a
  // code left behind brings up no text.
  opened.problem = log_file::OpenProblem::none;
  EXPECT_EQ(log_open_problem_words(opened, "errno 0", Language::en), "");
}

TEST(LogWords, WhyARowCouldNotBeWritten) {
  using log_file::WriteProblem;
  EXPECT_EQ(
      log_write_problem_words(WriteProblem::disk_full, "ENOSPC", Language::en),
      "the disk is full (ENOSPC)");
  EXPECT_EQ(
      log_write_problem_words(WriteProblem::too_large, "EFBIG", Language::fr),
      "le fichier a atteint sa taille maximale (EFBIG)");
  // The general problem still shows the code's name, which is all that tells one such failure from
  // another.
  EXPECT_EQ(log_write_problem_words(WriteProblem::other, "EIO", Language::en),
            "the system refused it (EIO)");
}

// The first two checks set the refusal by hand. Those after them let log_resume find it, because
// the words need the column and the names it records on the way.
TEST(LogWords, ARefusedFileSaysWhatToGive) {
  LogResume resume;
  resume.refusal = LogRefusal::other_form;
  // The form passed is the one asked for, and the text names the opposite one as the file's:
  // standard asked gives tableur, spreadsheet asked gives rfc4180. The advice uses the option's
  // value in the reader's language, and the options parser takes both names.
  EXPECT_EQ(log_refusal_words(resume, readings::CsvForm::standard, "r.csv",
                              Language::fr),
            "tes2730-probe : r.csv est un relev\u00E9 de l'autre forme "
            "(tableur) ; pour y ajouter, donnez --csv-format tableur, ou "
            "donnez un autre fichier");
  EXPECT_EQ(log_refusal_words(resume, readings::CsvForm::spreadsheet, "r.csv",
                              Language::en),
            "tes2730-probe: r.csv is a log of the other form (rfc4180); "
            "append to it with --csv-format rfc4180, or give another file");
  // The exact difference, never the header beside the very line.
  struct Case {
    std::string first_line;
    const char* en;
  };
  // The header has eight columns, time to status. A wrong name is reported at the first column
  // that differs, a short line by its last column (7, unit) and the name that should follow, a
  // long one by its first column too many (9, notes).
  const Case cases[] = {
      {"my notes\n",
       "tes2730-probe: n.csv is not a reading log: column 1 of its first line "
       "is \"my notes\" where the log's header has \"time\"; give a new "
       "file"},
      {"time,port,reply,range_code,range,value,unit\r\n",
       "tes2730-probe: n.csv is not a reading log: its first line ends after "
       "column 7 (\"unit\"), where the log's header goes on with \"status\"; "
       "give a new file"},
      {"time,port,reply,range_code,range,value,unit,status,notes\r\n",
       "tes2730-probe: n.csv is not a reading log: its first line has a "
       "column 9 (\"notes\") after the log's header's last, \"status\"; give "
       "a new file"},
      // The file's text cannot move the terminal.
      {"\x1B[2J,port\n",
       "tes2730-probe: n.csv is not a reading log: column 1 of its first line "
       "is \"\\x1B[2J\" where the log's header has \"time\"; give a new "
       "file"},
  };
  for (const Case& c : cases) {
    // The whole file is this one line, so its length is the file's size and the same text is
    // passed twice.
    resume =
        readings::log_resume(readings::CsvForm::standard, c.first_line.size(),
                             c.first_line, c.first_line);
    // Stops the test here, since the words for any other refusal would only add a misleading
    // second failure.
    ASSERT_EQ(resume.refusal, LogRefusal::other_header) << c.first_line;
    EXPECT_EQ(log_refusal_words(resume, readings::CsvForm::standard, "n.csv",
                                Language::en),
              c.en);
  }
  // 9 is the length of the text: eight characters and the line end.
  resume = readings::log_resume(readings::CsvForm::standard, 9, "my notes\n",
                                "my notes\n");
  EXPECT_EQ(
      log_refusal_words(resume, readings::CsvForm::standard, "n.csv",
                        Language::fr),
      "tes2730-probe : n.csv n'est pas un relev\u00E9 : la colonne 1 de sa "
      "premi\u00E8re ligne est \u00AB my notes \u00BB l\u00E0 o\u00F9 "
      "l'en-t\u00EAte du relev\u00E9 a \u00AB time \u00BB ; donnez un "
      "nouveau fichier");
  // A LogResume with nothing set refuses nothing, so the words are empty.
  EXPECT_EQ(log_refusal_words(LogResume(), readings::CsvForm::standard, "r.csv",
                              Language::en),
            "");
}

// Up to three notes, each on a line of its own and in a fixed order: bytes removed, the last line
// completed, the log's language. The same object is changed step by step, so each check also
// depends on the fields set before it.
TEST(LogWords, WhatTheWatchDidToTheFileSaysSo) {
  LogResume resume;
  resume.completion = "\"\r\n";
  // Chooses the note about the quoted field. Without it, a completion gives the note about a
  // missing line end, as checked further down.
  resume.close_quote = true;
  resume.cut_bytes = 1;
  // The language note appears because the file's language differs from the one the words are asked
  // in.
  resume.language = Language::fr;
  EXPECT_EQ(log_resume_words(resume, "r.csv", Language::en),
            "tes2730-probe: r.csv ended in the middle of a character; the "
            "bytes of its beginning are removed\n"
            "tes2730-probe: r.csv ended inside a quoted field (its last line "
            "is incomplete); a quote closes the field, and the readings start "
            "on a new line\n"
            "tes2730-probe: r.csv is a log in French: these readings are "
            "logged in French too\n");
  // The languages change places, so the note is still due, now in French about an English log.
  // With cut_bytes at 0 the first note goes.
  resume.language = Language::en;
  resume.cut_bytes = 0;
  EXPECT_EQ(log_resume_words(resume, "r.csv", Language::fr),
            "tes2730-probe : r.csv finissait dans un champ entre guillemets "
            "(sa derni\u00E8re ligne est incompl\u00E8te) ; un guillemet ferme "
            "le champ, et les lectures commencent sur une nouvelle ligne\n"
            "tes2730-probe : r.csv est un relev\u00E9 en anglais : ces "
            "lectures y sont aussi \u00E9crites en anglais\n");
  resume.close_quote = false;
  resume.completion = "\r\n";
  EXPECT_EQ(log_resume_words(resume, "r.csv", Language::en),
            "tes2730-probe: r.csv did not end with a line end (its last line "
            "is incomplete); the readings start on a new line\n");
  // Nothing done, and the user's own language: nothing said.
  EXPECT_EQ(log_resume_words(LogResume(), "r.csv", Language::en), "");
  // Starts afresh, because the completion set above would still bring its note.
  resume = LogResume();
  resume.language = Language::fr;
  EXPECT_EQ(log_resume_words(resume, "r.csv", Language::fr), "");
}

}  // namespace
}  // namespace probe
