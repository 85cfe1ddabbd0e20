"""tes2730-probe --watch on a terminal (tmux, as a person sees it): one
line kept up to date in place, with the latest reading, the run's minimum
and maximum and a trend, on a meter whose display changes; the terminal
left clean however the watch is stopped; and nothing changed when standard
output is a pipe or a file."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from harness import TARGET
from terminal import HANG, Terminal
from test_probe import ProbeTest

DISPLAYS = ("--range", "1", "--display", "1.000", "--display", "1.500", "--display", "1.200")
BLOCKS = set("▁▂▃▄▅▆▇█")
COLUMNS = 100
# The time of day: the date and the offset are the log's.
LINE = re.compile(r"^\d\d:\d\d:\d\d  ")

@unittest.skipUnless(shutil.which("tmux"), "needs tmux")
class LiveLine(ProbeTest):
    def setUp(self):
        super().setUp()
        self.scratch = tempfile.mkdtemp(prefix="tes2730-live-")
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def start(self, *args, locale="C.UTF-8", mode=("--watch",)):
        """The watch (or another mode) in a 100-column terminal of its own."""
        self.terminal = Terminal(tempfile.mkdtemp(dir=self.scratch), COLUMNS)
        self.addCleanup(self.terminal.end)
        self.terminal.run(self.probe.env(locale), self.probe.command(
            self.probe.exe, *mode, "--port", self.probe.names[1], *args))

    def screen(self):
        return self.terminal.screen()

    def wait_for_status(self):
        return self.terminal.wait_for_status()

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
                    self.terminal.tmux("send-keys", "C-c")
                else:
                    os.kill(self.terminal.program_pid(), getattr(signal, "SIG" + how))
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
                self.terminal.end()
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
        log = os.path.join(self.scratch, "releves.csv")
        self.start("--interval", "0", "--count", "3", "--lang", "fr", "--csv", log,
                   locale="C")
        screen, status = self.wait_for_status()
        self.assertEqual(status, 0, screen)
        [line] = [line for line in screen.splitlines() if LINE.match(line)]
        self.assertIn("25,0 degC, temperature, calibre 200 degC", line)
        # The summary after the line goes through the same rule.
        self.assertIn("3 lectures : 3 bonnes, 0 echouee", screen)
        self.assertIn("min 25,0 degC", screen)
        self.assertTrue(screen.isascii(), screen)
        # The log's bytes are its form's, whatever the terminal shows.
        with open(log, encoding="utf-8") as file:
            self.assertIn("°C", file.read())

    def test_a_console_without_utf8_gets_an_ascii_diagnosis(self):
        if TARGET == "windows":
            self.skipTest("a Windows console takes UTF-16")
        self.meter(1, "--range", "0x42", "--display", "-20.5")
        for lang, expected in (("fr", "affichage : -20,5 degC"), ("en", "display: -20.5 degC")):
            with self.subTest(lang=lang):
                self.start("--lang", lang, locale="C", mode=())
                screen, status = self.wait_for_status()
                self.assertEqual(status, 0, screen)
                self.assertIn(expected, screen)
                self.assertTrue(screen.isascii(), screen)
                self.terminal.end()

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
