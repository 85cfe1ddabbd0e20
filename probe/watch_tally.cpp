#include "probe/watch_tally.h"

#include <cmath>
#include <cstdio>

#include "meter/range_table.h"
#include "meter/range_words.h"
#include "probe/diagnosis_names.h"

namespace probe {
namespace {

constexpr text::CountedMessage kReadings = {{"{1} reading", "{1} lecture"},
                                            {"{1} readings", "{1} lectures"}};
constexpr text::CountedMessage kGood = {{"{1} good", "{1} bonne"},
                                        {"{1} good", "{1} bonnes"}};
constexpr text::CountedMessage kFailed = {{"{1} failed", "{1} échouée"},
                                          {"{1} failed", "{1} échouées"}};
constexpr Message kTotals = {"{1}: {2}, {3}.", "{1} : {2}, {3}."};
constexpr Message kRun = {
    " {1}, {2}, the longest run on one range: min {3}, mean {4}, max {5}, "
    "standard deviation {6}.",
    " Série la plus longue, {1}, {2} : min {3}, moyenne {4}, max {5}, "
    "écart type {6}."};

constexpr Message kExtremes = {"min {1}  max {2}", "min {1}  max {2}"};

std::string counted(const text::CountedMessage& noun, uint64_t n,
                    Language language) {
  return text::fill_count(language, noun, n);
}

int decimals_of(const std::string& display) {
  const size_t point = display.find('.');
  return point == std::string::npos
             ? 0
             : static_cast<int>(display.size() - point - 1);
}

// The number on the display, in its own unit (the decoded value of the
// frequency range is in Hz, its display in kHz).
double display_value(const std::string& display) {
  double count = 0;
  for (char c : display) {
    if (c >= '0' && c <= '9') count = count * 10 + (c - '0');
  }
  for (int i = decimals_of(display); i > 0; --i) count /= 10;
  return !display.empty() && display[0] == '-' ? -count : count;
}

// A number with this many decimals, in the language's decimal mark, and
// the unit after it when there is one.
std::string number(double value, int decimals, const std::string& unit,
                   Language language) {
  char text[64];
  // Bounded by the meter's display (4 digits) and a few decimals.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  // A point whatever LC_NUMERIC says; the prose then takes the language's.
  for (char& c : shown) {
    if (c == ',') c = '.';
  }
  // No sign on a zero: "-0.000" is what rounding leaves of -0.0004.
  if (shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos) {
    shown.erase(0, 1);
  }
  shown = number_in_prose(shown, language);
  return unit.empty() ? shown : shown + " " + unit;
}

}  // namespace

void count_reading(Tally& tally, const ReplyMeaning& meaning, Cause cause) {
  ++tally.readings;
  // The five bytes of a meter that sends on unasked may be plausible, and
  // out of frame all the same.
  if (cause != Cause::ok || !meaning.plausible) return;
  ++tally.good;
  Run& run = tally.current;
  if (run.count == 0 || run.code != meaning.code) run = Run{meaning.code};
  const double v = display_value(meaning.display);
  ++run.count;
  if (run.count == 1 || v < run.min) run.min = v;
  if (run.count == 1 || v > run.max) run.max = v;
  const double delta = v - run.mean;
  run.mean += delta / static_cast<double>(run.count);
  run.squares += delta * (v - run.mean);
  const int decimals = decimals_of(meaning.display);
  if (decimals > run.decimals) run.decimals = decimals;
  if (run.count > tally.longest.count) tally.longest = run;
}

double standard_deviation(const Run& run) {
  if (run.count < 2) return 0.0;
  return std::sqrt(run.squares / static_cast<double>(run.count - 1));
}

std::string tally_words(const Tally& tally, Language language) {
  std::string words =
      fill(text(language, kTotals),
           {counted(kReadings, tally.readings, language),
            counted(kGood, tally.good, language),
            counted(kFailed, tally.readings - tally.good, language)});
  const Run& run = tally.longest;
  if (run.count > 0) {
    const std::string unit = meter::display_unit(run.code);
    const std::string count = counted(kReadings, run.count, language);
    words += fill(
        text(language, kRun),
        {meter::range_in_words(run.code, language), count,
         number(run.min, run.decimals, unit, language),
         number(run.mean, run.decimals + 1, unit, language),
         number(run.max, run.decimals, unit, language),
         number(standard_deviation(run), run.decimals + 1, unit, language)});
  }
  return words + "\n";
}

std::string extremes_words(const Run& run, Language language) {
  const std::string unit = meter::display_unit(run.code);
  return fill(text(language, kExtremes),
              {number(run.min, run.decimals, unit, language),
               number(run.max, run.decimals, unit, language)});
}

ExitStatus tally_status(const Tally& tally) {
  return tally.readings > 0 && tally.good == 0 ? ExitStatus::no_reading
                                               : ExitStatus::reading;
}

}  // namespace probe
