"""tes2730-probe --watch's reading log as users meet it: a file that cannot
grow, a file that does not end with a line end or holds something else, a
FIFO, two watches starting on one new file, a meter back after an outage,
and the end-of-watch summary."""

import csv
import io
import os
import resource
import shutil
import stat
import subprocess
import tempfile
import time
import unittest
from datetime import datetime

from harness import AS_USER, ROOT, TARGET
from test_probe import GOOD, ProbeTest

HEADER = b"time,port,reply,range_code,range,value,unit,status\r\n"


class LogTest(ProbeTest):
    def setUp(self):
        super().setUp()
        # Under the project's folder for Wine, which reaches it as Z:.
        self.scratch = tempfile.mkdtemp(prefix="tes2730-log-",
                                        dir=ROOT if TARGET == "windows" else None)
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def name_of(self, path):
        return ("Z:" + path.replace("/", "\\")) if TARGET == "windows" else path

    def watch(self, path, *args, count=1, preexec_fn=None, timeout=60):
        return self.probe.run("--watch", "--port", self.probe.names[1], "--interval", "0",
                              "--count", str(count), "--csv", self.name_of(path), *args,
                              preexec_fn=preexec_fn, timeout=timeout)

    def assert_every_row_whole(self, path, rows_at_least=1):
        with open(path, "rb") as file:
            data = file.read()
        self.assertTrue(data.startswith(HEADER), data[:80])
        self.assertTrue(data.endswith(b"\r\n"), data[-80:])
        rows = list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))
        self.assertGreaterEqual(len(rows) - 1, rows_at_least, data)
        for row in rows[1:]:
            self.assertEqual(len(row), 8, row)
            datetime.fromisoformat(row[0])
            self.assertEqual(row[2:], ["00 01 13 CB 00", "1", "DC voltage, 2 V range", "1.234",
                                       "V", "ok"])
        return len(rows) - 1


class CannotGrow(LogTest):
    """A row is whole on the disk or not there at all, and says why."""

    def check_full_then_append(self, path, limit, words):
        done = self.watch(path, count=200, preexec_fn=limit)
        self.assertEqual(done.returncode, 5, done)
        message = done.stderr.decode("utf-8")
        self.assertIn("cannot write to %s: %s" % (self.name_of(path), words), message)
        before = self.assert_every_row_whole(path)
        self.assertLess(before, 200)
        # The reading whose row failed is in no count.
        self.assertIn("%d readings: %d good" % (before, before), message)
        return before

    @unittest.skipUnless(TARGET == "linux", "under Wine the size limit kills the program (SIGXFSZ); Windows has none")
    def test_a_file_size_limit_cuts_the_failed_row_back(self):
        self.meter(1, *GOOD)
        path = os.path.join(self.scratch, "limited.csv")

        def limit():  # ulimit -f 1: 1024 bytes
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
        before = self.check_full_then_append(
            path, limit, "the file has reached its size limit (EFBIG)")
        self.assertLessEqual(os.path.getsize(path), 1024)
        done = self.watch(path)
        self.assertEqual(done.returncode, 0, done)
        self.assertEqual(self.assert_every_row_whole(path), before + 1)

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("mount"), "mounting needs root")
    def test_a_full_disk_cuts_the_failed_row_back(self):
        self.meter(1, *GOOD)
        disk = os.path.join(self.scratch, "disk")
        os.mkdir(disk)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tes2730-full", disk],
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("cannot mount a tmpfs here")
        self.addCleanup(subprocess.run, ["umount", disk])
        filler = os.path.join(disk, "filler")
        with open(filler, "wb") as file:
            file.write(b"x" * 12288)
        os.chmod(disk, 0o777)
        path = os.path.join(disk, "full.csv")
        # A log that leaves room for a row or two on its last page, so
        # that the disk is full after a few readings.
        row = (b"2026-12-24T09:15:03.276+01:00,com1,00 01 13 CB 00,1,"
               b"\"DC voltage, 2 V range\",1.234,V,ok\r\n")
        with open(path, "wb") as file:
            file.write(HEADER + row * ((3900 - len(HEADER)) // len(row)))
        done = self.watch(path, count=400)
        self.assertEqual(done.returncode, 5, done)
        message = done.stderr.decode("utf-8")
        self.assertIn("cannot write to %s: the disk is full (" % self.name_of(path), message)
        if TARGET == "linux":
            self.assertIn("the disk is full (ENOSPC)", message)
        before = self.assert_every_row_whole(path)
        self.assertLess(before, 400)
        added = before - (3900 - len(HEADER)) // len(row)
        self.assertIn("%d readings: %d good" % (added, added), message)
        # Room again: the next watch's rows start on their own line.
        os.unlink(filler)
        done = self.watch(path)
        self.assertEqual(done.returncode, 0, done)
        self.assertEqual(self.assert_every_row_whole(path), before + 1)


class WhatTheFileHolds(LogTest):
    def test_a_file_without_a_final_line_end_gets_one_before_the_rows(self):
        self.meter(1, *GOOD)
        for cut in (b"2026-12-24T06:49:20.276+00:00,M,00 03 01 82 00,3,", b"partial\r"):
            with self.subTest(cut=cut):
                path = os.path.join(self.scratch, "cut.csv")
                with open(path, "wb") as file:
                    file.write(HEADER + cut)
                done = self.watch(path, "--lang", "fr")
                self.assertEqual(done.returncode, 0, done)
                with open(path, "rb") as file:
                    lines = file.read().split(b"\r\n")
                # The cut line stays as it was, on its own; the reading follows.
                self.assertEqual(lines[1] + b"\r\n", cut.rstrip(b"\r") + b"\r\n")
                self.assertTrue(lines[2].endswith(b",1.234,V,ok"), lines)
                self.assertEqual(len(next(csv.reader([lines[2].decode("utf-8")]))), 8)
                self.assertEqual(lines[3:], [b""])
                self.assertIn("ne finissait pas par une fin de ligne", done.stderr.decode("utf-8"))

    def test_a_file_of_the_other_form_or_another_kind_is_refused_before_any_reading(self):
        meter = self.meter(1, *GOOD)
        sheet = "\ufefftime;port;reply;range_code;range;value;unit;status\r\n".encode("utf-8")
        for content, args, words in (
                (sheet, (), "is a log of the other form (spreadsheet); append to it with "
                            "--csv-format spreadsheet"),
                (HEADER, ("--csv-format", "tableur", "--lang", "fr"),
                 "est un relevé de l'autre forme (rfc4180)"),
                (b"time,port,reply,range_code,range,value,unit\r\n", (),
                 "does not begin with the reading log's header"),
                (b"my notes\n", (), "does not begin with the reading log's header")):
            with self.subTest(content=content, args=args):
                path = os.path.join(self.scratch, "other.csv")
                with open(path, "wb") as file:
                    file.write(content)
                done = self.watch(path, *args)
                self.assertEqual(done.returncode, 5, done)
                self.assertIn(words, done.stderr.decode("utf-8"))
                self.assertEqual(done.stdout, b"")
                with open(path, "rb") as file:
                    self.assertEqual(file.read(), content)
        self.assertEqual(meter.requests(), 0)

    def test_a_fifo_is_refused_without_blocking(self):
        meter = self.meter(1, *GOOD)
        fifo = os.path.join(self.scratch, "fifo")
        os.mkfifo(fifo)
        os.chmod(self.scratch, 0o755)
        os.chmod(fifo, 0o666)
        for prefix in ((), AS_USER) if TARGET == "linux" else ((),):
            with self.subTest(as_user=bool(prefix)):
                done = self.probe.run("--watch", "--port", self.probe.names[1], "--count", "1",
                                      "--csv", self.name_of(fifo), prefix=prefix, timeout=10)
                self.assertEqual(done.returncode, 5, done)
                self.assertIn("cannot open %s for appending: it is not a plain file"
                              % self.name_of(fifo), done.stderr.decode("utf-8"))
                self.assertLess(done.seconds, 5)
        self.assertEqual(meter.requests(), 0)

    def test_two_watches_starting_on_one_new_file_write_one_header(self):
        # A meter each: one port is for one program at a time.
        self.meter(1, *GOOD)
        self.meter(2, *GOOD)
        for attempt in range(10):
            path = os.path.join(self.scratch, "both-%d.csv" % attempt)
            watches = [subprocess.Popen(
                self.probe.command(self.probe.exe, "--watch", "--port", self.probe.names[port],
                                   "--interval", "0", "--count", "2", "--csv", self.name_of(path)),
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=self.probe.env())
                for port in (1, 2)]
            statuses = [watch.wait(timeout=60) for watch in watches]
            refusals = [watch.stderr.read().decode("utf-8") for watch in watches]
            for watch in watches:
                watch.stderr.close()
            with open(path, "rb") as file:
                data = file.read()
            with self.subTest(attempt=attempt):
                self.assertEqual(data.count(b"time,port"), 1, data)
                # Windows lets one writer at a time open the file: the other
                # is refused, and says so.
                self.assertEqual(self.assert_every_row_whole(path), 2 * statuses.count(0))
                self.assertIn(statuses, ([0, 0], [0, 5], [5, 0]))
                for status, message in zip(statuses, refusals):
                    if status == 5:
                        self.assertIn("another program has it open", message)
                if TARGET == "linux":
                    self.assertEqual(statuses, [0, 0])


class Pace(LogTest):
    def test_a_meter_back_after_an_outage_gets_no_burst_of_readings(self):
        # Silent for the first 2 requests (seconds each), then answering.
        self.meter(1, *GOOD, "--silent", "--faulty", "2")
        path = os.path.join(self.scratch, "outage.csv")
        done = self.probe.run("--watch", "--port", self.probe.names[1], "--interval", "0.3",
                              "--count", "6", "--csv", self.name_of(path))
        self.assertEqual(done.returncode, 0, done)
        with open(path, newline="", encoding="utf-8") as file:
            rows = list(csv.reader(file))[1:]
        self.assertEqual([row[7] for row in rows], ["no_reply"] * 2 + ["ok"] * 4)
        times = [datetime.fromisoformat(row[0]) for row in rows[2:]]
        gaps = [(b - a).total_seconds() for a, b in zip(times, times[1:])]
        # One reading every 0.3 s from the last, not the missed ones at once:
        # a burst comes within milliseconds, while a reading on its slot may
        # end some 0.1 s late on a slow (emulated) machine.
        self.assertGreater(min(gaps), 0.15, gaps)


class Summary(LogTest):
    def test_the_summary_counts_the_readings_and_an_all_failed_watch_is_status_3(self):
        for options, status, en, fr in (
                (GOOD, 0, "3 readings: 3 good, 0 failed. DC voltage, 2 V range, 3 readings, "
                          "the longest run on one range: "
                          "min 1.234 V, mean 1.2340 V, max 1.234 V, standard deviation 0.0000 V.",
                 "3 lectures : 3 bonnes, 0 échouée. Série la plus longue, tension continue, calibre 2 V, 3 lectures : "
                 "min 1,234 V, moyenne 1,2340 V, max 1,234 V, écart type 0,0000 V."),
                (("--range", "0xFF", "--display", "1"), 3, "3 readings: 0 good, 3 failed.",
                 "3 lectures : 0 bonne, 3 échouées.")):
            with self.subTest(options=options):
                meter = self.meter(1, *options)
                for lang, words in (("en", en), ("fr", fr)):
                    done = self.probe.run("--watch", "--port", self.probe.names[1],
                                          "--interval", "0", "--count", "3", "--lang", lang)
                    self.assertEqual(done.returncode, status, done)
                    self.assertEqual(done.stderr.decode("utf-8"), words + "\n")
                    self.assertEqual(len(done.text.splitlines()), 3)
                meter.stop()


if __name__ == "__main__":
    unittest.main()
