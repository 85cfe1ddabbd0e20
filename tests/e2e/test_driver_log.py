"""The driver's record of the host's readings (TES2730_LOG): one whole row
per run that talks to the meter, in the watch's log form, which the probe's
--plot and the virtual meter's --replay read; the driver's answer the same,
byte for byte, with and without it, and whatever becomes of the log."""

import csv
import io
import os
import shutil
import subprocess
import unittest
from datetime import datetime

from harness import AS_USER, CRLF, TARGET
from test_probe import GOOD
from test_watch_log import HEADER, ROW, LogTest

KEYWORDS = {"ok", "no_reply", "short", "not_plausible", "hold", "open_failed"}
HOLD = ("--range", "0xFF", "--display", "0")
NO_RANGE = ("--range", "0x7E", "--display", "1.234")  # a code of no range
SHORT = GOOD + ("--cut", "2")

# Each meter's runs: (words, answer, status logged), None for a run that
# does not talk to the meter (a name, a title, a channel no one serves),
# which adds no row.
AFTERNOON = (
    (GOOD, (("ea 0", b"1234", "ok"), ("ead 0", b"1234", "ok"),
            ("stdeas 0", b"1234", "ok"), ("stdea 1", b"34002", "ok"),
            ("stdead 0", b"1234", "ok"), ("nea 0", b"mV*10 =", None),
            ("titre", b"TES2730 en Com1:", None), ("ea 9", b"777", None),
            ("ead 4", b"777", None))),
    (("--silent",), (("ea 0", b"777", "no_reply"),)),
    (SHORT, (("ead 0", b"777", "short"),)),
    (HOLD, (("ea 0", b"777", "hold"),)),
    (NO_RANGE, (("ea 0", b"777", "not_plausible"),)),
    (None, (("ea 0", b"777", "open_failed"),)),  # no meter on the port
)


def contents(path):
    with open(path, "rb") as file:
        return file.read()


class DriverLog(LogTest):
    def driver(self, words, log=None, env=None, **popen):
        extra = dict(env or {})
        if log is not None:
            extra["TES2730_LOG"] = self.name_of(log)
        return subprocess.run(self.probe.command(self.probe.driver_exe, *words.split()),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
                              env=self.probe.env(extra=extra), **popen)

    def records(self, path):
        data = contents(path)
        self.assertTrue(data.startswith(HEADER), data[:80])
        self.assertTrue(data.endswith(b"\r\n"), data[-80:])
        rows = list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))[1:]
        for row in rows:
            self.assertEqual(len(row), 8, row)
            datetime.fromisoformat(row[0])
            self.assertIn(row[7], KEYWORDS, row)
        self.assertEqual(data.count(b"time,port"), 1, data)
        return rows

    def afternoon(self, log):
        """Runs the afternoon's runs with the log set; the statuses logged."""
        statuses = []
        for options, runs in AFTERNOON:
            meter = self.meter(1, *options) if options else None
            for words, answer, status in runs:
                done = self.driver(words, log)
                self.assertEqual((done.stdout, done.returncode), (answer + CRLF, 0),
                                 (words, done))
                self.assertEqual(done.stderr, b"", (words, done))
                if status:
                    statuses.append(status)
            if meter:
                meter.stop()
        return statuses

    def test_each_run_that_reads_gives_one_whole_row_that_plot_and_replay_read(self):
        log = os.path.join(self.scratch, "host.csv")
        statuses = self.afternoon(log)
        rows = self.records(log)
        self.assertEqual([row[7] for row in rows], statuses)
        device = self.probe.links[1] if TARGET == "linux" else "com1:"
        self.assertEqual({row[1] for row in rows}, {device})
        self.assertEqual(rows[0][2:], ["00 01 13 CB 00", "1", "DC voltage, 2 V range",
                                       "1.234", "V", "ok"])
        self.assertEqual(rows[-1][2:], ["", "", "", "", "", "open_failed"])

        svg = os.path.join(self.scratch, "host.svg")
        done = self.probe.run("--plot", self.name_of(log), "-o", self.name_of(svg))
        self.assertEqual(done.returncode, 0, done)
        with open(svg, encoding="utf-8") as file:
            figure = file.read()
        self.assertIn("%d readings:" % statuses.count("ok"), figure)
        self.assertNotIn("skipped", figure)
        for status in set(statuses) - {"ok"}:
            self.assertIn(">%s<" % status, figure)

        # Played back: the same rows but the port that did not open, which
        # took no reply.
        meter = self.meter(1, "--replay", log)
        replayed = os.path.join(self.scratch, "replayed.csv")
        for row in rows[:-1]:
            self.driver("ea 0", replayed)
        meter.stop()
        self.assertEqual([row[2:7] + [row[7]] for row in self.records(replayed)],
                         [row[2:] for row in rows[:-1]])

    def test_the_answer_is_the_same_byte_for_byte_with_and_without_the_log(self):
        log = os.path.join(self.scratch, "same.csv")
        for options, runs in AFTERNOON:
            meter = self.meter(1, *options) if options else None
            for words, _, status in runs:
                with self.subTest(words=words, options=options):
                    without = self.driver(words)
                    with_log = self.driver(words, log)
                    self.assertEqual((with_log.stdout, with_log.returncode),
                                     (without.stdout, without.returncode))
            if meter:
                meter.stop()
        # The deadline the same: a silent meter's port closes a second
        # after the request, the row written after that.
        meter = self.meter(1, "--silent")
        self.driver("ea 0", log)
        self.assertClosedAtDeadline(meter)
        # A run that stops on a number it cannot read talks to no meter.
        before = len(self.records(log))
        for words in ("ea abc", "ea 1e19"):
            without, with_log = self.driver(words), self.driver(words, log)
            self.assertEqual((with_log.stdout, with_log.returncode),
                             (without.stdout, without.returncode))
            self.assertEqual(with_log.returncode, 1)
        self.assertEqual(len(self.records(log)), before)

    def test_a_log_that_cannot_be_written_changes_no_answer(self):
        self.meter(1, *GOOD)
        notes = os.path.join(self.scratch, "notes.txt")
        with open(notes, "wb") as file:
            file.write(b"Bonjour,\r\nles mesures de mardi\r\n")
        read_only = os.path.join(self.scratch, "read-only.csv")
        with open(read_only, "wb") as file:
            file.write(HEADER)
        os.chmod(read_only, 0o444)
        os.chmod(self.scratch, 0o755)
        # The system's name for its refusal, which a reader can look up.
        missing = {"linux": "ENOENT", "windows": "ERROR_PATH_NOT_FOUND"}.get(TARGET, "")
        cases = [(os.path.join(self.scratch, "no folder", "log.csv"), (), missing),
                 (self.scratch, (), ""),  # a folder
                 ("/dev/full", (), ""),
                 (notes, (), "")]  # another program's file: left as it is
        # A read-only file refuses only a user who is not root, to whom
        # the meter's terminal is refused too: the answer is then 777,
        # with or without the log. Wine runs as the prefix's owner: when
        # that is root, the file is made immutable, which refuses root too.
        if TARGET == "linux":
            cases.append((read_only, AS_USER, "EACCES"))
        elif os.geteuid() != 0:
            cases.append((read_only, (), ""))
        elif subprocess.run(["chattr", "+i", read_only], stderr=subprocess.DEVNULL).returncode == 0:
            self.addCleanup(subprocess.run, ["chattr", "-i", read_only])
            cases.append((read_only, (), ""))
        for path, prefix, name in cases:
            with self.subTest(path=path):
                before = contents(path) if os.path.isfile(path) else None
                command = [*prefix, *self.probe.command(self.probe.driver_exe, "ead", "0")]
                expected = subprocess.run(command, stdout=subprocess.PIPE, timeout=60,
                                          env=self.probe.env())
                self.assertEqual(expected.stdout, b"777" + CRLF if prefix else b"1234" + CRLF)
                done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      timeout=60, env=self.probe.env(
                                          extra={"TES2730_LOG": self.name_of(path)}))
                self.assertEqual((done.stdout, done.returncode),
                                 (expected.stdout, expected.returncode), done)
                message = done.stderr.decode("utf-8")
                self.assertEqual(message.count("\n"), 1, message)
                self.assertIn("this reading is not in the log", message)
                self.assertIn(name, message)
                if before is not None:
                    self.assertEqual(contents(path), before)

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("mount"), "mounting needs root")
    def test_a_full_disk_changes_no_answer_and_leaves_no_part_of_a_row(self):
        self.meter(1, *GOOD)
        disk = self.small_disk()
        log = os.path.join(disk, "full.csv")
        # A log whose last page a row cannot fit, then the rest of the disk
        # taken: the next row needs a page there is no room for.
        with open(log, "wb") as file:
            file.write(HEADER + ROW * ((4096 - len(HEADER)) // len(ROW)))
        kept = len(self.records(log))
        filler = os.open(os.path.join(disk, "filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(filler, b"x" * 64):
                pass
        except OSError:
            pass
        os.close(filler)
        for _ in range(3):
            done = self.driver("ea 0", log)
            self.assertEqual((done.stdout, done.returncode), (b"1234" + CRLF, 0), done)
            self.assertIn("the row cannot be written (%s)" % (
                "ENOSPC" if TARGET == "linux" else "ERROR_DISK_FULL"), done.stderr.decode("utf-8"))
            self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)
        self.assertEqual(len(self.records(log)), kept)

    def test_fifty_concurrent_runs_give_fifty_whole_rows(self):
        # No meter: every run waits out the deadline, so that the rows all
        # come together. (Wine lets two programs open one pseudo-terminal,
        # which Windows would not: runs at once there would read each
        # other's replies.)
        log = os.path.join(self.scratch, "fifty.csv")
        runs = [subprocess.Popen(
            self.probe.command(self.probe.driver_exe, "ea", "0"), stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, env=self.probe.env(extra={"TES2730_LOG": self.name_of(log)}))
            for _ in range(50)]
        answers = [run.communicate(timeout=600) + (run.returncode,) for run in runs]
        self.assertEqual(answers, [(b"777" + CRLF, b"", 0)] * 50)
        rows = self.records(log)
        self.assertEqual([row[7] for row in rows], ["open_failed"] * 50)

    def test_a_log_keeps_its_form_and_language(self):
        self.meter(1, *GOOD)
        french = os.path.join(self.scratch, "fr.csv")
        done = self.driver("ea 0", french, env={"LC_ALL": "fr_FR.UTF-8"})
        self.assertEqual(done.stdout, b"1234" + CRLF)
        self.assertEqual(self.records(french)[0][4], "tension continue, calibre 2 V")
        # A spreadsheet's log in English, opened by an English user's host:
        # its form and language stay.
        sheet = os.path.join(self.scratch, "sheet.csv")
        done = self.probe.run("--watch", "--port", self.probe.names[1], "--count", "1",
                              "--csv", self.name_of(sheet), "--csv-format", "spreadsheet")
        self.assertEqual(done.returncode, 0, done)
        self.driver("ea 0", sheet, env={"LC_ALL": "fr_FR.UTF-8"})
        self.driver("ea 0", french)
        with open(sheet, encoding="utf-8-sig", newline="") as file:
            rows = list(csv.reader(file, delimiter=";"))[1:]
        self.assertEqual([row[4:8] for row in rows],
                         [["DC voltage, 2 V range", "1,234", "V", "ok"]] * 2)
        self.assertEqual([row[4] for row in self.records(french)],
                         ["tension continue, calibre 2 V"] * 2)


if __name__ == "__main__":
    unittest.main()
