"""Run after run on the same port: however run 1 ends, run 2 prints the
answer to its own request. The Linux build runs as a user without
privileges here, since root opens a port that a user is locked out of."""

import signal
import time
import unittest

from harness import CRLF, DriverTest

# The meter answers these in turn, so a stale reply shows as the other one.
DISPLAYS = ("--display", "1.234", "--display", "0.567")
LINES = (b"1234", b"567")
WAIT_FOR_REPLY, ENDS = "waits for the meter's late bytes", "ends by itself"

# (what run 1 meets, meter options, run 1's words, how run 1 ends)
CASES = [
    ("a reply after the deadline", ("--delay", "1100", "--faulty", "1"), ("ea", "0"),
     WAIT_FOR_REPLY),
    ("bytes beyond the reply", ("--extra", "FF", "--faulty", "1"), ("ea", "0"), WAIT_FOR_REPLY),
    ("an error stop, which leaves the port open", (), ("ea", "abc"), ENDS),
    ("SIGTERM during a reading", ("--silent", "--faulty", "1"), ("ea", "0"), signal.SIGTERM),
    ("SIGKILL during a reading", ("--silent", "--faulty", "1"), ("ea", "0"), signal.SIGKILL),
]


class RunAfterRun(DriverTest):
    unprivileged = True

    def run_1(self, meter, words, ending):
        if ending in (WAIT_FOR_REPLY, ENDS):
            self.driver.run(*words)
            if ending == WAIT_FOR_REPLY:
                meter.wait_for(1, "sent")
            return
        process = self.driver.start(*words)
        meter.wait_for(1, "request")
        process.send_signal(ending)
        process.communicate(timeout=10)
        self.assertEqual(process.returncode, -ending)

    def test_run_2_reads_its_own_reply(self):
        for what, options, words, ending in CASES:
            with self.subTest(run_1=what):
                meter = self.meter("--range", "1", *DISPLAYS, *options)
                self.run_1(meter, words, ending)
                before = meter.requests()
                result = self.driver.run("ea", "0")
                self.assertEqual(meter.requests(), before + 1)
                # Request n (from 1) is answered with LINES[(n - 1) % 2].
                self.assertAnswers(result, LINES[before % 2] + CRLF)
                # Its own reply at once, not a stale one nor the deadline.
                self.assertClosedQuickly(meter, k=before)
                meter.stop()


if __name__ == "__main__":
    unittest.main()
