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

    def small_disk(self):
        """A 16 KiB memory file system in the scratch folder, unmounted at
        the end; the test is skipped where none can be mounted."""
        disk = os.path.join(self.scratch, "disk")
        os.mkdir(disk)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tes2730-full", disk],
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("cannot mount a tmpfs here")
        self.addCleanup(subprocess.run, ["umount", disk])
        return disk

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
        disk = self.small_disk()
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
                 "is not a reading log: its first line ends after column 7"),
                (b"my notes\n", (), "is not a reading log: column 1 of its first line")):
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
                                      "--csv", self.name_of(fifo), prefix=prefix,
                                      timeout=30)  # a guard: a blocked open never ends
                self.assertEqual(done.returncode, 5, done)
                self.assertIn("cannot open %s for appending: it is not a plain file"
                              % self.name_of(fifo), done.stderr.decode("utf-8"))
        # Refused before the port is even opened.
        self.assertEqual(meter.requests(), 0)
        self.assertEqual(meter.events("open"), [])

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
                # Each waits for the other's lock, on Windows too.
                self.assertEqual(statuses, [0, 0], refusals)
                self.assertEqual(self.assert_every_row_whole(path), 4)


ROW = (b"2026-12-24T09:15:03.276+01:00,com1,00 01 13 CB 00,1,"
       b"\"DC voltage, 2 V range\",1.234,V,ok\r\n")
SHEET = "\ufefftime;port;reply;range_code;range;value;unit;status\r\n".encode("utf-8")
FRENCH_ROW = ("2026-12-24T09:15:04.276+01:00,com1,00 42 00 CD 00,66,"
              "\"température, calibre 200 °C\",20.5,°C,ok\r\n").encode("utf-8")


class Resuming(LogTest):
    """A log left cut, saved back by a spreadsheet, or written in the other
    language goes on as one log: each new row is a record of its own for a
    CSV reader, in the file's line ends and its language."""

    def resume(self, content, *args):
        path = os.path.join(self.scratch, "resumed.csv")
        with open(path, "wb") as file:
            file.write(content)
        done = self.watch(path, *args)
        with open(path, "rb") as file:
            return done, file.read()

    def records(self, data, delimiter=","):
        return list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""),
                               delimiter=delimiter))

    def test_a_last_line_cut_inside_a_quoted_field_is_closed_before_the_next_reading(self):
        self.meter(1, *GOOD)
        inside = ROW.index(b'"') + 6
        closing = ROW.index(b'",') + 1
        degree = FRENCH_ROW.index("°".encode("utf-8"))
        for cut, kept, words in (
                # In "DC vo: the quote is closed, the cut text stays.
                (ROW[:inside], ROW[:inside] + b'"', "ended inside a quoted field"),
                (ROW[:inside] + b"\r", ROW[:inside] + b'\r"', "ended inside a quoted field"),
                # A doubled quote is a quote in the field: still inside.
                (b'2026-12-24T09:15:03.276+01:00,"my ""port', b'2026-12-24T09:15:03.276+01:00,"my ""port"',
                 "ended inside a quoted field"),
                # Just after the closing quote: a line end is enough.
                (ROW[:closing], ROW[:closing], "did not end with a line end"),
                (b'2026-12-24T09:15:03.276+01:00,"my ""', b'2026-12-24T09:15:03.276+01:00,"my """',
                 "ended inside a quoted field"),
                # In the middle of the degree sign's two bytes: its first one
                # goes, as no reader makes a character of it.
                (FRENCH_ROW[:degree + 1], FRENCH_ROW[:degree] + b'"',
                 "ended in the middle of a character")):
            with self.subTest(cut=cut):
                done, data = self.resume(HEADER + ROW + cut)
                self.assertEqual(done.returncode, 0, done)
                self.assertIn(words, done.stderr.decode("utf-8"))
                self.assertTrue(data.startswith(HEADER + ROW + kept + b"\r\n"), data)
                records = self.records(data)
                self.assertEqual(len(records), 4, records)
                self.assertEqual(records[-1][2:], ["00 01 13 CB 00", "1", "DC voltage, 2 V range",
                                                   "1.234", "V", "ok"])
                self.assertEqual(records[2][0], cut[:29].decode("ascii"))
        done, _ = self.resume(HEADER + ROW[:inside], "--lang", "fr")
        self.assertIn("finissait dans un champ entre guillemets", done.stderr.decode("utf-8"))

    def test_a_log_with_the_header_is_appended_to_in_its_own_line_ends(self):
        self.meter(1, *GOOD)
        standard = HEADER.decode("ascii")
        quoted = ",".join('"%s"' % name for name in standard.rstrip().split(",")) + "\n"
        for content, args in (
                (HEADER + ROW, ()),
                # As a spreadsheet saves it back: no byte-order mark, LF.
                (HEADER.replace(b"\r\n", b"\n") + ROW.replace(b"\r\n", b"\n"), ()),
                (SHEET[3:].replace(b"\r\n", b"\n"), ("--csv-format", "tableur")),
                (SHEET.replace(b"\r\n", b"\n"), ("--csv-format", "tableur")),
                (SHEET[3:], ("--csv-format", "tableur")),
                (b"\xef\xbb\xbf" + HEADER, ()),
                # Every text cell quoted, as a spreadsheet may save it.
                (quoted.encode("ascii"), ())):
            with self.subTest(content=content):
                done, data = self.resume(content, *args)
                self.assertEqual(done.returncode, 0, done)
                self.assertEqual(done.stderr.decode("utf-8").count("\n"), 1, done.stderr)
                self.assertTrue(data.startswith(content), data)
                added = data[len(content):]
                line_end = b"\r\n" if content.split(b"\n")[0].endswith(b"\r") else b"\n"
                self.assertTrue(added.endswith(line_end), added)
                self.assertEqual(added.count(b"\n"), 1, added)
                self.assertEqual(added.count(b"\r"), line_end.count(b"\r"), added)
                records = self.records(data, ";" if args else ",")
                self.assertEqual(records[-1][-1], "ok", records)
                self.assertEqual(len(records[-1]), 8, records)

    def test_what_cannot_be_appended_to_safely_is_refused_naming_the_difference(self):
        meter = self.meter(1, *GOOD)
        for content, args, words in (
                (b"time,port,reply,range_code,range,value,unit\r\n", (),
                 'its first line ends after column 7 ("unit"), where the log\'s header goes on '
                 'with "status"'),
                (b"time,port,reply,range_code,range,value,unit,statut\n", (),
                 'column 8 of its first line is "statut" where the log\'s header has "status"'),
                (b"my notes\n", (),
                 'column 1 of its first line is "my notes" where the log\'s header has "time"'),
                (HEADER.replace(b"status", b"status,notes") + ROW, (),
                 'its first line has a column 9 ("notes") after the log\'s header\'s last, '
                 '"status"'),
                (HEADER.replace(b"\r\n", b"\r") + ROW.replace(b"\r\n", b"\r"), (),
                 "that line ends in a lone CR"),
                # A spreadsheet that saved it in Windows-1252.
                (SHEET[3:] + "2026-12-24 09:15:04,276;com1;00 42 00 CD 00;66;température, calibre "
                             "200 °C;20,5;°C;ok\r\n".encode("cp1252"),
                 ("--csv-format", "tableur"), "holds text that is not UTF-8"),
                (HEADER[:20], (), 'column 4 of its first line is "rang" where the log\'s header has "range_code"')):
            with self.subTest(content=content):
                done, data = self.resume(content, *args)
                self.assertEqual(done.returncode, 5, done)
                self.assertIn(words, done.stderr.decode("utf-8"))
                self.assertNotIn("does not begin with", done.stderr.decode("utf-8"))
                self.assertEqual(data, content)
        done, _ = self.resume(b"my notes\n", "--lang", "fr")
        self.assertIn("la colonne 1 de sa première ligne est « my notes » là où l'en-tête du "
                      "relevé a « time »", done.stderr.decode("utf-8"))
        self.assertEqual(meter.requests(), 0)

    def test_a_log_goes_on_in_its_own_language_from_another_locale(self):
        self.meter(1, *GOOD)
        french = "tension continue, calibre 2 V"
        english = "DC voltage, 2 V range"
        for content, lang, rows, words in (
                (HEADER + FRENCH_ROW, "en", french, "is a log in French: these readings are "
                                                    "logged in French too"),
                (HEADER + ROW, "fr", english, "est un relevé en anglais : ces lectures y sont "
                                              "aussi écrites en anglais"),
                # Failed readings name no range: the next one that does tells.
                (HEADER + FRENCH_ROW + b"2026-12-24T09:15:05.276+01:00,com1,,,,,,no_reply\r\n",
                 "en", french, "is a log in French"),
                # Nothing tells yet: the user's language.
                (HEADER, "fr", french, None),
                (HEADER, "en", english, None)):
            with self.subTest(content=content, lang=lang):
                done, data = self.resume(content, "--lang", lang)
                self.assertEqual(done.returncode, 0, done)
                self.assertEqual(self.records(data)[-1][4], rows)
                if words:
                    self.assertIn(words, done.stderr.decode("utf-8"))
                else:
                    self.assertEqual(done.stderr.decode("utf-8").count("\n"), 1, done.stderr)
        # The summary on the terminal stays in the user's language.
        done, _ = self.resume(HEADER + FRENCH_ROW, "--lang", "en")
        self.assertIn("1 reading: 1 good", done.stderr.decode("utf-8"))


class Pace(LogTest):
    def test_a_meter_back_after_an_outage_gets_no_burst_of_readings(self):
        # Silent for the first 2 requests (seconds each), then answering.
        meter = self.meter(1, *GOOD, "--silent", "--faulty", "2")
        path = os.path.join(self.scratch, "outage.csv")
        done = self.probe.run("--watch", "--port", self.probe.names[1], "--interval", "0.3",
                              "--count", "6", "--csv", self.name_of(path))
        self.assertEqual(done.returncode, 0, done)
        with open(path, newline="", encoding="utf-8") as file:
            rows = list(csv.reader(file))[1:]
        self.assertEqual([row[7] for row in rows], ["no_reply"] * 2 + ["ok"] * 4)
        # On the meter's clock, from reading to reading once it answers: one
        # reading every 0.3 s, not the missed ones at once. A burst puts each
        # reading right after the one before (its exchange and its close):
        # four of them span well under two intervals. Four on their slots
        # span about three, however late a busy machine makes one of them
        # within its slot, which only moves the gaps on either side.
        gaps = meter.reading_gaps()[2:]
        self.assertEqual(len(gaps), 3, meter.lines)
        self.assertGreater(sum(gaps), 600, gaps)


    def test_after_an_overrun_the_line_rests_half_an_interval(self):
        # The first reply comes 0.9 s late, within the deadline: with the
        # request again after it, that reading ends past its interval of
        # 0.8 s.
        meter = self.meter(1, *GOOD, "--delay", "900", "--faulty", "1")
        path = os.path.join(self.scratch, "overrun.csv")
        done = self.probe.run("--watch", "--port", self.probe.names[1], "--interval", "0.8",
                              "--count", "4", "--csv", self.name_of(path))
        self.assertEqual(done.returncode, 0, done)
        with open(path, newline="", encoding="utf-8") as file:
            self.assertEqual([row[7] for row in list(csv.reader(file))[1:]], ["ok"] * 4)
        # On the meter's clock, one open and close a reading: the first
        # ended once it had closed the port, so the next request comes half
        # an interval after that at least; and every later reading keeps to
        # the slots, with no burst. Each open and close is counted from the
        # time it came after, which a meter woken late cannot move later.
        opens, closes = meter.settled("open"), meter.settled("close")
        self.assertEqual((len(opens), len(closes)), (4, 4), meter.lines)
        next_request = min(ms for ms in meter.times("request") if ms > opens[1].ms)
        self.assertGreaterEqual(next_request - closes[0].after, 400, meter.lines)
        gaps = [b.ms - a.after for a, b in zip(opens[1:], opens[2:])]
        self.assertGreater(min(gaps), 300, meter.lines)


class Stamps(LogTest):
    def test_each_row_bears_its_request_s_time(self):
        # A silent first reading: the next waits for a quiet line before its
        # request, and its row is stamped when that request went out, not
        # when the port was opened seconds before.
        meter = self.meter(1, *GOOD, "--silent", "--faulty", "1")
        path = os.path.join(self.scratch, "stamps.csv")
        done = self.watch(path, count=2)
        self.assertEqual(done.returncode, 0, done)
        with open(path, newline="", encoding="utf-8") as file:
            rows = list(csv.reader(file))[1:]
        self.assertEqual([row[7] for row in rows], ["no_reply", "ok"], rows)
        requests = meter.times("request")
        on_the_wire = requests[-1] - requests[0]
        in_the_log = (datetime.fromisoformat(rows[1][0])
                      - datetime.fromisoformat(rows[0][0])).total_seconds() * 1000
        # A stamp from the open would be the quiet line's 4 s off; a busy
        # machine or qemu-user may hold the probe a few hundred ms between
        # its clocks and the wire.
        self.assertLess(abs(in_the_log - on_the_wire), 1000, (rows, meter.lines))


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
