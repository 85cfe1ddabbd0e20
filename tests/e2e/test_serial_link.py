"""The serial link seen from outside: what the meter sends, and when."""

import os
import unittest

from harness import CRLF, TARGET, DriverTest, hold_port

# A reading of 1.234 on the 2 V DC range: ea 0 gives 1234.
REPLY = ("--range", "1", "--display", "1.234")
DEADLINE = 1.0
# Start-up costs more under Wine; the deadline itself is the same.
SLACK = 0.25 if TARGET == "linux" else 0.6


class SerialLink(DriverTest):
    def assertQuick(self, result):
        self.assertLess(result.seconds, SLACK, result)

    def assertAtDeadline(self, result):
        self.assertGreaterEqual(result.seconds, DEADLINE, result)
        self.assertLess(result.seconds, DEADLINE + SLACK, result)

    def test_five_bytes_at_once_return_without_waiting(self):
        meter = self.meter(*REPLY)
        result = self.driver.run("ea", "0")
        self.assertAnswers(result, b"1234" + CRLF)
        self.assertQuick(result)
        self.assertEqual(meter.requests(), 1)

    def test_zero_bytes_count_like_any_other(self):
        # Code 0 (200 mV DC) and zero bytes 1 and 5: 56.7 mV.
        self.meter("--reply", "00 00 A9 B9 00")
        result = self.driver.run("ea", "0")
        self.assertAnswers(result, b"567" + CRLF)
        self.assertQuick(result)

    def test_seven_bytes_give_the_first_five(self):
        self.meter(*REPLY, "--extra", "FF FF")
        result = self.driver.run("ea", "0")
        self.assertAnswers(result, b"1234" + CRLF)
        self.assertQuick(result)

    def test_three_bytes_come_back_at_the_deadline(self):
        # 00 01 13: W = 0x13, count 1200, divisor 1: 1200 V on code 1.
        self.meter(*REPLY, "--cut", "3")
        result = self.driver.run("ea", "0")
        self.assertAnswers(result, b"1200000" + CRLF)
        self.assertAtDeadline(result)

    def test_bytes_300_ms_apart_give_four_at_the_deadline(self):
        self.meter(*REPLY, "--gap", "300")
        result = self.driver.run("ea", "0")
        self.assertAnswers(result, b"1234" + CRLF)  # 4 bytes decode as 5
        self.assertAtDeadline(result)

    def test_a_silent_meter_answers_no_reading_at_the_deadline(self):
        meter = self.meter(*REPLY, "--silent")
        result = self.driver.run("ea", "0")
        self.assertAnswers(result, b"777" + CRLF)
        self.assertAtDeadline(result)
        self.assertEqual(meter.requests(), 1)

    def test_a_reply_after_the_deadline_is_too_late(self):
        self.meter(*REPLY, "--delay", "1300")
        result = self.driver.run("ead", "0")
        self.assertAnswers(result, b"777" + CRLF)
        self.assertAtDeadline(result)

    def test_the_port_closes_and_reopens_run_after_run(self):
        meter = self.meter(*REPLY)
        for _ in range(3):
            self.assertAnswers(self.driver.run("ea", "1"), b"34002" + CRLF)
        self.assertEqual(meter.requests(), 3)

    def test_a_missing_device_is_no_error(self):
        if os.path.lexists(self.driver.link):
            os.unlink(self.driver.link)
        for words, answer in [(("ea", "0"), b"777"), (("ead", "1"), b"777"),
                              (("titre",), b"TES2730 en Com1:")]:
            with self.subTest(words=words):
                result = self.driver.run(*words)
                self.assertAnswers(result, answer + CRLF)
                self.assertEqual(result.status, 0)

    @unittest.skipUnless(TARGET == "linux", "Wine does not enforce the exclusive open")
    def test_a_port_held_by_another_program_does_not_open(self):
        meter = self.meter(*REPLY)
        holder = hold_port(self.driver.link)
        self.addCleanup(os.close, holder)
        result = self.driver.run("ea", "0")
        self.assertAnswers(result, b"777" + CRLF)
        self.assertAtDeadline(result)
        self.assertEqual(meter.requests(), 0)


if __name__ == "__main__":
    unittest.main()
