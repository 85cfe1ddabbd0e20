/*
 * Forwards each fixed-type entry point to the channel operation behind it, so readings, failure
 * values and text pointers come back as that operation gives them. The single-precision entries
 * have no operation of their own: they go through the double one and convert at the boundary. The
 * constants at the end do no work at run time; they tie each definition to its promised pointer
 * type.
 */
#include "channels/call_layer.h"

#include "channels/absent_channels.h"
#include "channels/analog_inputs.h"
#include "channels/identification.h"

namespace channels {

int32_t TES2730_STDCALL stdea(int32_t channel) { return ea(channel); }
const char* TES2730_STDCALL stdnea(int32_t channel) { return nea(channel); }
double TES2730_STDCALL stdead(int32_t channel) { return ead(channel); }
// Shares ead with stdead, so on a served channel it takes a reading of its own; calling both
// entries for one channel takes two readings. The no-value answer 777.0 is a small whole number
// and survives the narrowing exactly.
float TES2730_STDCALL stdeas(int32_t channel) {
  return static_cast<float>(ead(channel));  // nearest single, halves to even
}
const char* TES2730_STDCALL stdnead(int32_t channel) { return nead(channel); }
int32_t TES2730_STDCALL stdsa(int32_t channel, int32_t value) {
  return sa(channel, value);
}
const char* TES2730_STDCALL stdnsa(int32_t channel) { return nsa(channel); }
int32_t TES2730_STDCALL stdrsa(int32_t channel) { return rsa(channel); }
double TES2730_STDCALL stdsad(int32_t channel, double value) {
  return sad(channel, value);
}
float TES2730_STDCALL stdsas(int32_t channel, float value) {
  // Widening a float to double is exact, and the braces would reject a parameter type that needed
  // narrowing.
  return static_cast<float>(sad(channel, double{value}));
}
const char* TES2730_STDCALL stdnsad(int32_t channel) { return nsad(channel); }
double TES2730_STDCALL stdrsad(int32_t channel) { return rsad(channel); }
float TES2730_STDCALL stdrsas(int32_t channel) {
  // The absent answer -777.0 is exact in single precision, so a caller may compare it for
  // equality.
  return static_cast<float>(rsad(channel));
}
int32_t TES2730_STDCALL stdeb(int32_t channel) { return eb(channel); }
const char* TES2730_STDCALL stdneb(int32_t channel) { return neb(channel); }
int32_t TES2730_STDCALL stdsb(int32_t channel, int32_t value) {
  return sb(channel, value);
}
const char* TES2730_STDCALL stdnsb(int32_t channel) { return nsb(channel); }
int32_t TES2730_STDCALL stdrsb(int32_t channel) { return rsb(channel); }
const char* TES2730_STDCALL stdtitre() { return titre(); }
const char* TES2730_STDCALL stddetail() { return detail(); }

// Each entry point must have exactly the type the call layer promises: a
// wrong parameter, result or convention makes one of these fail to compile.
[[maybe_unused]] constexpr StdIntegerOfChannel kCheckStdea = stdea;
[[maybe_unused]] constexpr StdTextOfChannel kCheckStdnea = stdnea;
[[maybe_unused]] constexpr StdRealOfChannel kCheckStdead = stdead;
// stdeas and stdead reach the same operation, so the result type is all that tells them apart;
// this line would not compile if stdeas returned double.
[[maybe_unused]] constexpr StdSingleOfChannel kCheckStdeas = stdeas;
[[maybe_unused]] constexpr StdTextOfChannel kCheckStdnead = stdnead;
[[maybe_unused]] constexpr StdIntegerOfChannelInteger kCheckStdsa = stdsa;
[[maybe_unused]] constexpr StdTextOfChannel kCheckStdnsa = stdnsa;
[[maybe_unused]] constexpr StdIntegerOfChannel kCheckStdrsa = stdrsa;
[[maybe_unused]] constexpr StdRealOfChannelReal kCheckStdsad = stdsad;
[[maybe_unused]] constexpr StdSingleOfChannelSingle kCheckStdsas = stdsas;
[[maybe_unused]] constexpr StdTextOfChannel kCheckStdnsad = stdnsad;
[[maybe_unused]] constexpr StdRealOfChannel kCheckStdrsad = stdrsad;
[[maybe_unused]] constexpr StdSingleOfChannel kCheckStdrsas = stdrsas;
[[maybe_unused]] constexpr StdIntegerOfChannel kCheckStdeb = stdeb;
[[maybe_unused]] constexpr StdTextOfChannel kCheckStdneb = stdneb;
[[maybe_unused]] constexpr StdIntegerOfChannelInteger kCheckStdsb = stdsb;
[[maybe_unused]] constexpr StdTextOfChannel kCheckStdnsb = stdnsb;
[[maybe_unused]] constexpr StdIntegerOfChannel kCheckStdrsb = stdrsb;
// Where TES2730_STDCALL is empty these checks cover parameters and results only; the convention
// itself is checked in a 32-bit Windows build.
[[maybe_unused]] constexpr StdText kCheckStdtitre = stdtitre;
[[maybe_unused]] constexpr StdText kCheckStddetail = stddetail;

}  // namespace channels
