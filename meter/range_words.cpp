#include "meter/range_words.h"

#include "meter/range_table.h"

namespace meter {
namespace {

using text::Language;

struct FunctionWords {
  Function function;
  const char* en;
  const char* fr;
};

constexpr FunctionWords kFunctions[] = {
    {Function::dc_voltage, "DC voltage", "tension continue"},
    {Function::frequency, "Frequency", "fréquence"},
    {Function::diode, "Diode test", "test de diode"},
    {Function::resistance, "Resistance", "résistance"},
    {Function::capacitance, "Capacitance", "capacité"},
    {Function::dc_current, "DC current", "courant continu"},
    {Function::temperature, "Temperature", "température"},
    {Function::ac_voltage, "AC voltage", "tension alternative"},
    {Function::ac_current, "AC current", "courant alternatif"},
    {Function::hold, "Hold (display frozen)", "HOLD (affichage figé)"},
    {Function::none, "not a range of this meter",
     "pas un calibre de ce multimètre"},
};

const char* function_words(Function function, Language language) {
  for (const FunctionWords& words : kFunctions) {
    if (words.function == function) {
      return language == Language::fr ? words.fr : words.en;
    }
  }
  return "";
}

}  // namespace

std::string range_in_words(RangeCode code, Language language) {
  const RangeRow* row = find_range(code);
  if (row == nullptr) {
    return language == Language::fr ? "code inconnu de ce multimètre"
                                    : "a code this meter does not send";
  }
  std::string words = function_words(row->function, language);
  if (row->range != nullptr) {
    words += language == Language::fr ? ", calibre " : ", ";
    words += row->range;
    if (language == Language::en) words += " range";
  }
  return words;
}

}  // namespace meter
