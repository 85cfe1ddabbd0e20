#include "probe/live_line.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "diagnosis/reply_words.h"
#include "meter/range_words.h"
#include "readings/log_status.h"
#include "text/ascii.h"

namespace probe {
namespace {

constexpr const char* kBlocks[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
constexpr char kAscii[] = "_.:-=+*#";
constexpr int kLevels = 8;
constexpr int kUnknownColumns = 80;

bool continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The first `columns` characters of UTF-8 text, never a character cut.
std::string_view first_columns(std::string_view text, int columns) {
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (continuation(text[i])) continue;
    if (seen == columns) return text.substr(0, i);
    ++seen;
  }
  return text;
}

// Where each clause of the words ends: before ", ", "; " and ": " (" ;"
// and " :" in French) and before " (", outside brackets, so that a
// clause cut from the end takes its number with it.
std::vector<size_t> clause_ends(std::string_view words) {
  std::vector<size_t> ends;
  const auto end_at = [&ends](size_t at) {
    if (at > 0 && (ends.empty() || at > ends.back())) ends.push_back(at);
  };
  int depth = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const char c = words[i];
    const bool spaced = i > 0 && words[i - 1] == ' ';
    if (c == '(') {
      if (depth++ == 0 && spaced) end_at(i - 1);
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (depth == 0 && (c == ',' || c == ';' || c == ':') &&
               i + 1 < words.size() && words[i + 1] == ' ') {
      end_at(spaced ? i - 1 : i);
    }
  }
  if (!words.empty()) end_at(words.size());
  return ends;
}

// The parts that are not empty, two spaces apart.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string line;
  for (const std::string_view part : parts) {
    if (part.empty()) continue;
    if (!line.empty()) line += "  ";
    line += part;
  }
  return line;
}

// The line of these parts with as many of the trend's latest readings as
// the room leaves, `fewest` at least; none when that does not fit.
std::optional<std::string> fitted(std::string_view time, std::string_view shape,
                                  std::string_view extremes,
                                  std::string_view reading, int fewest,
                                  int room) {
  const int readings = columns_of(shape);
  for (int shown = std::min(readings, room); shown >= 0; --shown) {
    if (shown < std::min(fewest, readings)) break;
    std::string_view latest = shape;
    latest.remove_prefix(first_columns(shape, readings - shown).size());
    std::string line = joined({time, latest, extremes, reading});
    if (columns_of(line) <= room) return line;
  }
  return std::nullopt;
}

}  // namespace

std::string time_of_day(const process::LocalTime& t) {
  char text[16];
  // Every field is bounded, so the text fits; snprintf cuts it otherwise.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute,
                t.second);
  return text;
}

LiveReading live_reading(const diagnosis::Examined& examined,
                         text::Language language) {
  if (examined.cause == readings::Cause::ok && examined.meaning.plausible) {
    return {diagnosis::display_words(examined.meaning, language),
            meter::range_in_words(examined.meaning.code, language) +
                diagnosis::reading_notes(examined, language)};
  }
  return {"", diagnosis::reading_words(examined, language)};
}

void trend_add(Trend& trend, std::optional<double> value,
               meter::RangeCode code) {
  if (value && code != trend.code) {
    // Values of two ranges share no scale; the failed readings after the
    // last value stay, as they belong to no range.
    const auto last_value =
        std::find_if(trend.values.rbegin(), trend.values.rend(),
                     [](const std::optional<double>& v) { return v; });
    trend.values.erase(trend.values.begin(), last_value.base());
    trend.code = code;
  }
  trend.values.push_back(value);
  if (trend.values.size() > kTrendReadings) {
    trend.values.erase(trend.values.begin(),
                       trend.values.end() - kTrendReadings);
  }
}

std::string trend_text(const Trend& trend, bool blocks) {
  double low = 0, high = 0;
  bool any = false;
  for (const auto& value : trend.values) {
    if (!value) continue;
    low = any ? std::min(low, *value) : *value;
    high = any ? std::max(high, *value) : *value;
    any = true;
  }
  std::string text;
  for (const auto& value : trend.values) {
    if (!value) {
      text += blocks ? "×" : "x";
      continue;
    }
    // A steady value sits mid-height: neither a floor nor a ceiling.
    int level = kLevels / 2 - 1;
    if (high > low) {
      level =
          static_cast<int>((*value - low) / (high - low) * (kLevels - 1) + 0.5);
    }
    if (blocks) {
      text += kBlocks[level];
    } else {
      text += kAscii[level];
    }
  }
  return text;
}

std::string live_line(std::string_view time, const Trend& trend, const Run& run,
                      const LiveReading& reading, int columns, bool blocks,
                      text::Language language) {
  const auto shown = [blocks](std::string_view text) {
    return blocks ? std::string(text) : text::ascii_from_utf8(text);
  };
  const std::string time_shown = shown(time);
  const std::string shape = trend_text(trend, blocks);
  const std::string extremes =
      run.count > 0 ? shown(extremes_words(run, language)) : "";
  const std::string value = shown(reading.value);
  const std::string words = shown(reading.words);
  const std::string more = shown("…");
  const std::vector<size_t> ends = clause_ends(words);
  // The last column free, as some terminals wrap on it, and two more for
  // the "^C" that the terminal echoes after the line on a Ctrl-C.
  const int room = std::max((columns > 0 ? columns : kUnknownColumns) - 3, 0);
  // Richest first: the words lose a clause at a time while the trend would
  // shrink below its fewest; without words, the trend shrinks to nothing.
  for (size_t kept = ends.size() + 1; kept-- > 0;) {
    std::string said = value;
    if (kept > 0) {
      if (!said.empty()) said += ", ";
      said += words.substr(0, ends[kept - 1]);
      if (kept < ends.size()) said += more;
    }
    if (auto line = fitted(time_shown, shape, extremes, said,
                           kept > 0 ? kFewestTrend : 0, room)) {
      return *line;
    }
  }
  // Then the extremes, then the time.
  for (const std::string_view when :
       {std::string_view(time_shown), std::string_view()}) {
    if (auto line = fitted(when, shape, "", value, 0, room)) return *line;
  }
  return "";
}

int columns_of(std::string_view text) {
  return static_cast<int>(std::count_if(
      text.begin(), text.end(), [](char byte) { return !continuation(byte); }));
}

std::string redraw(std::string_view line, int shown) {
  std::string bytes = "\r";
  bytes += line;
  const int width = columns_of(line);
  if (shown > width) bytes.append(static_cast<size_t>(shown - width), ' ');
  return bytes;
}

}  // namespace probe
