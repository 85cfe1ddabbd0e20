/*
 * Carries one command from its words to its output line. dispatch reads the number words first,
 * then finds the table entry, and call_and_write converts the numbers to the types that entry's
 * operation takes, calls it and writes the result. A Stop from reading, converting or writing is
 * handed straight up to run, which turns it into the error report. RunState holds the two
 * arguments and the separator shared by these steps.
 */
#include "driver/run.h"

#include <optional>
#include <type_traits>

#include "channels/call_layer.h"
#include "channels/rounding.h"
#include "driver/command_table.h"
#include "driver/error_report.h"
#include "driver/number_reader.h"
#include "driver/output.h"
#include "meter/exchange.h"
#include "process/process_layer.h"

namespace driver {
namespace {

using channels::StdIntegerOfChannelInteger;
using channels::StdRealOfChannelReal;
using channels::StdSingleOfChannelSingle;
using channels::StdText;

// Positions for the error reports, counted from 1 with the command as word 1, so words[1] is word
// 2.
constexpr int kChannelWord = 2;
constexpr int kValueWord = 3;

struct RunState {
  // Used when the word is absent: a command given alone runs with channel 11 and value 22.
  double channel_argument = 11.0;
  double value_argument = 22.0;
  // Looked up at first need: most runs never need it, and the lookup is a
  // good part of a run's cost.
  DecimalSeparatorLookup lookup_separator = nullptr;
  std::optional<char> decimal_separator;
};

// Needs lookup_separator set, which run does before dispatch; the first call stores the answer for
// the later ones.
char decimal_separator(RunState& state) {
  if (!state.decimal_separator)
    state.decimal_separator = state.lookup_separator();
  return *state.decimal_separator;
}

// Either the stop that ended the run or nothing.
using Outcome = std::optional<Stop>;

Outcome read_argument(const std::string& word, int word_number, RunState& state,
                      double& argument) {
  // A word without a byte that could be the separator reads the same with
  // any separator.
  const char separator =
      needs_decimal_separator(word) ? decimal_separator(state) : '.';
  const NumberResult number = read_number(word, separator);
  switch (number.status) {
    // The argument changes only here, so a failed word leaves the earlier value in place.
    case NumberStatus::ok: argument = number.value; return std::nullopt;
    case NumberStatus::not_a_number:
      return not_a_number_stop(word, word_number);
    case NumberStatus::overflow: return number_overflow_stop(word_number);
  }
  // The switch returns for each enumerator, so only a status outside the enumeration gets here.
  return not_a_number_stop(word, word_number);
}

template <typename T, typename... Candidates>
constexpr bool is_one_of = (std::is_same_v<T, Candidates> || ...);

template <typename F>
F unwrap(F operation) {
  return operation;
}
// The more specialized overload wins for a Std wrapper and hands on the function inside it, so
// call_and_write can choose by the function's type alone.
template <typename F>
F unwrap(Std<F> entry_point) {
  return entry_point.entry_point;
}

void write_result(int32_t value, RunState&) { write_integer_line(value); }
void write_result(const char* text, RunState&) { write_text_line(text); }
void write_result(double value, RunState& state) {
  write_real_line(value, decimal_separator(state));
}
void write_result(float value, RunState& state) {
  write_real_line(double{value}, decimal_separator(state));  // exact
}

// Computes the arguments the operation's type asks for, in the order that
// decides which stop wins, calls it and writes its line.
template <typename F>
Outcome call_and_write(F operation, RunState& state) {
  if constexpr (is_one_of<F, Text, StdText>) {
    write_result(operation(), state);
  } else {
    std::optional<int32_t> integer_value;
    std::optional<float> single_value;
    if constexpr (is_one_of<F, IntegerOfChannelInteger,
                            StdIntegerOfChannelInteger>) {
      // The value is converted before the channel, so when both fail the report names word 3. With
      // 1e10 for both, each reads well as a double but neither fits 32 bits, and the value's stop
      // wins.
      integer_value = channels::round_to_int32(state.value_argument);
      if (!integer_value) return invalid_rounding_stop(kValueWord);
    }
    if constexpr (std::is_same_v<F, StdSingleOfChannelSingle>) {
      single_value = channels::round_to_single(state.value_argument);
      if (!single_value) return single_overflow_stop(kValueWord);
    }
    const std::optional<int32_t> channel =
        channels::round_to_int32(state.channel_argument);
    // Text operations never come this far: their number words are read, but not rounded.
    if (!channel) return invalid_rounding_stop(kChannelWord);

    if constexpr (is_one_of<F, IntegerOfChannelInteger,
                            StdIntegerOfChannelInteger>) {
      write_result(operation(*channel, *integer_value), state);
    } else if constexpr (std::is_same_v<F, StdSingleOfChannelSingle>) {
      write_result(operation(*channel, *single_value), state);
    } else if constexpr (is_one_of<F, RealOfChannelReal,
                                   StdRealOfChannelReal>) {
      write_result(operation(*channel, state.value_argument), state);
    } else {
      // What remains takes a channel only; a value word was still read and had to be a valid
      // number, but is not used.
      write_result(operation(*channel), state);
    }
  }
  // Catches a write that failed while this line was put out. A line still waiting in the buffer
  // has not been tried yet, so its failure shows only in output_finish.
  return output_check();
}

Outcome dispatch(const std::vector<std::string>& words, RunState& state) {
  const std::string_view command =
      words.empty() ? std::string_view() : std::string_view(words[0]);
  // Numbers come before the command lookup, so a malformed one stops the run even when the command
  // is unknown. Words after the third are not looked at.
  if (words.size() >= 2) {
    if (Outcome stop = read_argument(words[1], kChannelWord, state,
                                     state.channel_argument)) {
      return stop;
    }
  }
  if (words.size() >= 3) {
    if (Outcome stop =
            read_argument(words[2], kValueWord, state, state.value_argument)) {
      return stop;
    }
  }
  // The loop goes on after a match: entries sharing a word would run in table order until one
  // stops.
  for (const Command& entry : command_table) {
    if (entry.word != command) continue;
    Outcome outcome = std::visit(
        [&](auto operation) {
          return call_and_write(unwrap(operation), state);
        },
        entry.operation);
    if (outcome) return outcome;
  }
  // Also reached when no entry matches; an unknown command writes no line and run returns 0.
  return std::nullopt;
}

}  // namespace

int run(const std::vector<std::string>& words,
        DecimalSeparatorLookup lookup_separator, const char* argv0) {
  // The driver's port, open for the whole run whatever command follows.
  meter::open_port();

  RunState state;
  state.lookup_separator = lookup_separator;
  if (const Outcome stop = dispatch(words, state)) {
    // The port stays as it is; the system releases it with the process.
    write_line(format_error_report(*stop, process::program_file_name(argv0)));
    return 1;
  }
  meter::close_port();
  return 0;
}

}  // namespace driver
