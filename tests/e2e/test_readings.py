"""Readings end to end: reply bytes in, the channel's line out."""

import unittest

from harness import CRLF, DriverTest, real_line


def display(code, value):
    return ("--range", str(code), "--display", value)


# (meter options, command, channel, expected line, requests the meter sees)
READINGS = [
    # DC voltage: 2 V range, 200 mV range, 200 V range.
    (display(1, "1.234"), "ea", "0", "1234", 1),
    (display(1, "1.234"), "ea", "1", "34002", 1),
    (display(1, "-1.234"), "ea", "0", "-1234", 1),
    (display(1, "-0.500"), "ea", "1", "32268", 1),
    (display(1, "1.234"), "ead", "0", "1234", 1),
    (display(0, "56.7"), "ea", "0", "567", 1),
    (display(0, "56.7"), "ead", "0", "567", 1),
    (display(3, "12.5"), "ea", "0", "12", 1),
    (display(3, "13.5"), "ea", "0", "14", 1),
    (display(3, "-12.5"), "ea", "0", "-12", 1),
    (display(3, "123.4"), "ead", "1", "1234", 1),
    # AC voltage.
    (display(0x81, "1.500"), "ea", "0", "1500", 1),
    (display(0x83, "123.4"), "ead", "2", "123400", 1),
    # Current: 10 times the double nearest 1.05 rounds up at extended precision.
    (display(0x21, "1.05"), "ea", "4", "11", 1),
    (display(0x21, "1.05"), "ead", "0", real_line(1.05), 1),
    (display(0xA4, "12.34"), "ea", "1", "12340", 1),
    # Resistance and capacitance.
    (display(0x0C, "150.0"), "ead", "1", "15", 1),
    (display(0x0C, "150.0"), "ea", "1", "15000", 1),
    (display(0x18, "123.4"), "ea", "2", "123400", 1),
    (display(0x20, "1999"), "ea", "1", "1999", 1),
    # Frequency: the kHz display times 1000, sign bit ignored.
    (display(5, "12.34"), "ea", "0", "12340000", 1),
    (display(5, "-12.34"), "ea", "1", "12340", 1),
    (display(5, "1.500"), "ead", "1", "1.5", 1),
    # Diode.
    (display(6, "0.567"), "ea", "0", "567", 1),
    (display(6, "0.567"), "ead", "0", real_line(0.567), 1),
    # Temperature, with the Kelvin offset at extended precision.
    (display(0x42, "25.0"), "ea", "4", "298", 1),
    (display(0x44, "-273"), "ea", "2", "0", 1),
    (display(0x42, "20.0"), "ead", "3", "35700", 1),
    (display(0x42, "20.5"), "ead", "3", "35704", 1),
    (display(0x42, "199.9"), "ead", "3", "37499", 1),
    (display(0x42, "19.9"), "ead", "2", "293.050000000000011", 1),
    (display(0x44, "19.9"), "ead", "1", "293.050000000000011", 1),
    (display(0x42, "20.0"), "ead", "2", "293.149999999999977", 1),
    (display(0x43, "-12.5"), "ead", "0", "-12.5", 1),
    (display(0x43, "-12.5"), "ea", "0", "777", 1),
    # Hold and a code without an entry: a full exchange, no value.
    (display(0xFF, "1.234"), "ea", "0", "777", 1),
    (display(0xFF, "1.234"), "ead", "0", "777", 1),
    (display(7, "1.234"), "ea", "0", "777", 1),
    # Served channels without a value for the code, after an exchange.
    (display(1, "1.234"), "ea", "2", "777", 1),
    (display(1, "1.234"), "ead", "3", "777", 1),
    # Channels outside the range, and the default channel 11: no traffic.
    (display(1, "1.234"), "ea", "5", "777", 0),
    (display(1, "1.234"), "ea", "-1", "777", 0),
    (display(1, "1.234"), "ead", "4", "777", 0),
    (display(1, "1.234"), "ea", None, "777", 0),
    (display(1, "1.234"), "ead", None, "777", 0),
    # Rounded channel numbers.
    (display(3, "12.5"), "ea", "2.5", "125", 1),
    (display(3, "12.5"), "ea", "3.5", "777", 1),
    (display(3, "12.5"), "ea", "-0.5", "12", 1),
    (display(3, "12.5"), "ea", "4294967297", "32780", 1),
    # Every digit counts: this word reads as exactly 3.5, so channel 4.
    (display(0x42, "20.0"), "ea", "3.49999999999999977796", "293", 1),
    # Short replies carry no measurement.
    (display(1, "1.234") + ("--cut", "2"), "ea", "0", "777", 1),
    (display(1, "1.234") + ("--cut", "1"), "ea", "0", "777", 1),
    (display(1, "1.234") + ("--cut", "2"), "ead", "0", "777", 1),
    (display(1, "1.234") + ("--silent",), "ead", "0", "777", 1),
    (display(1, "1.234") + ("--cut", "4"), "ea", "0", "1234", 1),
    # Name operations take no reading: the labels of code 0.
    (display(0x42, "20.0"), "nea", "0", "mV*10 =", 0),
    (display(0x42, "20.0"), "nea", "1", "mV*10 +32768 =", 0),
    (display(0x42, "20.0"), "nea", "2", "", 0),
    (display(0x42, "20.0"), "nead", "0", "mV*10 =", 0),
    (display(0x42, "20.0"), "nead", "1", "", 0),
]


class Readings(DriverTest):
    def test_every_row(self):
        for options, command, channel, line, requests in READINGS:
            words = (command,) if channel is None else (command, channel)
            with self.subTest(options=options, words=words):
                meter = self.meter(*options)
                result = self.driver.run(*words)
                self.assertAnswers(result, line.encode("latin-1") + CRLF)
                self.assertEqual(meter.requests(), requests)
                meter.stop()

    def test_comma_locale_reads_and_writes_with_a_comma(self):
        self.meter(*display(0x42, "19.9"))
        self.assertAnswers(self.driver.run("ead", "2,4", locale="fr_FR.UTF-8"),
                           b"293,050000000000011" + CRLF)
        self.assertAnswers(self.driver.run("ead", "1", locale="fr_FR.UTF-8"),
                           b"199" + CRLF)

    def test_comma_locale_reads_every_digit(self):
        self.meter(*display(0x42, "20.0"))
        self.assertAnswers(self.driver.run("ea", "3,49999999999999977796",
                                           locale="fr_FR.UTF-8"), b"293" + CRLF)


if __name__ == "__main__":
    unittest.main()
