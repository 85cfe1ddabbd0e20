#include "driver/command_table.h"

#include "channels/absent_channels.h"
#include "channels/analog_inputs.h"
#include "channels/identification.h"

namespace driver {

using namespace channels;

// clang-format off
constexpr Command command_table[kCommandCount] = {
    {"ea",        ea},
    {"nea",       nea},
    {"ead",       ead},
    {"nead",      nead},
    {"sa",        sa},
    {"nsa",       nsa},
    {"rsa",       rsa},
    {"sad",       sad},
    {"nsad",      nsad},
    {"rsad",      rsad},
    {"eb",        eb},
    {"neb",       neb},
    {"sb",        sb},
    {"nsb",       nsb},
    {"rsb",       rsb},
    {"titre",     titre},
    {"detail",    detail},
    {"stdea",     Std{stdea}},
    {"stdnea",    Std{stdnea}},
    {"stdead",    Std{stdead}},
    {"stdeas",    Std{stdeas}},
    {"stdnead",   Std{stdnead}},
    {"stdsa",     Std{stdsa}},
    {"stdnsa",    Std{stdnsa}},
    {"stdrsa",    Std{stdrsa}},
    {"stdsad",    Std{stdsad}},
    {"stdsas",    Std{stdsas}},
    {"stdnsad",   Std{stdnsad}},
    {"stdrsad",   Std{stdrsad}},
    {"stdrsas",   Std{stdrsas}},
    {"stdeb",     Std{stdeb}},
    {"stdneb",    Std{stdneb}},
    {"stdsb",     Std{stdsb}},
    {"stdnsb",    Std{stdnsb}},
    {"stdrsb",    Std{stdrsb}},
    {"stdtitre",  Std{stdtitre}},
    {"stddetail", Std{stddetail}},
};
// clang-format on

}  // namespace driver
