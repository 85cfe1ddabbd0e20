/*
 * Turns a range code into a phrase by joining two tables: find_range gives the row, whose function
 * picks the words here and whose range text, if present, goes into a template. The range text is
 * the same in both languages.
 */
#include "meter/range_words.h"

#include "meter/range_table.h"
#include "text/message.h"

namespace meter {
namespace {

using text::fill;
using text::Language;
using text::Message;
using text::text;

struct FunctionWords {
  Function function;
  Message words;
};

// Every Function value needs a row here, or its range is worded with an empty name.
constexpr FunctionWords kFunctions[] = {
    {Function::dc_voltage, {"DC voltage", "tension continue"}},
    {Function::frequency, {"Frequency", "fréquence"}},
    {Function::diode, {"Diode test", "test de diode"}},
    {Function::resistance, {"Resistance", "résistance"}},
    {Function::capacitance, {"Capacitance", "capacité"}},
    {Function::dc_current, {"DC current", "courant continu"}},
    {Function::temperature, {"Temperature", "température"}},
    {Function::ac_voltage, {"AC voltage", "tension alternative"}},
    {Function::ac_current, {"AC current", "courant alternatif"}},
    {Function::hold, {"Hold (display frozen)", "HOLD (affichage figé)"}},
    {Function::none,
     {"not a range of this meter", "pas un calibre de ce multimètre"}},
};

constexpr Message kWithRange = {"{1}, {2} range", "{1}, calibre {2}"};
constexpr Message kUnknownCode = {"a code this meter does not send",
                                  "code inconnu de ce multimètre"};

const char* function_words(Function function, Language language) {
  for (const FunctionWords& row : kFunctions) {
    if (row.function == function) return text(language, row.words);
  }
  // Not nullptr, since range_in_words makes a std::string of the result.
  return "";
}

}  // namespace

std::string range_in_words(RangeCode code, Language language) {
  const RangeRow* row = find_range(code);
  if (row == nullptr) return text(language, kUnknownCode);
  const char* words = function_words(row->function, language);
  // Diode, hold and code 67 stop here with the function's words alone; kOhms20k in French goes on
  // to "résistance, calibre 20 kΩ".
  if (row->range == nullptr) return words;
  return fill(text(language, kWithRange), {words, row->range});
}

}  // namespace meter
