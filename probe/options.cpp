#include "probe/options.h"

#include <string_view>

#include "probe/texts.h"

namespace probe {
namespace {

constexpr uint32_t kMaxIntervalMs = 86400000;
constexpr uint32_t kMaxCount = 1000000000;

struct ModeOption {
  const char* name;
  Mode mode;
};

constexpr ModeOption kModes[] = {
    {"--scan", Mode::scan},         {"--watch", Mode::watch},
    {"--channels", Mode::channels}, {"--help", Mode::help},
    {"--version", Mode::version},   {"--brief", Mode::brief},
};

// Options that take a value, and the modes they belong to.
constexpr const char* kValued[] = {"--port", "--interval",   "--count",
                                   "--csv",  "--csv-format", "--lang"};

bool takes_value(std::string_view name) {
  for (const char* option : kValued) {
    if (name == option) return true;
  }
  return false;
}

// An argument cut as the options are: "--opt=value" gives both.
void split_argument(const std::string& arg, std::string& name,
                    std::optional<std::string>& value) {
  name = arg;
  value.reset();
  const size_t equals = name.find('=');
  if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
    value = name.substr(equals + 1);
    name.resize(equals);
  }
}

}  // namespace

std::optional<uint32_t> parse_interval_ms(const std::string& text) {
  uint64_t ms = 0;
  size_t i = 0;
  size_t whole_digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (++whole_digits > 6) return std::nullopt;
    ms = ms * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  if (whole_digits == 0) return std::nullopt;
  ms *= 1000;
  // A comma too, as French users write 0,5; it can mean nothing else.
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    ++i;
    uint64_t scale = 100;
    size_t fraction_digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (++fraction_digits > 3) return std::nullopt;
      ms += scale * static_cast<uint64_t>(text[i] - '0');
      scale /= 10;
    }
    if (fraction_digits == 0) return std::nullopt;
  }
  if (i != text.size() || ms > kMaxIntervalMs) return std::nullopt;
  return static_cast<uint32_t>(ms);
}

std::optional<uint32_t> parse_count(const std::string& text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n < 1 || n > kMaxCount) return std::nullopt;
  return static_cast<uint32_t>(n);
}

std::optional<Language> language_option(const std::vector<std::string>& args) {
  std::optional<Language> language;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name;
    std::optional<std::string> value;
    split_argument(args[i], name, value);
    if (!takes_value(name)) continue;
    // The next argument is this option's value, whatever it looks like.
    if (!value && i + 1 < args.size()) value = args[++i];
    if (name != "--lang" || !value) continue;
    if (const auto named = text::language_named(*value)) language = named;
  }
  return language;
}

std::variant<Options, OptionError> parse_options(
    const std::vector<std::string>& args) {
  Options options;
  std::string mode_option;  // the mode option given, if any
  std::string watch_only;   // the first option that needs --watch
  std::string port_option;  // --port, when given
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name;
    std::optional<std::string> value;
    split_argument(args[i], name, value);

    bool is_mode = false;
    for (const ModeOption& mode : kModes) {
      if (name != mode.name) continue;
      is_mode = true;
      if (value) return OptionError{OptionProblem::unknown_option, args[i], ""};
      if (!mode_option.empty()) {
        return OptionError{OptionProblem::conflict, mode_option, name};
      }
      mode_option = name;
      options.mode = mode.mode;
    }
    if (is_mode) continue;

    if (!takes_value(name)) {
      return OptionError{OptionProblem::unknown_option, args[i], ""};
    }
    if (!value) {
      if (i + 1 == args.size()) {
        return OptionError{OptionProblem::missing_value, name, ""};
      }
      value = args[++i];
    }
    const auto bad = [&] {
      return OptionError{OptionProblem::bad_value, name, *value};
    };
    if (name == "--port") {
      if (value->empty()) return bad();
      options.port = *value;
      port_option = name;
    } else if (name == "--interval") {
      const auto ms = parse_interval_ms(*value);
      if (!ms) return bad();
      options.interval_ms = *ms;
      if (watch_only.empty()) watch_only = name;
    } else if (name == "--count") {
      const auto count = parse_count(*value);
      if (!count) return bad();
      options.count = *count;
      if (watch_only.empty()) watch_only = name;
    } else if (name == "--csv") {
      if (value->empty()) return bad();
      options.csv_path = *value;
      if (watch_only.empty()) watch_only = name;
    } else if (name == "--csv-format") {
      const auto form = csv_form_named(*value);
      if (!form) return bad();
      options.csv_form = *form;
      if (watch_only.empty()) watch_only = name;
    } else if (name == "--lang") {
      options.language = text::language_named(*value);
      if (!options.language) return bad();
    }
  }
  if (!watch_only.empty() && options.mode != Mode::watch &&
      options.mode != Mode::help && options.mode != Mode::version) {
    return OptionError{OptionProblem::needs_watch, watch_only, ""};
  }
  if (!port_option.empty() &&
      (options.mode == Mode::scan || options.mode == Mode::channels)) {
    return OptionError{OptionProblem::conflict, port_option, mode_option};
  }
  return options;
}

}  // namespace probe
