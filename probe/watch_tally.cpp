#include "probe/watch_tally.h"

#include <cmath>
#include <cstdio>

#include "meter/range_table.h"
#include "meter/range_words.h"
#include "text/language.h"
#include "text/message.h"

namespace probe {
namespace {

using text::fill;
using text::Language;
using text::Message;
using text::number_in_prose;
using text::text;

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

// One reading has no spread to give.
constexpr Message kRunOfOne = {
    " {1}, {2}, the longest run on one range: min {3}, mean {4}, max {5}.",
    " Série la plus longue, {1}, {2} : min {3}, moyenne {4}, max {5}."};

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

// A value with this many decimals, written with a point.
std::string figure(double value, int decimals) {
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
  return shown;
}

// A figure in the language's decimal mark, and the unit after it when
// there is one.
std::string in_prose(const std::string& figure, const std::string& unit,
                     Language language) {
  const std::string shown = number_in_prose(figure, language);
  return unit.empty() ? shown : shown + " " + unit;
}

}  // namespace

void count_reading(Tally& tally, const meter::ReplyMeaning& meaning,
                   readings::Cause cause) {
  ++tally.readings;
  // The five bytes of a meter that sends on unasked may be plausible, and
  // out of frame all the same.
  if (cause != readings::Cause::ok || !meaning.plausible) return;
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

TallyFigures tally_figures(const Tally& tally) {
  TallyFigures figures;
  figures.readings = tally.readings;
  figures.good = tally.good;
  figures.failed = tally.readings - tally.good;
  const Run& run = tally.longest;
  if (run.count == 0) return figures;
  figures.run_readings = run.count;
  figures.code = run.code;
  figures.unit = meter::display_unit(run.code);
  // The mean and the spread one decimal finer than the display.
  figures.min = figure(run.min, run.decimals);
  figures.mean = figure(run.mean, run.decimals + 1);
  figures.max = figure(run.max, run.decimals);
  if (run.count > 1) {
    figures.deviation = figure(standard_deviation(run), run.decimals + 1);
  }
  return figures;
}

std::string tally_words(const Tally& tally, Language language) {
  const TallyFigures figures = tally_figures(tally);
  std::string words = fill(text(language, kTotals),
                           {counted(kReadings, figures.readings, language),
                            counted(kGood, figures.good, language),
                            counted(kFailed, figures.failed, language)});
  if (figures.run_readings > 0) {
    const std::string& unit = figures.unit;
    words += fill(text(language, figures.deviation.empty() ? kRunOfOne : kRun),
                  {meter::range_in_words(figures.code, language),
                   counted(kReadings, figures.run_readings, language),
                   in_prose(figures.min, unit, language),
                   in_prose(figures.mean, unit, language),
                   in_prose(figures.max, unit, language),
                   in_prose(figures.deviation, unit, language)});
  }
  return words + "\n";
}

std::string extremes_words(const Run& run, Language language) {
  const std::string unit = meter::display_unit(run.code);
  return fill(text(language, kExtremes),
              {in_prose(figure(run.min, run.decimals), unit, language),
               in_prose(figure(run.max, run.decimals), unit, language)});
}

process::ExitStatus tally_status(const Tally& tally) {
  return tally.readings > 0 && tally.good == 0 ? process::ExitStatus::no_reading
                                               : process::ExitStatus::reading;
}

}  // namespace probe
