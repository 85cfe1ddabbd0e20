"""tes2730-probe --watch on a terminal (tmux, as a person sees it): one
line kept up to date in place, with the latest reading, the run's minimum
and maximum and a trend, on a meter whose display changes; the terminal
left clean however the watch is stopped; and nothing changed when standard
output is a pipe or a file."""

import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import ROOT, TARGET
from test_probe import ProbeTest

DISPLAYS = ("--range", "1", "--display", "1.000", "--display", "1.500", "--display", "1.200")
BLOCKS = set("▁▂▃▄▅▆▇█")
COLUMNS = 100
# A guard against a hang only, far above any slow machine.
HANG = 120 if TARGET == "windows" else 30
# The time of day: the date and the offset are the log's.
LINE = re.compile(r"^\d\d:\d\d:\d\d  ")


@unittest.skipUnless(shutil.which("tmux"), "needs tmux")
class LiveLine(ProbeTest):
    def setUp(self):
        super().setUp()
        self.scratch = tempfile.mkdtemp(prefix="tes2730-live-",
                                        dir=ROOT if TARGET == "windows" else None)
        self.addCleanup(shutil.rmtree, self.scratch, True)
        # A server of this test's own, so that nothing else's sessions move.
        self.tmux = ["tmux", "-L", "tes2730-live-%d" % os.getpid(), "-f", "/dev/null"]
        self.addCleanup(subprocess.run, self.tmux + ["kill-server"],
                        stderr=subprocess.DEVNULL)

    def start(self, *args, locale="C.UTF-8"):
        """The watch in a 100-column terminal: a shell writes its PID and
        becomes the watch; the shell around it says its status after."""
        self.pid_file = os.path.join(self.scratch, "pid")
        env = self.probe.env(locale)
        command = ["env", "-i"] + ["%s=%s" % item for item in env.items()] + \
            self.probe.command(self.probe.exe, "--watch", "--port", self.probe.names[1], *args)
        watch = "echo $$ > %s; exec %s" % (
            shlex.quote(self.pid_file), " ".join(shlex.quote(word) for word in command))
        # bash, which goes on after a Ctrl-C that its command took in hand.
        around = "bash -c %s; echo status=$?; sleep %d" % (shlex.quote(watch), HANG)
        subprocess.run(self.tmux + ["new-session", "-d", "-x", str(COLUMNS), "-y", "20",
                                    "bash -c %s" % shlex.quote(around)], check=True)

    def screen(self):
        return subprocess.run(self.tmux + ["capture-pane", "-p"], stdout=subprocess.PIPE,
                              check=True).stdout.decode("utf-8")

    def wait_for_status(self):
        deadline = time.monotonic() + HANG
        while time.monotonic() < deadline:
            screen = self.screen()
            found = re.search(r"^status=(\d+)$", screen, re.M)
            if found:
                return screen, int(found.group(1))
            time.sleep(0.05)
        self.fail("the watch did not end: %r" % self.screen())

    def watch_pid(self):
        with open(self.pid_file) as pid:
            return int(pid.read())

    def assert_one_live_line(self, screen, blocks):
        lines = [line for line in screen.splitlines() if LINE.match(line)]
        self.assertEqual(len(lines), 1, screen)
        [line] = lines
        self.assertLess(len(line), COLUMNS, line)
        self.assertIn("min 1.000 V  max 1.500 V", line)
        trend = line.split("  ")[1]
        if blocks:
            self.assertTrue(set(trend) <= BLOCKS, line)
            self.assertGreater(len(set(trend)), 1, line)  # the display changed
        else:
            self.assertTrue(set(trend) <= set("_.:-=+*#"), line)
        return line

    def test_the_line_is_kept_in_place_and_stopping_leaves_the_terminal_clean(self):
        # A Windows program under Wine sees no POSIX signal: its own are the
        # console's Ctrl-C and close.
        for how in ("C-c",) if TARGET == "windows" else ("C-c", "TERM", "HUP"):
            with self.subTest(stopped_by=how):
                meter = self.meter(1, *DISPLAYS)
                self.start("--interval", "0.2")
                # Readings enough for the three displays, on the meter's record.
                meter.wait_for(8, "request", timeout=HANG)
                self.assert_one_live_line(self.screen(), blocks=True)
                if how == "C-c":
                    subprocess.run(self.tmux + ["send-keys", "C-c"], check=True)
                else:
                    os.kill(self.watch_pid(), getattr(signal, "SIG" + how))
                screen, status = self.wait_for_status()
                self.assertEqual(status, 0, screen)
                lines = screen.rstrip("\n").splitlines()
                at = [k for k, line in enumerate(lines) if LINE.match(line)]
                self.assertEqual(len(at), 1, screen)
                # The line ended, then the summary on lines of its own, then
                # the shell's next line.
                self.assertTrue(lines[at[0] + 1].startswith(tuple("0123456789")), screen)
                self.assertIn("readings:", lines[at[0] + 1])
                self.assertNotIn("readings:", lines[at[0]])
                self.assertEqual(lines[-1], "status=0", screen)
                subprocess.run(self.tmux + ["kill-server"], stderr=subprocess.DEVNULL)
                meter.stop()

    def test_a_console_without_utf8_gets_plain_characters(self):
        if TARGET == "windows":
            self.skipTest("a Windows console takes UTF-16: blocks always")
        meter = self.meter(1, *DISPLAYS)
        self.start("--interval", "0", "--count", "8", locale="C")
        screen, status = self.wait_for_status()
        self.assertEqual(status, 0, screen)
        self.assert_one_live_line(screen, blocks=False)
        self.assertGreaterEqual(len(meter.events("request")), 8)

    def test_a_console_without_utf8_gets_ascii_words_too(self):
        if TARGET == "windows":
            self.skipTest("a Windows console takes UTF-16")
        self.meter(1, "--range", "0x42", "--display", "25.0")
        self.start("--interval", "0", "--count", "3", "--lang", "fr", locale="C")
        screen, status = self.wait_for_status()
        self.assertEqual(status, 0, screen)
        [line] = [line for line in screen.splitlines() if LINE.match(line)]
        self.assertIn("25,0 degC, temperature, calibre 200 degC", line)
        self.assertTrue(line.isascii(), line)

    def test_a_pipe_and_a_file_get_one_line_per_reading_as_before(self):
        for where in ("pipe", "file"):
            with self.subTest(where=where):
                meter = self.meter(1, *DISPLAYS)
                args = ("--watch", "--port", self.probe.names[1], "--interval", "0",
                        "--count", "4")
                if where == "pipe":
                    out = self.probe.run(*args).stdout
                else:
                    path = os.path.join(self.scratch, "out")
                    with open(path, "wb") as file:
                        subprocess.run(self.probe.command(self.probe.exe, *args), stdout=file,
                                       stderr=subprocess.PIPE, env=self.probe.env(),
                                       timeout=HANG, check=True)
                    with open(path, "rb") as file:
                        out = file.read()
                meter.stop()
                lines = out.split(b"\n")
                self.assertEqual(lines[-1], b"", out)
                self.assertEqual(len(lines), 5, out)
                for line in lines[:-1]:
                    self.assertRegex(
                        line, rb"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d  the meter "
                              rb"answers: 1\.[025]00 V, DC voltage, 2 V range$")
                self.assertNotIn(b"\r", out)
                self.assertNotIn(b"min", out)


if __name__ == "__main__":
    unittest.main()
