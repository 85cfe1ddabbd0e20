"""tes2730-sim --replay: a reading log played back answers a watch with
the log's own rows, values and statuses, failed rows included, and a host
that runs the driver once per row with each row on its own run; it tells
the rows it answers by silence, refuses a file that holds no log, and
reads a log of any size in little memory."""

import csv
import io
import os
import shutil
import subprocess
import tempfile
import time
import unittest
from unittest import mock

from harness import CRLF, SIM, TARGET, DriverTest, Meter
from test_watch_log import HEADER, LogTest

# The afternoon to play back: each meter answers the watch's readings
# (one per row) as it is made, one after the other on the same log.
AFTERNOON = (
    (3, ("--range", "1", "--display", "1.000", "--display", "1.500", "--display", "1.200")),
    (1, ("--silent",)),
    (1, ("--range", "1", "--display", "1.234", "--cut", "2")),
    (1, ("--range", "0xFF", "--display", "0")),  # HOLD
    (1, ("--range", "1", "--display", "1.234", "--delay", "1500")),
    (1, ("--range", "3", "--display", "-12.34")),
)
# What a replay gives back: all but the time and the port.
KEPT = slice(2, None)


class Replay(LogTest):
    def watch(self, path, count):
        done = self.probe.run("--watch", "--port", self.probe.names[1], "--interval", "0.3",
                              "--count", str(count), "--csv", self.name_of(path))
        self.assertIn(done.returncode, (0, 3), done)
        return done

    def rows(self, path):
        with open(path, encoding="utf-8", newline="") as file:
            return [row[KEPT] for row in list(csv.reader(file))[1:]]

    def test_a_replayed_log_gives_back_its_own_rows(self):
        original = os.path.join(self.scratch, "afternoon.csv")
        for count, options in AFTERNOON:
            meter = self.meter(1, *options)
            self.watch(original, count)
            meter.stop()
        logged = self.rows(original)
        self.assertEqual(len(logged), sum(count for count, _ in AFTERNOON))
        self.assertEqual([row[-1] for row in logged],
                         ["ok"] * 3 + ["no_reply", "short", "hold", "late", "ok"])
        replayed = os.path.join(self.scratch, "replayed.csv")
        meter = self.meter(1, "--replay", original)
        done = self.watch(replayed, len(logged))
        # Every row as logged, failed rows too: the silent row stays silent
        # after readings whose requests were answered at once, and the rows
        # after the silent and the cut ones are the watch's own readings.
        self.assertEqual(self.rows(replayed), logged, done.stdout.decode())
        # One row for each reading's open, whatever its requests.
        self.assertGreaterEqual(len(meter.events("request")), len(logged))


TIME = b"2026-12-22T17:05:03.123+01:00,com1:,"

# A day at a host's pace, one driver run a row: each row, and what the
# driver prints when that row answers its run. A row past the deadline
# answers nothing in time, and never the run after it; a row that cannot
# be played is answered by silence and keeps its run.
HOST_DAY = (
    (b"00 01 13 CB 00,1,2 V DC,1.234,V,ok", b"1234"),
    (b",,,,,late", b"777"),
    (b"00 01 93 D1 00,1,2 V DC,1.262,V,ok", b"1262"),
    (b",,,,,late", b"777"),
    (b",,,,,late", b"777"),
    (b"00 01 93 C3 00,1,2 V DC,1.270,V,ok", b"1270"),
    (b"00 01,,,,,short", b"777"),
    (b"00 01 93 C0 00,1,2 V DC,1.240,V,ok", b"1240"),
    # Bytes 400 ms apart: a HOLD's, which the driver answers alike
    # however many of them come in time.
    (b"00 FF 01 00 00,255,HOLD,,,slow", b"777"),
    (b"00 01 93 E2 00,1,2 V DC,1.251,V,ok", b"1251"),
    (b",,,,,no_reply", b"777"),
    (b"00 FF 01 00 00,255,HOLD,,,hold", b"777"),
    (b"00 01 2B C0 00,1,2 V DC,1.500,V,flood", b"1500"),
    (b"00 01 23 E2 00,1,2 V DC,1.111,V,ok", b"1111"),
    (b",,,,,open_failed", b"777"),
    (b"00 01 00 A8 00,1,2 V DC,-0.500,V,ok", b"-500"),
    (b",,,,,other_reader", b"777"),
    (b"00 01 67", b"777"),  # a line cut short
    (b"00 06 A9 F0 00,6,Diode test,0.543,,ok", b"543"),  # no unit
    (b"00 01 13 CB 00,1,2 V DC,1.234,V,ok", b"1234"),
)


def write_log(folder, name, lines):
    path = os.path.join(folder, name)
    with open(path, "wb") as file:
        file.write(HEADER + b"".join(line + CRLF for line in lines))
    os.chmod(path, 0o644)  # for a meter run as another user
    return path


def report_of(meter):
    """What the meter said on its error output before it printed its
    terminal's path: all of it is there by then."""
    descriptor = meter.process.stderr.fileno()
    os.set_blocking(descriptor, False)
    try:
        return os.read(descriptor, 65536).decode("utf-8")
    except BlockingIOError:
        return ""


class HostRunByRun(DriverTest):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tes2730-replay-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        os.chmod(self.folder, 0o755)

    def check_run_by_run(self, day, pause):
        log = write_log(self.folder, "day.csv", [TIME + line for line, _ in day])
        meter = self.meter("--replay", log)
        # One run more than the rows: past the last, silence.
        answers = []
        for _ in range(len(day) + 1):
            answers.append(self.driver.run("ea", "0").stdout)
            time.sleep(pause)
        wanted = [answer + CRLF for _, answer in day] + [b"777" + CRLF]
        self.assertEqual([(k + 1, got) for k, got in enumerate(answers)],
                         [(k + 1, want) for k, want in enumerate(wanted)], meter.lines)
        # No reply byte went out once the next run had opened: what was left
        # of a late or slow row's reply then was dropped.
        opened_since_request = False
        for event in meter.settle():
            if event.kind in ("open", "request"):
                opened_since_request = event.kind == "open"
            self.assertFalse(event.kind == "reply" and opened_since_request,
                             (event, meter.lines))
        self.assertEqual(len(meter.first_requests()), len(answers))
        meter.stop()

    def test_row_k_answers_run_k_whatever_the_rows_before_it(self):
        self.check_run_by_run(HOST_DAY, 0)

    def test_so_it_does_for_a_host_that_waits_between_its_runs(self):
        # A late reply then comes while the port is closed; the next run
        # discards it as it opens the port.
        self.check_run_by_run(HOST_DAY[:10], 1.0)


@unittest.skipUnless(TARGET == "linux", "the virtual meter is the same for both builds")
class WhatTheReplayReads(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tes2730-replay-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.link = os.path.join(self.folder, "meter")

    def test_a_file_that_holds_no_log_is_refused(self):
        os.mkdir(os.path.join(self.folder, "folder"))
        os.mkfifo(os.path.join(self.folder, "pipe"))
        # (file, its bytes or None for what is there already, status, what
        # is said)
        for name, content, status, said in (
                ("empty.csv", b"", 2, "holds no reading log"),
                ("figure.svg", b'<?xml version="1.0"?>\n<svg>\n</svg>\n', 2,
                 "holds no reading log"),
                ("picture.png", b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 2,
                 "holds no reading log"),
                ("folder", None, 1, "(EISDIR)"),
                ("pipe", None, 1, "(ESPIPE)"),  # it is read twice
                ("missing.csv", None, 1, "(ENOENT)")):
            for lang, refusal in (("en", said), ("fr", "ne contient aucun relevé")):
                with self.subTest(name=name, lang=lang):
                    path = os.path.join(self.folder, name)
                    if content is not None:
                        with open(path, "wb") as file:
                            file.write(content)
                    writer = None
                    if name == "pipe":  # a log that comes down a pipe
                        writer = subprocess.Popen(["sh", "-c", 'printf "%s" "$1" >"$2"', "sh",
                                                   HEADER.decode(), path],
                                                  stderr=subprocess.DEVNULL)
                    done = subprocess.run([SIM, "--link", self.link, "--replay", path,
                                           "--lang", lang],
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                          timeout=30)
                    if writer:
                        writer.wait(timeout=30)
                    stderr = done.stderr.decode("utf-8")
                    self.assertEqual(done.returncode, status, stderr)
                    self.assertEqual(done.stdout, b"")  # no terminal, no record
                    self.assertFalse(os.path.lexists(self.link))
                    self.assertEqual(stderr.count("\n"), 1, stderr)
                    self.assertIn("--replay " + path, stderr)
                    self.assertIn(refusal if status == 2 else said, stderr)

    def test_it_tells_the_rows_it_answers_by_silence(self):
        log = write_log(self.folder, "day.csv", [
            TIME + b"00 01 13 CB 00,1,2 V DC,1.234,V,ok", TIME + b",,,,,open_failed",
            TIME + b"00 01", TIME + b",,,,,line_ended", TIME + b",,,,,unmatched",
            TIME + b",,,,,no_reply"])
        for lang, said in (
                ("en", ["tes2730-sim: --replay %s: 4 rows of 6 are answered by silence, not "
                        "as logged, and still take their opens of the terminal:" % log,
                        "  1 line that is no whole row of a log (line 4)",
                        "  1 row of open_failed (line 3): the port did not open, which no "
                        "meter makes again",
                        "  2 rows of other_reader, unmatched, line_ended (the first: line "
                        "5): the line's doing, not the meter's"]),
                ("fr", ["tes2730-sim : --replay %s : 4 lignes sur 6 reçoivent le silence au "
                        "lieu de leur réponse, et prennent quand même leur ouverture du "
                        "terminal :" % log,
                        "  1 ligne qui n'est pas une ligne entière d'un relevé (ligne 4)",
                        "  1 ligne open_failed (ligne 3) : le port ne s'est pas ouvert, ce "
                        "qu'aucun multimètre ne refait",
                        "  2 lignes other_reader, unmatched, line_ended (la première : "
                        "ligne 5) : le fait de la ligne, pas du multimètre"])):
            with self.subTest(lang=lang):
                meter = Meter(self.link, "--replay", log, "--lang", lang)
                self.assertEqual(report_of(meter).splitlines(), said)
                meter.stop()

    def test_a_log_with_rows_only_or_its_header_only_is_played(self):
        for lines in ([HEADER.rstrip()], [TIME + b",,,,,no_reply"]):
            with self.subTest(first=lines[0]):
                path = os.path.join(self.folder, "log.csv")
                with open(path, "wb") as file:
                    file.write(b"".join(line + CRLF for line in lines))
                meter = Meter(self.link, "--replay", path)
                self.assertEqual(report_of(meter), "")
                meter.stop()
                self.assertEqual(meter.process.returncode, 0)

    def test_a_large_log_costs_little_memory(self):
        # 1.2 million rows (86 MB), a line that is no row near the end: the
        # meter reads it all before it starts, in a third of the memory the
        # file takes at most, which no reader that holds the log can meet.
        row = TIME + b"00 01 13 CB 00,1,2 V DC,1.234,V,ok" + CRLF
        path = os.path.join(self.folder, "year.csv")
        with open(path, "wb") as file:
            file.write(HEADER)
            for _ in range(120):
                file.write(row * 10000)
            file.write(b"cut" + CRLF + row)
        size = os.path.getsize(path)
        # A sanitizer's build keeps freed memory aside unless told not to.
        asan = ":".join(filter(None, (os.environ.get("ASAN_OPTIONS"), "quarantine_size_mb=0")))
        with mock.patch.dict(os.environ, {"ASAN_OPTIONS": asan}):
            meter = Meter(self.link, "--replay", path, "--lang", "en")
        self.addCleanup(meter.stop)
        report = report_of(meter)
        self.assertIn("1 row of 1200002 is answered by silence", report)
        self.assertIn("(line 1200002)", report)
        # Its first rows are played.
        port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
        self.addCleanup(os.close, port)
        os.write(port, b" ")
        meter.wait_for(1, "sent", timeout=30)
        with open("/proc/%d/status" % meter.process.pid) as status:
            peak_kb = int(next(line for line in status if line.startswith("VmHWM:")).split()[1])
        self.assertLess(peak_kb * 1024, size / 3, "peak %d kB for a %d-byte log" % (peak_kb, size))
