// The call-layer entry points: every operation once more, with fixed
// parameter and result types and the stdcall convention. Three give their
// real result in single precision and one takes its value in single.
#ifndef CHANNELS_CALL_LAYER_H_
#define CHANNELS_CALL_LAYER_H_

#include <cstdint>

#include "channels/call_convention.h"

namespace channels {

// The entry point types; the definitions are checked against them.
using StdIntegerOfChannel = int32_t(TES2730_STDCALL*)(int32_t);
using StdTextOfChannel = const char*(TES2730_STDCALL*)(int32_t);
using StdRealOfChannel = double(TES2730_STDCALL*)(int32_t);
using StdSingleOfChannel = float(TES2730_STDCALL*)(int32_t);
using StdIntegerOfChannelInteger = int32_t(TES2730_STDCALL*)(int32_t, int32_t);
using StdRealOfChannelReal = double(TES2730_STDCALL*)(int32_t, double);
using StdSingleOfChannelSingle = float(TES2730_STDCALL*)(int32_t, float);
using StdText = const char*(TES2730_STDCALL*)();

int32_t TES2730_STDCALL stdea(int32_t channel);
const char* TES2730_STDCALL stdnea(int32_t channel);
double TES2730_STDCALL stdead(int32_t channel);
float TES2730_STDCALL stdeas(int32_t channel);
const char* TES2730_STDCALL stdnead(int32_t channel);
int32_t TES2730_STDCALL stdsa(int32_t channel, int32_t value);
const char* TES2730_STDCALL stdnsa(int32_t channel);
int32_t TES2730_STDCALL stdrsa(int32_t channel);
double TES2730_STDCALL stdsad(int32_t channel, double value);
float TES2730_STDCALL stdsas(int32_t channel, float value);
const char* TES2730_STDCALL stdnsad(int32_t channel);
double TES2730_STDCALL stdrsad(int32_t channel);
float TES2730_STDCALL stdrsas(int32_t channel);
int32_t TES2730_STDCALL stdeb(int32_t channel);
const char* TES2730_STDCALL stdneb(int32_t channel);
int32_t TES2730_STDCALL stdsb(int32_t channel, int32_t value);
const char* TES2730_STDCALL stdnsb(int32_t channel);
int32_t TES2730_STDCALL stdrsb(int32_t channel);
const char* TES2730_STDCALL stdtitre();
const char* TES2730_STDCALL stddetail();

}  // namespace channels

#endif  // CHANNELS_CALL_LAYER_H_
