// The meter's range codes: the second byte of its reply names the function
// and the range, and with it the unit of the decoded display value.
#ifndef METER_RANGE_CODES_H_
#define METER_RANGE_CODES_H_

#include <cstdint>

namespace meter {

using RangeCode = uint8_t;

// DC voltage: 200 mV (value in mV), 2 V, 20 V, 200 V, 1000 V (in V).
constexpr RangeCode kDcVolts200m = 0x00;
constexpr RangeCode kDcVolts2 = 0x01;
constexpr RangeCode kDcVolts20 = 0x02;
constexpr RangeCode kDcVolts200 = 0x03;
constexpr RangeCode kDcVolts1000 = 0x04;
// Frequency, kHz range: the decoder gives the kHz number times 1000 (Hz).
constexpr RangeCode kFrequency = 0x05;
// Diode test: the displayed number.
constexpr RangeCode kDiode = 0x06;
// Resistance: 200 ohm (ohm); kilohm range, 20 k, 200 k (kohm); 2 M, 20 M
// (Mohm).
constexpr RangeCode kOhms200 = 0x08;
constexpr RangeCode kOhmsKilo = 0x09;
constexpr RangeCode kOhms20k = 0x0A;
constexpr RangeCode kOhms200k = 0x0C;
constexpr RangeCode kOhms2M = 0x10;
constexpr RangeCode kOhms20M = 0x11;
// Capacitance: 20 uF, 2 uF (uF); 200 nF (nF); 2000 pF (pF).
constexpr RangeCode kFarads20u = 0x12;
constexpr RangeCode kFarads2u = 0x14;
constexpr RangeCode kFarads200n = 0x18;
constexpr RangeCode kFarads2000p = 0x20;
// DC current: 20 A (A); 200 mA, 20 mA, 2 mA (mA); 200 uA (uA).
constexpr RangeCode kDcAmps20 = 0x21;
constexpr RangeCode kDcAmps200m = 0x22;
constexpr RangeCode kDcAmps20m = 0x24;
constexpr RangeCode kDcAmps2m = 0x28;
constexpr RangeCode kDcAmps200u = 0x30;
// Temperature: 200 and 2000 degF, 200 and 2000 degC.
constexpr RangeCode kFahrenheit200 = 0x40;
constexpr RangeCode kFahrenheit2000 = 0x41;
constexpr RangeCode kCelsius200 = 0x42;
// Not a meter range; the real channel 0 serves it like the temperatures.
constexpr RangeCode kTemperature67 = 0x43;
constexpr RangeCode kCelsius2000 = 0x44;
// AC voltage: the DC codes plus 0x80, 750 V at the top.
constexpr RangeCode kAcVolts200m = 0x80;
constexpr RangeCode kAcVolts2 = 0x81;
constexpr RangeCode kAcVolts20 = 0x82;
constexpr RangeCode kAcVolts200 = 0x83;
constexpr RangeCode kAcVolts750 = 0x84;
// AC current: the DC codes plus 0x80.
constexpr RangeCode kAcAmps20 = 0xA1;
constexpr RangeCode kAcAmps200m = 0xA2;
constexpr RangeCode kAcAmps20m = 0xA4;
constexpr RangeCode kAcAmps2m = 0xA8;
constexpr RangeCode kAcAmps200u = 0xB0;
// Hold: the displayed number; no channel serves it.
constexpr RangeCode kHold = 0xFF;

}  // namespace meter

#endif  // METER_RANGE_CODES_H_
