// The command table: each command word and the operation it calls.
//
// The operation's type says which arguments the front end passes and which
// kind of line it writes: a channel alone, a channel and an integer value,
// a real value or a single value, or nothing; an integer, text or real
// line, a single result widened exactly to double. Call-layer entry points
// are marked Std so that their stdcall types stay apart from the plain ones.
#ifndef DRIVER_COMMAND_TABLE_H_
#define DRIVER_COMMAND_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "channels/call_layer.h"

namespace driver {

using channels::StdIntegerOfChannel;
using channels::StdIntegerOfChannelInteger;
using channels::StdRealOfChannel;
using channels::StdRealOfChannelReal;
using channels::StdSingleOfChannel;
using channels::StdSingleOfChannelSingle;
using channels::StdText;
using channels::StdTextOfChannel;

using IntegerOfChannel = int32_t (*)(int32_t);
using TextOfChannel = const char* (*)(int32_t);
using RealOfChannel = double (*)(int32_t);
using IntegerOfChannelInteger = int32_t (*)(int32_t, int32_t);
using RealOfChannelReal = double (*)(int32_t, double);
using Text = const char* (*)();

/// A call-layer entry point.
template <typename EntryPoint>
struct Std {
  EntryPoint entry_point;
};
template <typename EntryPoint>
Std(EntryPoint) -> Std<EntryPoint>;

using Operation =
    std::variant<IntegerOfChannel, TextOfChannel, RealOfChannel,
                 IntegerOfChannelInteger, RealOfChannelReal, Text,
                 Std<StdIntegerOfChannel>, Std<StdTextOfChannel>,
                 Std<StdRealOfChannel>, Std<StdSingleOfChannel>,
                 Std<StdIntegerOfChannelInteger>, Std<StdRealOfChannelReal>,
                 Std<StdSingleOfChannelSingle>, Std<StdText>>;

struct Command {
  std::string_view word;
  Operation operation;
};

constexpr size_t kCommandCount = 37;

/// In the order of comparison.
extern const Command command_table[kCommandCount];

}  // namespace driver

#endif  // DRIVER_COMMAND_TABLE_H_
