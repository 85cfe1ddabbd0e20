#include "sim/sim_options.h"

#include <cstdlib>
#include <string_view>

#include "meter/reply_encoder.h"
#include "sim/reply_text.h"
#include "text/language.h"

namespace sim {

using meter::Display;
using meter::encode_reply;

namespace {

std::optional<int> parse_int(std::string_view text, int low, int high) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const std::string copy(text);
  const long value = std::strtol(copy.c_str(), &end, 0);
  if (end == nullptr || *end != '\0' || value < low || value > high) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// "1.234,0.567": one display per comma-separated value.
std::optional<std::vector<Display>> parse_displays(std::string_view text) {
  std::vector<Display> displays;
  while (true) {
    const size_t comma = text.find(',');
    const auto display = parse_display(text.substr(0, comma));
    if (!display) return std::nullopt;
    displays.push_back(*display);
    if (comma == std::string_view::npos) return displays;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

std::optional<Options> parse_options(int argc, const char* const* argv,
                                     OptionError& error) {
  Options options;
  int range = 1;
  std::vector<Display> displays(1);
  const char* reply_shape = nullptr;  // --range or --display, once given
  std::optional<std::string> reply;
  auto fail = [&](Problem problem, std::string_view first = {},
                  std::string_view second = {}) {
    error = {problem, std::string(first), std::string(second)};
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    auto number = [&](int low, int high) -> std::optional<int> {
      const auto text = value();
      return text ? parse_int(*text, low, high) : std::nullopt;
    };
    std::optional<int> n;
    if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--version") {
      options.version = true;
    } else if (option == "--silent") {
      options.faults.silent = true;
    } else if (option == "--flood") {
      options.faults.flood = true;
    } else if (option == "--link") {
      const auto text = value();
      if (!text || text->empty()) return fail(Problem::needs_path, "--link");
      options.link = *text;
    } else if (option == "--reply" || option == "--extra") {
      const auto text = value();
      const auto bytes = text ? parse_hex_bytes(*text) : std::nullopt;
      if (!bytes) return fail(Problem::needs_hex_bytes, option);
      if (option == "--reply") {
        reply = *bytes;
      } else {
        options.faults.extra = *bytes;
      }
    } else if (option == "--range") {
      if (!(n = number(0, 255)))
        return fail(Problem::needs_range_code, "--range");
      range = *n;
      reply_shape = "--range";
    } else if (option == "--display") {
      const auto text = value();
      const auto parsed = text ? parse_displays(*text) : std::nullopt;
      if (!parsed) return fail(Problem::needs_display, "--display");
      displays = *parsed;
      reply_shape = "--display";
    } else if (option == "--delay" || option == "--gap") {
      if (!(n = number(0, 600000)))
        return fail(Problem::needs_milliseconds, option);
      (option == "--delay" ? options.faults.delay_ms : options.faults.gap_ms) =
          *n;
    } else if (option == "--cut") {
      if (!(n = number(0, 1000)))
        return fail(Problem::needs_byte_count, "--cut");
      options.faults.cut = *n;
    } else if (option == "--hangup-after") {
      if (!(n = number(0, 1000)))
        return fail(Problem::needs_byte_count, "--hangup-after");
      options.faults.hangup_after = *n;
    } else if (option == "--lang") {
      // Only checked here: language_option reads it, mistakes or not.
      const auto text = value();
      if (!text || !text::language_named(*text))
        return fail(Problem::needs_language, "--lang");
    } else if (option == "--faulty") {
      if (!(n = number(0, 1000000)))
        return fail(Problem::needs_request_count, "--faulty");
      options.faulty = *n;
    } else {
      return fail(Problem::unknown_option, option);
    }
  }
  if (reply && reply_shape)
    return fail(Problem::contradiction, "--reply", reply_shape);
  if (options.faults.silent && options.faults.flood)
    return fail(Problem::contradiction, "--silent", "--flood");
  if (options.faults.silent && !options.faults.extra.empty())
    return fail(Problem::contradiction, "--silent", "--extra");
  if (reply) {
    options.replies.push_back(*reply);
  } else {
    for (const Display& display : displays)
      options.replies.push_back(
          encode_reply(static_cast<uint8_t>(range), display));
  }
  const size_t reply_bytes = options.replies.front().size();
  if (options.faults.cut >= 0 &&
      static_cast<size_t>(options.faults.cut) > reply_bytes) {
    return fail(Problem::cut_too_long, std::to_string(options.faults.cut),
                std::to_string(reply_bytes));
  }
  return options;
}

std::optional<text::Language> language_option(int argc,
                                              const char* const* argv) {
  std::optional<text::Language> language;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) != "--lang") continue;
    if (const auto named = text::language_named(argv[i + 1])) language = named;
  }
  return language;
}

Answer answer_for(const Options& options, long request) {
  const size_t turn = static_cast<size_t>(request) % options.replies.size();
  Answer answer{options.replies[turn], {}};
  if (options.faulty < 0 || request < options.faulty) {
    answer.faults = options.faults;
    if (answer.faults.cut >= 0 &&
        static_cast<size_t>(answer.faults.cut) < answer.reply.size()) {
      answer.reply.resize(static_cast<size_t>(answer.faults.cut));
    }
  }
  return answer;
}

}  // namespace sim
