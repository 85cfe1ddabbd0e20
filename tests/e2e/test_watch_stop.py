"""tes2730-probe --watch stopped as a person or a system stops it: Ctrl-C
on its terminal (tmux), SIGTERM and SIGHUP. Judged by the virtual meter's
record: no request after the stop, and the port closed within half a
second of it, whatever wait the watch was in (the reply's deadline, the
listening past it, the wait for a quiet line, the pause between readings);
and by the log: whole rows only, as many as the summary counts, none for a
reading the stop cut short. A diagnosis, which has nothing half-written,
ends at once as well."""

import csv
import io
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import ROOT, TARGET, clock_ms
from terminal import HANG, Terminal
from test_probe import ProbeTest

# The longest a wait may go on after the stop, on the meter's clock.
STOP_MS = 500
GOOD = ("--range", "1", "--display", "1.234")

# How the stop comes, where the watch is then, and what it leaves:
# (stopped by, meter options, watch options, the event in the record the
# stop follows, how long after it, how long after the last request the wait
# ends, rows logged, exit status). On a silent meter the listening ends
# 4 s after the request (the deadline, then 3 s past it), and the next
# reading asks again once the line has been quiet for 4 s; a late reply's
# request is asked again so too. A Windows program under Wine sees no
# POSIX signal: its own are the console's Ctrl-C and close.
CASES = (
    # The reply's deadline.
    ("C-c", ("--silent",), ("--interval", "1"), "request", 500, 4000, 0, 0),
    # The listening past it.
    ("TERM", ("--silent",), ("--interval", "1"), "request", 2500, 4000, 0, 0),
    # The wait for a quiet line, before the request is asked again.
    ("C-c", ("--delay", "1500") + GOOD, ("--interval", "1"), "sent", 500, 5500, 0, 0),
    # The same in the reading after a silent one, which left its request
    # unanswered: the first one's row is whole in the log.
    ("HUP", ("--silent",), ("--interval", "1"), "request", 6000, 9000, 1, 3),
    # The pause between readings, after a whole one.
    ("TERM", GOOD, ("--interval", "5"), "sent", 1000, 5000, 1, 0),
)
SUMMARY = re.compile(r"^(\d+) readings?:", re.M)


def start_watch(terminal, probe, *args):
    """The watch in a terminal of its own, as a person starts it."""
    terminal.run(probe.env(), probe.command(probe.exe, "--watch", "--port", probe.names[1],
                                            *args))


def stop_watch(terminal, how):
    """Stops the watch; returns when, on the meter's clock, just before."""
    at = clock_ms()
    if how == "C-c":
        terminal.tmux("send-keys", "C-c")
    else:
        os.kill(terminal.program_pid(), getattr(signal, "SIG" + how))
    return at


@unittest.skipUnless(shutil.which("tmux"), "needs tmux")
class WatchStop(ProbeTest):
    def setUp(self):
        super().setUp()
        self.scratch = tempfile.mkdtemp(prefix="tes2730-stop-",
                                        dir=ROOT if TARGET == "windows" else None)
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def terminal(self):
        """A terminal of the subtest's own, ended and waited for after it."""
        terminal = Terminal(tempfile.mkdtemp(dir=self.scratch), 200)
        self.addCleanup(terminal.end)
        return terminal

    def test_a_stop_ends_every_wait_at_once_and_sends_no_request(self):
        for how, meter_options, watch_options, event, after_ms, due_ms, rows, status in CASES:
            if TARGET == "windows" and how != "C-c":
                continue
            with self.subTest(stopped_by=how, meter=meter_options, wait=(event, after_ms)):
                meter = self.meter(1, *meter_options)
                terminal = self.terminal()
                log = os.path.join(self.scratch, "readings.csv")
                if os.path.exists(log):
                    os.unlink(log)
                start_watch(terminal, self.probe, *watch_options, "--csv", log)
                meter.wait_for(1, event, timeout=HANG)
                waited_from = meter.times(event)[0]
                time.sleep(max(0.0, (waited_from + after_ms - clock_ms()) / 1000))
                stopped_at = stop_watch(terminal, how)
                screen, ended = terminal.wait_for_status()
                terminal.end()
                record = meter.settle()
                requests = [e.ms for e in record if e.kind == "request"]
                before = [ms for ms in requests if ms <= stopped_at]
                # The stop came in the wait that the case means.
                self.assertLess(stopped_at - before[-1], due_ms, record)
                self.assertEqual(requests, before, record)
                closes = [e for e in record if e.kind == "close"]
                self.assertTrue(closes, record)
                # The port closed before the stop (the pause), or at once.
                self.assertLess(closes[-1].after - stopped_at, STOP_MS,
                                "the port closed %.0f ms after the stop: %r"
                                % (closes[-1].after - stopped_at, record))
                self.assertEqual(ended, status, screen)
                with open(log, "rb") as file:
                    content = file.read()
                lines = content.split(b"\r\n")
                self.assertEqual(lines[-1], b"", content)
                table = list(csv.reader(io.StringIO(content.decode("utf-8"), newline="")))
                self.assertTrue(all(len(row) == 8 for row in table), content)
                self.assertEqual(len(table) - 1, rows, content)
                self.assertTrue(all(row[7] == ("no_reply" if status else "ok")
                                    for row in table[1:]), content)
                # No summary for no reading.
                counted = SUMMARY.search(screen)
                self.assertEqual(int(counted.group(1)) if counted else 0, rows, screen)
                meter.stop()

    def test_a_watch_stopped_mid_run_logs_only_whole_rows_that_it_counts(self):
        # Readings one after the other: the stop comes somewhere in one.
        for how in ("C-c",) if TARGET == "windows" else ("C-c", "TERM", "HUP"):
            with self.subTest(stopped_by=how):
                meter = self.meter(1, *GOOD)
                terminal = self.terminal()
                log = os.path.join(self.scratch, "readings.csv")
                if os.path.exists(log):
                    os.unlink(log)
                start_watch(terminal, self.probe, "--interval", "0", "--csv", log)
                meter.wait_for(6, "request", timeout=HANG)
                stop_watch(terminal, how)
                screen, status = terminal.wait_for_status()
                terminal.end()
                self.assertEqual(status, 0, screen)
                with open(log, "rb") as file:
                    content = file.read()
                self.assertTrue(content.endswith(b"\r\n"), content)
                table = list(csv.reader(io.StringIO(content.decode("utf-8"), newline="")))
                self.assertTrue(all(len(row) == 8 and row[7] == "ok" for row in table[1:]),
                                content)
                counted = SUMMARY.search(screen)
                self.assertTrue(counted, screen)
                self.assertEqual(int(counted.group(1)), len(table) - 1, (screen, content))
                # Each reading logged had its reply: none is a cut one's.
                self.assertGreaterEqual(len(meter.settled("sent")), len(table) - 1)
                meter.stop()



class DiagnosisStop(ProbeTest):
    def test_ctrl_c_ends_a_diagnosis_at_once(self):
        # Under Wine, SIGINT reaches the program as the console's Ctrl-C.
        for args in ((), ("--brief",)):
            with self.subTest(args=args):
                meter = self.meter(1, "--silent")
                process = subprocess.Popen(
                    self.probe.command(self.probe.exe, "--port", self.probe.names[1], *args),
                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=self.probe.env())
                self.addCleanup(lambda: process.poll() is None and process.kill())
                # In the listening past the deadline, seconds before its end.
                meter.wait_for(1, "request", timeout=HANG)
                time.sleep(max(0.0, (meter.times("request")[0] + 1500 - clock_ms()) / 1000))
                stopped_at = clock_ms()
                process.send_signal(signal.SIGINT)
                process.communicate(timeout=HANG)
                record = meter.settle()
                self.assertEqual([e for e in record if e.kind == "request" and e.ms > stopped_at],
                                 [], record)
                closes = [e for e in record if e.kind == "close"]
                self.assertTrue(closes, record)
                self.assertLess(closes[-1].after - stopped_at, STOP_MS, record)
                # Wine's own status for a process its Ctrl-C ended is its
                # choice (0 today): Windows gives STATUS_CONTROL_C_EXIT.
                if TARGET == "linux":
                    self.assertEqual(process.returncode, -signal.SIGINT)
                meter.stop()


if __name__ == "__main__":
    unittest.main()
