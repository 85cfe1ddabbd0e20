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
#include <iterator>
#include <string_view>
#include <variant>

#include "channels/absent_channels.h"
#include "channels/analog_inputs.h"
#include "channels/call_layer.h"
#include "channels/identification.h"

namespace driver {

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

using Operation = std::variant<
    IntegerOfChannel, TextOfChannel, RealOfChannel, IntegerOfChannelInteger,
    RealOfChannelReal, Text, Std<channels::StdIntegerOfChannel>,
    Std<channels::StdTextOfChannel>, Std<channels::StdRealOfChannel>,
    Std<channels::StdSingleOfChannel>,
    Std<channels::StdIntegerOfChannelInteger>,
    Std<channels::StdRealOfChannelReal>,
    Std<channels::StdSingleOfChannelSingle>, Std<channels::StdText>>;

struct Command {
  std::string_view word;
  Operation operation;
};

/// In the order of comparison.
// clang-format off
inline constexpr Command command_table[] = {
    {channels::ea_word, channels::ea},
    {"nea",       channels::nea},
    {channels::ead_word, channels::ead},
    {"nead",      channels::nead},
    {"sa",        channels::sa},
    {"nsa",       channels::nsa},
    {"rsa",       channels::rsa},
    {"sad",       channels::sad},
    {"nsad",      channels::nsad},
    {"rsad",      channels::rsad},
    {"eb",        channels::eb},
    {"neb",       channels::neb},
    {"sb",        channels::sb},
    {"nsb",       channels::nsb},
    {"rsb",       channels::rsb},
    {"titre",     channels::titre},
    {"detail",    channels::detail},
    {"stdea",     Std{channels::stdea}},
    {"stdnea",    Std{channels::stdnea}},
    {"stdead",    Std{channels::stdead}},
    {"stdeas",    Std{channels::stdeas}},
    {"stdnead",   Std{channels::stdnead}},
    {"stdsa",     Std{channels::stdsa}},
    {"stdnsa",    Std{channels::stdnsa}},
    {"stdrsa",    Std{channels::stdrsa}},
    {"stdsad",    Std{channels::stdsad}},
    {"stdsas",    Std{channels::stdsas}},
    {"stdnsad",   Std{channels::stdnsad}},
    {"stdrsad",   Std{channels::stdrsad}},
    {"stdrsas",   Std{channels::stdrsas}},
    {"stdeb",     Std{channels::stdeb}},
    {"stdneb",    Std{channels::stdneb}},
    {"stdsb",     Std{channels::stdsb}},
    {"stdnsb",    Std{channels::stdnsb}},
    {"stdrsb",    Std{channels::stdrsb}},
    {"stdtitre",  Std{channels::stdtitre}},
    {"stddetail", Std{channels::stddetail}},
};
// clang-format on

constexpr size_t kCommandCount = std::size(command_table);

}  // namespace driver

#endif  // DRIVER_COMMAND_TABLE_H_
