// The calling convention of the call-layer entry points: stdcall on 32-bit
// Windows (the callee removes its parameters), the one convention elsewhere.
#ifndef CHANNELS_CALL_CONVENTION_H_
#define CHANNELS_CALL_CONVENTION_H_

#if defined(_WIN32) && defined(__i386__)
#define TES2730_STDCALL __attribute__((stdcall))
#else
#define TES2730_STDCALL
#endif

#endif  // CHANNELS_CALL_CONVENTION_H_
