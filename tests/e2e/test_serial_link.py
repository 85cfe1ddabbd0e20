"""The serial link seen from outside: what the meter sends, and when, on
the virtual meter's clock."""

import os
import unittest

from harness import CRLF, DEADLINE_MS, EARLY_MS, TARGET, WIRE_SLACK_MS, DriverTest, hold_port

# A reading of 1.234 on the 2 V DC range: ea 0 gives 1234.
REPLY = ("--range", "1", "--display", "1.234")


QUICK, AT_DEADLINE, WITHIN_BOUND = "quick", "at the deadline", "within the bound"

# (meter options, command word, line for channel 0, when the answer comes)
REPLIES = [
    # 5 bytes at once return without waiting for the deadline.
    (REPLY, "ea", b"1234", QUICK),
    # Zero bytes (code 0, bytes 1 and 5) count like any other: 56.7 mV.
    (("--reply", "00 00 A9 B9 00"), "ea", b"567", QUICK),
    # 7 bytes: the first 5 are taken.
    (REPLY + ("--extra", "FF FF"), "ea", b"1234", QUICK),
    (REPLY + ("--flood",), "ea", b"1234", QUICK),
    # 00 01 13: W = 0x13, count 1200, divisor 1: 1200 V on code 1.
    (REPLY + ("--cut", "3"), "ea", b"1200000", AT_DEADLINE),
    # 4 bytes decode as 5, at the deadline.
    (REPLY + ("--cut", "4"), "ea", b"1234", AT_DEADLINE),
    (REPLY + ("--gap", "300"), "ea", b"1234", AT_DEADLINE),
    # No decodable reply: no_reading.
    (REPLY + ("--silent",), "ea", b"777", AT_DEADLINE),
    (REPLY + ("--cut", "1"), "ea", b"777", AT_DEADLINE),
    (REPLY + ("--cut", "2"), "ea", b"777", AT_DEADLINE),
    (REPLY + ("--delay", "1300"), "ead", b"777", AT_DEADLINE),
    # The line hangs up mid-reply: no value, and no long wait (Wine waits
    # out the deadline on a hung-up terminal).
    (REPLY + ("--hangup-after", "2"), "ea", b"777", WITHIN_BOUND),
    (REPLY + ("--hangup-after", "0"), "ea", b"777", WITHIN_BOUND),
]


class SerialLink(DriverTest):
    def test_replies_of_every_length_and_timing(self):
        for options, command, line, when in REPLIES:
            with self.subTest(options=options, command=command):
                meter = self.meter(*options)
                result = self.driver.run(command, "0")
                self.assertAnswers(result, line + CRLF)
                self.assertEqual(meter.requests(), 1)
                # From the request to the close, on the meter's clock.
                if when == QUICK:
                    self.assertClosedQuickly(meter)
                elif when == AT_DEADLINE:
                    self.assertClosedAtDeadline(meter)
                else:
                    self.assertClosedWithin(meter, 0, DEADLINE_MS + WIRE_SLACK_MS)
                meter.stop()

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
        # The driver gives up on the lock at once, then waits out the
        # deadline with the port closed: from its last close on the meter's
        # clock to its end, without its start-up. The close came after the
        # meter's last look without it, and at latest when the meter saw it.
        self.assertEqual(meter.requests(), 0)
        closed = meter.settled("close")[-1]
        longest, shortest = result.ended_ms - closed.after, result.ended_ms - closed.ms
        self.assertTrue(DEADLINE_MS - EARLY_MS <= longest and shortest < DEADLINE_MS + WIRE_SLACK_MS,
                        "%.1f to %.1f ms: %r" % (shortest, longest, meter.lines))


if __name__ == "__main__":
    unittest.main()
