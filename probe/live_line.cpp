#include "probe/live_line.h"

#include <algorithm>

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

}  // namespace

void trend_add(Trend& trend, std::optional<double> value,
               meter::RangeCode code) {
  if (value && code != trend.code) {
    // Values of two ranges share no scale.
    trend.values.clear();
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
                      std::string_view words, int columns, bool blocks,
                      text::Language language) {
  std::string line(time);
  const std::string shape = trend_text(trend, blocks);
  if (!shape.empty()) line += "  " + shape;
  if (run.count > 0) line += "  " + extremes_words(run, language);
  line += "  ";
  line += words;
  // The last column free, as some terminals wrap on it, and two more for
  // the "^C" that the terminal echoes after the line on a Ctrl-C.
  const int room = (columns > 0 ? columns : kUnknownColumns) - 3;
  return std::string(first_columns(line, std::max(room, 0)));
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
