// The manual pages, English and French, against the option tables: each
// synopsis line is a mode's form, each OPTIONS item an option of the
// table with its value, in the table's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "cli/usage.h"
#include "probe/options.h"
#include "sim/sim_options.h"

namespace cli {
namespace {

using text::Language;

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream file(path);
  EXPECT_TRUE(file.good()) << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The words of a roff line, its macro's arguments unquoted and "\-"
// made a hyphen: `.RB [ \-\-port` gives "[", "--port".
std::vector<std::string> words(const std::string& line, bool joined) {
  std::string text = line;
  if (!text.empty() && text[0] == '.') {
    const size_t space = text.find(' ');
    text = space == std::string::npos ? "" : text.substr(space + 1);
  }
  std::vector<std::string> args;
  std::string current;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
      current += '-';
      ++i;
      any = true;
    } else if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) args.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) args.push_back(current);
  if (!joined) return args;
  // The alternating-font macros (.BI, .BR) join their arguments.
  std::string all;
  for (const std::string& arg : args) all += arg;
  return {all};
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(c));
  return text;
}

// The lines of one section, from ".SH NAME" to the next ".SH".
std::vector<std::string> section(const std::vector<std::string>& lines,
                                 const std::string& name) {
  std::vector<std::string> found;
  bool inside = false;
  for (const std::string& line : lines) {
    if (line.rfind(".SH", 0) == 0) {
      inside = line == ".SH " + name;
      continue;
    }
    if (inside) found.push_back(line);
  }
  return found;
}

// The forms of the synopsis, one string each: "tes2730-probe --watch
// [--port name] ...".
std::vector<std::string> man_forms(const std::vector<std::string>& lines) {
  std::vector<std::string> forms(1);
  for (const std::string& line : section(lines, "SYNOPSIS")) {
    if (line == ".br") {
      forms.emplace_back();
      continue;
    }
    // Words join with a space, except inside brackets and around the
    // bar between a value's words: "[--csv-format rfc4180|spreadsheet]".
    for (const std::string& word : words(line, false)) {
      std::string& form = forms.back();
      const bool close = word[0] == ']' || word[0] == '|';
      if (!form.empty() && form.back() != '[' && form.back() != '|' && !close) {
        form += ' ';
      }
      form += word;
    }
  }
  return forms;
}

std::string joined(const std::vector<std::string>& form) {
  std::string all;
  for (const std::string& word : form) all += (all.empty() ? "" : " ") + word;
  return all;
}

// The items of OPTIONS: the line after each .TP, as "-h, --help" or
// "--port name".
std::vector<std::string> man_options(const std::vector<std::string>& lines) {
  const std::vector<std::string> options = section(lines, "OPTIONS");
  std::vector<std::string> items;
  for (size_t i = 0; i + 1 < options.size(); ++i) {
    if (options[i] == ".TP") items.push_back(words(options[i + 1], true)[0]);
  }
  return items;
}

// An item with its names in a fixed order, so that "--help, -h" and
// "-h, --help" are the same.
std::string normalized(const std::string& item) {
  std::string names = item, value;
  const size_t space = item.find(
      ' ', item.rfind(", ") == std::string::npos ? 0 : item.rfind(", ") + 2);
  if (space != std::string::npos) {
    names = item.substr(0, space);
    value = item.substr(space);
  }
  std::vector<std::string> list;
  std::stringstream in(names);
  for (std::string name; std::getline(in, name, ',');) {
    name.erase(0, name.find_first_not_of(' '));
    list.push_back(name);
  }
  std::sort(list.begin(), list.end());
  std::string out;
  for (const std::string& name : list) out += (out.empty() ? "" : ", ") + name;
  return lower(out + value);
}

std::string table_item(const Option& option, Language language) {
  std::string item = option.alias != nullptr
                         ? std::string(option.alias) + ", " + option.name
                         : option.name;
  if (option.value.kind != Kind::flag) {
    item += " " + shown_value(option, language);
  }
  return normalized(item);
}

TEST(ManPages, SynopsesAndOptionsAreTheTables) {
  const struct {
    const Program* program;
    const char* page;
  } pages[] = {{&probe::kProgram, "tes2730-probe.1"},
               {&sim::kProgram, "tes2730-sim.1"}};
  for (const auto& page : pages) {
    const Program& program = *page.program;
    for (const auto& [language, folder] :
         {std::pair{Language::en, "/man/"},
          std::pair{Language::fr, "/man/fr/"}}) {
      const std::string path =
          std::string(TES2730_SOURCE_DIR) + folder + page.page;
      SCOPED_TRACE(path);
      const std::vector<std::string> lines = read_lines(path);
      std::vector<std::string> expected;
      if (program.lists_modes) {
        for (int mode = 0; mode < program.mode_count; ++mode) {
          if ((program.any_option_modes & mode_bit(mode)) != 0) continue;
          expected.push_back(
              lower(joined(synopsis_form(program, mode, language))));
        }
      } else {
        expected.push_back(std::string(program.name) + " [options]");
      }
      std::vector<std::string> forms;
      for (const std::string& form : man_forms(lines)) {
        forms.push_back(lower(form));
      }
      EXPECT_EQ(forms, expected);
      std::vector<std::string> items, options;
      for (const std::string& item : man_options(lines)) {
        items.push_back(normalized(item));
      }
      for (size_t i = 0; i < program.option_count; ++i) {
        options.push_back(table_item(program.options[i], language));
      }
      EXPECT_EQ(items, options);
    }
  }
}

}  // namespace
}  // namespace cli
