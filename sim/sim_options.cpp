#include "sim/sim_options.h"

#include <cstdlib>
#include <string_view>

#include "sim/reply_encoder.h"

namespace sim {

const char kUsage[] =
    "Usage: tes2730-sim [options]\n"
    "\n"
    "A virtual TES 2730 multimeter on a pseudo-terminal. It prints the\n"
    "terminal's path on the first line of its output, then answers every\n"
    "request byte 0x20 with a 5-byte reply, until it is stopped. Each byte it\n"
    "receives is reported on a line of its own: \"request 20\", or \"byte "
    "XX\"\n"
    "for any other byte.\n"
    "\n"
    "The reply:\n"
    "  --range CODE      range code, decimal or 0x.. (default 1: 2 V DC)\n"
    "  --display VALUE   display as the meter shows it, sign, count 0 to 1999\n"
    "                    and decimal point, e.g. -1.234 (default 0)\n"
    "  --reply HEX       the reply's bytes instead, e.g. \"00 01 13 CB 00\"\n"
    "  --extra HEX       bytes sent after each reply\n"
    "  --cut N           send only the first N bytes of the reply\n"
    "\n"
    "Timing and faults:\n"
    "  --delay MS        wait MS milliseconds before replying\n"
    "  --gap MS          wait MS milliseconds between reply bytes\n"
    "  --silent          receive requests but never answer\n"
    "  --flood           after the first request, send bytes without stop\n"
    "  --hangup-after N  close the line after sending N reply bytes, then "
    "exit\n"
    "\n"
    "Other:\n"
    "  --link PATH       also make a symlink to the terminal at PATH\n"
    "                    (replacing one that is there); removed at exit\n"
    "  --help            show this text\n"
    "\n"
    "Example, for the Linux driver:\n"
    "  tes2730-sim --link /tmp/meter --range 0x42 --display 25.0 &\n"
    "  COM1=/tmp/meter tes2730 ead 2\n";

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

}  // namespace

std::optional<Options> parse_options(int argc, const char* const* argv,
                                     std::string& error) {
  Options options;
  int range = 1;
  Display display;
  bool have_reply = false;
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
    } else if (option == "--silent") {
      options.silent = true;
    } else if (option == "--flood") {
      options.flood = true;
    } else if (option == "--link") {
      const auto text = value();
      if (!text || text->empty())
        return error = "--link needs a path", std::nullopt;
      options.link = *text;
    } else if (option == "--reply" || option == "--extra") {
      const auto text = value();
      const auto bytes = text ? parse_hex_bytes(*text) : std::nullopt;
      if (!bytes)
        return error = std::string(option) + " needs hex bytes", std::nullopt;
      (option == "--reply" ? options.reply : options.extra) = *bytes;
      have_reply = have_reply || option == "--reply";
    } else if (option == "--range") {
      if (!(n = number(0, 255)))
        return error = "--range needs 0 to 255", std::nullopt;
      range = *n;
    } else if (option == "--display") {
      const auto text = value();
      const auto parsed = text ? parse_display(*text) : std::nullopt;
      if (!parsed)
        return error = "--display needs a value like -1.234", std::nullopt;
      display = *parsed;
    } else if (option == "--delay" || option == "--gap") {
      if (!(n = number(0, 600000)))
        return error = std::string(option) + " needs milliseconds",
               std::nullopt;
      (option == "--delay" ? options.delay_ms : options.gap_ms) = *n;
    } else if (option == "--cut") {
      if (!(n = number(0, 1000)))
        return error = "--cut needs a byte count", std::nullopt;
      options.cut = *n;
    } else if (option == "--hangup-after") {
      if (!(n = number(0, 1000)))
        return error = "--hangup-after needs a byte count", std::nullopt;
      options.hangup_after = *n;
    } else {
      error = "unknown option " + std::string(option);
      return std::nullopt;
    }
  }
  if (!have_reply)
    options.reply = encode_reply(static_cast<uint8_t>(range), display);
  if (options.cut >= 0 &&
      static_cast<size_t>(options.cut) < options.reply.size()) {
    options.reply.resize(static_cast<size_t>(options.cut));
  }
  return options;
}

}  // namespace sim
