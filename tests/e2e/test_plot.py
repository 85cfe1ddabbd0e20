"""tes2730-probe --plot as users meet it: the figure of a watch's log, of
the same log saved back by LibreOffice, and of a million rows, each opened
in a real browser (headless Chromium; the demo's in LibreOffice Draw too)
and looked at: the line's highest and
lowest pixels sit where the log's maximum and minimum are, and a gap in the
failed readings' colour sits where they are, with no line across it. The
document is read by an XML parser too."""

import os
import random
import shutil
import struct
import subprocess
import tempfile
import threading
import unittest
import xml.etree.ElementTree as ET
import zlib
from datetime import datetime, timedelta

from harness import EMULATED, TARGET
import test_spreadsheet
from test_spreadsheet import DOUBLE_CLICK, SAVE_SPREADSHEET, SOFFICE
from test_watch_log import LogTest

CHROMIUM = shutil.which("chromium")
SVG = "{http://www.w3.org/2000/svg}"
LINE = (0x00, 0x00, 0xC8)


def png_pixels(path):
    """An 8-bit RGB or RGBA PNG, as (width, height, rows of (r, g, b))."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def number(text):
    return float(text.replace(",", ".").replace("\u2212", "-"))


def linear(pairs):
    """The straight line through the first and last (value, pixel) pairs."""
    (v0, p0), (v1, p1) = pairs[0], pairs[-1]
    return lambda v: p0 + (v - v0) * (p1 - p0) / (v1 - v0)


class Figure:
    """A figure's first panel as the document places it: its frame, and the
    pixel of a value and of a time from the ticks' own labels."""

    def __init__(self, svg_path, first_time):
        self.root = ET.parse(svg_path).getroot()
        assert self.root.tag == SVG + "svg" and self.root.get("version") == "1.1"
        self.width, self.height = int(self.root.get("width")), int(self.root.get("height"))
        frame = self.find("rect", "frame-1")
        self.left, self.top = float(frame.get("x")), float(frame.get("y"))
        self.right = self.left + float(frame.get("width"))
        self.bottom = self.top + float(frame.get("height"))
        ys = [float(line.get("y1")) for line in self.find("g", "y-ticks-1")]
        values = [number(text.text) for text in self.find("g", "y-labels-1")]
        self.y_of = linear(list(zip(values, ys)))
        # A tick's grid line starts at the frame's top; its mark under the
        # strip does not.
        xs = [float(line.get("x1")) for line in self.find("g", "x-ticks-1")
              if float(line.get("y1")) == self.top]
        times = []
        for text in self.find("g", "x-labels-1"):
            clock = [int(part) for part in text.text.split()[-1].split(":")]
            times.append(datetime.combine(first_time.date(), datetime.min.time()) +
                         timedelta(hours=clock[0], minutes=clock[1],
                                   seconds=clock[2] if len(clock) > 2 else 0))
        self.x_of = linear([((t - first_time).total_seconds(), x) for t, x in zip(times, xs)])
        self.first_time = first_time

    def find(self, tag, ident):
        for element in self.root.iter(SVG + tag):
            if element.get("id") == ident:
                return element
        raise AssertionError("no %s with id %s" % (tag, ident))

    def status_colour(self, status):
        """The colour of a status, from the legend's mark that names its
        keyword."""
        for group in self.root.iter(SVG + "g"):
            title = group.find(SVG + "title")
            if (group.get("id") or "").startswith("legend-status-") and \
                    title is not None and title.text == status:
                colour = group.find(SVG + "rect").get("fill")
                return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
        raise AssertionError("no legend for " + status)

    def strip(self, n=1):
        """The failures' strip under panel n, within its border: left, top,
        right, bottom."""
        rect = self.find("rect", "strip-%d" % n)
        left, top = float(rect.get("x")) + 0.5, float(rect.get("y")) + 0.5
        return (left, top, left + float(rect.get("width")) - 1,
                top + float(rect.get("height")) - 1)


def coverage(pixel, colour):
    """How much of a pixel a colour covers over white, 0 to 1, read from
    the channel where the colour is darkest."""
    channel = min(range(3), key=lambda i: colour[i])
    if colour[channel] >= 250:
        return 0.0
    return max(0.0, min(1.0, (255 - pixel[channel]) / (255 - colour[channel])))


def read_rows(path):
    """(time, value or None, status) of each row, as the log holds them."""
    rows = []
    with open(path, encoding="utf-8-sig") as file:
        lines = file.read().splitlines()
    separator = ";" if lines[0].count(";") > lines[0].count(",") else ","
    for line in lines:
        fields = next(iter(__import__("csv").reader([line], delimiter=separator)))
        if fields[0] == "time" or len(fields) != 8:
            continue
        text = fields[0].replace(",", ".")[:23]
        time = datetime.strptime(text, "%d/%m/%Y %H:%M:%S" if "/" in text else
                                 "%Y-%m-%d %H:%M:%S.%f" if " " in text else
                                 "%Y-%m-%dT%H:%M:%S.%f")
        value = number(fields[5]) if fields[7] == "ok" else None
        rows.append((time, value, fields[7]))
    return rows


ROW = '%s,com1:,00 01 13 CB 00,1,"DC voltage, 2 V range",%.3f,V,ok\r\n'
FAILED_ROW = "%s,com1:,,,,,,%s\r\n"
HEADER_LINE = b"time,port,reply,range_code,range,value,unit,status\r\n"


def made_log(path, seconds, status_at, start=datetime(2026, 12, 21)):
    """A log of a reading a second for this many seconds, as the watch
    writes one: status_at(i) names row i's failure, or None for a reading
    of a slow saw-tooth between 1.2 and 1.5 V."""
    with open(path, "w", newline="") as file:
        file.write("time,port,reply,range_code,range,value,unit,status\r\n")
        for i in range(seconds):
            t = (start + timedelta(seconds=i)).strftime("%Y-%m-%dT%H:%M:%S.000+01:00")
            status = status_at(i)
            file.write(FAILED_ROW % (t, status) if status else
                       ROW % (t, 1.2 + 0.3 * (i % 7200) / 7200))
    return path


@unittest.skipUnless(CHROMIUM, "needs Debian's chromium")
class InABrowser(LogTest):
    # LibreOffice driven as the spreadsheet's tests drive it.
    soffice = test_spreadsheet.InASpreadsheet.soffice
    save_back = test_spreadsheet.InASpreadsheet.save_back

    def plot(self, log, svg, *args):
        done = self.probe.run("--plot", self.name_of(log), "-o", self.name_of(svg), *args,
                              timeout=600)
        self.assertEqual(done.returncode, 0, done)
        return done

    def screenshot(self, svg, figure):
        profile = tempfile.mkdtemp(prefix="tes2730-chromium-")
        self.addCleanup(shutil.rmtree, profile, True)
        png = svg + ".png"
        command = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--user-data-dir=" + profile, "--screenshot=" + png,
                   "--window-size=%d,%d" % (figure.width, figure.height), svg]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=300)
        self.assertTrue(os.path.exists(png), done.stdout)
        return png_pixels(png)

    def drawn_by_libreoffice(self, svg, figure):
        """The figure as LibreOffice Draw opens it, exported to PNG."""
        outdir = os.path.join(self.scratch, "draw")
        os.makedirs(outdir, exist_ok=True)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.scratch}
        done = subprocess.run([SOFFICE, "-env:UserInstallation=file://" +
                               os.path.join(self.scratch, "profile"), "--headless",
                               "--convert-to", "png", "--outdir", outdir, svg],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                              timeout=180)
        png = os.path.join(outdir, os.path.splitext(os.path.basename(svg))[0] + ".png")
        if not os.path.exists(png) and b"could not be loaded" in done.stdout:
            self.skipTest("needs LibreOffice Draw (libreoffice-draw-nogui)")
        self.assertTrue(os.path.exists(png), done.stdout)
        return png_pixels(png)

    def check(self, log, svg, failed_status, render=None):
        rows = read_rows(log)
        figure = Figure(svg, rows[0][0])
        self.assertLess(os.path.getsize(svg), 1000000)
        width, height, pixels = (render or self.screenshot)(svg, figure)
        # LibreOffice rounds the size up by a pixel.
        self.assertLessEqual(abs(width - figure.width), 1)
        self.assertLessEqual(abs(height - figure.height), 1)
        left, right = int(figure.left) + 2, int(figure.right) - 2
        top, bottom = int(figure.top) + 2, int(figure.bottom) - 2

        def near(pixel, colour):
            return all(abs(a - b) <= 40 for a, b in zip(pixel, colour))
        line = [(x, y) for y in range(top, bottom) for x in range(left, right)
                if near(pixels[y][x], LINE)]
        self.assertTrue(line, "no line in the picture")
        good = [(t, v) for t, v, _ in rows if v is not None]
        high = max(v for _, v in good)
        low = min(v for _, v in good)
        seconds = lambda t: (t - figure.first_time).total_seconds()
        for extreme, pick in ((high, min), (low, max)):
            edge = pick(y for _, y in line)
            with self.subTest(extreme=extreme):
                # The stroke is 2 pixels wide around the value's pixel.
                self.assertLess(abs(edge - figure.y_of(extreme)), 3.5, (edge, extreme))
                xs = [x for x, y in line if y == edge]
                places = [figure.x_of(seconds(t)) for t, v in good if v == extreme]
                self.assertTrue(any(abs(x - p) < 3.5 for x in xs for p in places),
                                (xs[:10], places[:10]))
        # The failed rows: each stands in the strip under the panel, in
        # its status's colour from the strip's bottom to its top, nothing
        # else of the strip is; and inside the run of them no line crosses.
        colour = figure.status_colour(failed_status)
        s_left, s_top, s_right, s_bottom = (int(v) for v in figure.strip())
        marked = {x for x in range(s_left + 2, s_right - 1)
                  if all(near(pixels[y][x], colour) for y in range(s_top + 2, s_bottom - 1))}
        self.assertTrue(marked, "no failure in the strip")
        failed = [figure.x_of(seconds(t)) for t, v, s in rows if s == failed_status]
        for x in failed:
            self.assertTrue(any(abs(x - c) <= 1.5 for c in marked), (x, sorted(marked)[:5]))
        run = sorted(failed)
        # The run stands for its time: half way to the readings either side.
        xs = sorted(figure.x_of(seconds(t)) for t, _, _ in rows)
        before = [x for x in xs if x < run[0]]
        after = [x for x in xs if x > run[-1]]
        low = (before[-1] + run[0]) / 2 if before else run[0]
        high = (run[-1] + after[0]) / 2 if after else run[-1]
        inked = {x for x in range(s_left + 2, s_right - 1)
                 if any(coverage(pixels[y][x], colour) > 0.2
                        for y in range(s_top + 2, s_bottom - 1))}
        self.assertEqual({x for x in inked if not low - 2 <= x <= high + 2}, set(), (low, high))
        inside = [c for c in marked if run[0] + 3 < c < run[-1] - 3]
        crossing = [(x, y) for x, y in line if x in inside]
        self.assertEqual(crossing, [])
        return figure


    def rendered(self, log, language="en"):
        svg = log[:-4] + ".svg"
        self.plot(log, svg, "--lang", language)
        figure = Figure(svg, read_rows(log)[0][0])
        return figure, self.screenshot(svg, figure)[2]

    def strip_ink(self, figure, pixels, colour, columns=None):
        """The share of the strip the colour covers, in these columns."""
        left, top, right, bottom = (int(v) for v in figure.strip())
        xs = columns or range(left, right)
        ys = range(top, bottom)
        return sum(coverage(pixels[y][x], colour) for x in xs for y in ys) / (
            len(xs) * len(ys))

    def test_one_failure_in_a_hundred_draws_nearly_the_day_without_any(self):
        day = 86400
        lottery = random.Random(2730)
        failed = {i for i in range(day) if lottery.random() < 0.01}
        clean = made_log(os.path.join(self.scratch, "clean.csv"), day, lambda i: None)
        spotted = made_log(os.path.join(self.scratch, "spotted.csv"), day,
                           lambda i: "no_reply" if i in failed else None)
        figure, pixels = self.rendered(clean)
        spotted_figure, spotted_pixels = self.rendered(spotted)
        colour = spotted_figure.status_colour("no_reply")
        left, right = int(figure.left) + 1, int(figure.right) - 1
        top, bottom = int(figure.top) + 1, int(figure.bottom) - 1
        # The same picture of the readings, the line unbroken...
        differing = sum(1 for y in range(top, bottom) for x in range(left, right)
                        if any(abs(a - b) > 40 for a, b in
                               zip(pixels[y][x], spotted_pixels[y][x])))
        self.assertLess(differing, 0.005 * (right - left) * (bottom - top))
        # ...and 1% of the strip inked, where the clean day has none.
        self.assertLess(self.strip_ink(figure, pixels, colour), 0.001)
        ink = self.strip_ink(spotted_figure, spotted_pixels, colour)
        self.assertTrue(0.005 < ink < 0.02, ink)
        self.assertIn("no reply %d (%.2f%%)" % (len(failed), 100 * len(failed) / day),
                      spotted_figure.find("text", "failed-1").text)

    def test_a_two_hour_outage_is_marked_in_its_place_at_its_width(self):
        outage = range(10 * 3600, 12 * 3600)
        log = made_log(os.path.join(self.scratch, "outage.csv"), 86400,
                       lambda i: "no_reply" if i in outage else None)
        figure, pixels = self.rendered(log, "fr")
        colour = figure.status_colour("no_reply")
        left, top, right, bottom = (int(v) for v in figure.strip())
        full = [x for x in range(left, right)
                if all(coverage(pixels[y][x], colour) > 0.9 for y in range(top, bottom))]
        start, end = figure.x_of(outage[0]), figure.x_of(outage[-1] + 1)
        self.assertEqual(full, list(range(full[0], full[-1] + 1)))  # one stretch
        self.assertLess(abs(full[0] - start), 2.5, (full[0], start))
        self.assertLess(abs(full[-1] + 1 - end), 2.5, (full[-1], end))
        # Nothing else of the strip, and no line across the outage.
        self.assertLess(self.strip_ink(figure, pixels, colour,
                                       [x for x in range(left, right)
                                        if not start - 3 < x < end + 3]), 0.001)
        line = [x for y in range(int(figure.top) + 2, int(figure.bottom) - 2)
                for x in range(int(start) + 3, int(end) - 3)
                if all(abs(a - b) <= 40 for a, b in zip(pixels[y][x], LINE))]
        self.assertEqual(line, [])
        self.assertIn("pas de réponse 7200 (8,33 %)", figure.find("text", "failed-1").text)

    def test_readings_alone_between_failures_stay_visible(self):
        # A reading a minute, every other one failed: each reading a dot.
        log = made_log(os.path.join(self.scratch, "alternate.csv"), 400,
                       lambda i: "late" if i % 2 else None)
        with open(log) as file:
            lines = file.read().splitlines()
        with open(log, "w", newline="") as file:  # a minute apart, not a second
            file.write(lines[0] + "\r\n")
            for i, line in enumerate(lines[1:]):
                t = (datetime(2026, 12, 21) + timedelta(minutes=i)).strftime(
                    "%Y-%m-%dT%H:%M:%S.000+01:00")
                file.write(t + line[29:] + "\r\n")
        figure, pixels = self.rendered(log)
        rows = read_rows(log)
        top, bottom = int(figure.top) + 1, int(figure.bottom) - 1
        checked = 0
        for t, value, _ in rows:
            if value is None:
                continue
            x = round(figure.x_of((t - rows[0][0]).total_seconds()))
            y = round(figure.y_of(value))
            if not (figure.left + 4 < x < figure.right - 4 and top + 4 < y < bottom - 4):
                continue  # a dot at the frame's edge is half hidden
            checked += 1
            dot = [(a, b) for a in range(x - 3, x + 4) for b in range(max(top, y - 3), min(bottom, y + 4))
                   if all(abs(p - q) <= 60 for p, q in zip(pixels[b][a], LINE))]
            self.assertGreaterEqual(len(dot), 9, (t, value, x, y))
        self.assertGreater(checked, 150)

    def demo_log(self, path, *args):
        """As the demo makes one, with the meter silent for a while: good
        readings of a changing display, failed ones, good ones again."""
        for options, count, status in (
                (("--display", "1.200", "--display", "1.500", "--display", "1.350"), 6, 0),
                (("--silent",), 3, 3),
                (("--display", "0.800", "--display", "1.100"), 4, 0)):
            meter = self.meter(1, *options)
            done = self.watch(path, *args, count=count)
            self.assertEqual(done.returncode, status, done)
            meter.stop()
        return path

    def test_the_demos_log_in_french_and_english(self):
        # Names as a French lab gives them, which Windows' narrow calls
        # cannot open.
        log = self.demo_log(os.path.join(self.scratch, "relevé.csv"))
        for language in ("fr", "en"):
            with self.subTest(language=language):
                svg = os.path.join(self.scratch, "démo-%s.svg" % language)
                self.plot(log, svg, "--lang", language)
                figure = self.check(log, svg, "no_reply")
                # As the end-of-watch summary writes them: the display's
                # decimals, one more for the mean.
                values = [v for _, v, _ in read_rows(log) if v is not None]
                words = {"fr": "%d lectures : min %.3f V, moyenne %.4f V, max %.3f V",
                         "en": "%d readings: min %.3f V, mean %.4f V, max %.3f V"}[language]
                expected = words % (len(values), min(values), sum(values) / len(values),
                                    max(values))
                if language == "fr":
                    expected = expected.replace(".", ",")
                self.assertEqual(figure.find("text", "stats-1").text, expected)

    @unittest.skipUnless(SOFFICE, "needs LibreOffice")
    def test_the_demos_log_opened_in_libreoffice_draw(self):
        log = self.demo_log(os.path.join(self.scratch, "demo.csv"))
        svg = os.path.join(self.scratch, "demo.svg")
        self.plot(log, svg, "--lang", "fr")
        self.check(log, svg, "no_reply", render=self.drawn_by_libreoffice)

    @unittest.skipUnless(SOFFICE, "needs LibreOffice Calc (libreoffice-calc-nogui)")
    def test_the_log_saved_back_by_libreoffice(self):
        log = self.demo_log(os.path.join(self.scratch, "tableur.csv"), "--csv-format", "tableur")
        self.save_back(log, DOUBLE_CLICK, SAVE_SPREADSHEET)
        with open(log, "rb") as file:
            self.assertFalse(file.read().startswith(b"\xef\xbb\xbf"))
        svg = os.path.join(self.scratch, "tableur.svg")
        done = self.plot(log, svg, "--lang", "fr")
        self.assertEqual(done.stderr, b"")
        self.check(log, svg, "no_reply")

    def test_a_million_rows_with_a_spike_each_way_and_a_cut_last_line(self):
        log = os.path.join(self.scratch, "week.csv")
        start = datetime(2026, 12, 21, 0, 0, 0)
        lines = ["time,port,reply,range_code,range,value,unit,status"]
        for i in range(1000000):
            t = (start + timedelta(milliseconds=50 * i)).strftime("%Y-%m-%dT%H:%M:%S.%f")[:23]
            if 400000 <= i < 430000:
                lines.append(t + "+01:00,com1:,,,,,,no_reply")
                continue
            value = 1.000 + (i % 1000) / 10000 if i not in (123457, 765433) else (
                1.999 if i == 123457 else 0.002)
            lines.append('%s+01:00,com1:,00 01 13 CB 00,1,"DC voltage, 2 V range",%.3f,V,ok'
                         % (t, value))
        with open(log, "w", newline="") as file:
            file.write("\r\n".join(lines) + "\r\n2026-12-21T13:53:20.000+01:00,com1:,00 0")
        svg = os.path.join(self.scratch, "week.svg")
        done = self.plot(log, svg, "--lang", "en")
        self.assertIn("1 line skipped", done.stderr.decode("utf-8"))
        self.check(log, svg, "no_reply")


class BoundedByTheFigure(LogTest):
    """The figure's memory is the figure's, not the log's: a week's log
    takes a few megabytes, and ten million rows are drawn by the 32-bit
    Windows build as well."""

    def plot_measured(self, log, svg, *args):
        """The probe's run on the log, and on Linux its peak resident memory
        in kB as GNU time reads it from the kernel: a process that this
        test's own would fork carries the test's memory into its count."""
        words = ("--plot", self.name_of(log), "-o", self.name_of(svg), *args)
        if TARGET != "linux" or EMULATED:
            done = self.probe.run(*words, timeout=1800)
            return done.returncode, done.stderr, None
        if not os.path.exists("/usr/bin/time"):
            self.skipTest("needs GNU time (Debian's time)")
        peak = os.path.join(self.scratch, "peak")
        done = self.probe.run(*words, prefix=("/usr/bin/time", "-f", "%M", "-o", peak),
                              timeout=1800)
        with open(peak) as file:
            return done.returncode, done.stderr, int(file.read().split()[-1])

    def figure_text(self, svg, ident):
        for element in ET.parse(svg).getroot().iter(SVG + "text"):
            if element.get("id") == ident:
                return element.text
        raise AssertionError("no text " + ident)

    @unittest.skipIf(TARGET != "linux" or EMULATED,
                     "the kernel's count of a Linux process's own memory")
    def test_a_weeks_figure_takes_under_32_mb(self):
        week = 7 * 86400
        log = made_log(os.path.join(self.scratch, "week.csv"), week,
                       lambda i: "no_reply" if 200000 <= i < 203600 or i % 1000 == 7 else None)
        svg = os.path.join(self.scratch, "week.svg")
        status, errors, peak_kb = self.plot_measured(log, svg)
        self.assertEqual((status, errors), (0, b""))
        # The log is 54 MB: a figure that held its rows would take more.
        self.assertLess(peak_kb, 32 * 1024)
        self.assertLess(os.path.getsize(svg), 1000000)
        self.assertEqual(self.figure_text(svg, "stats-1").split(":")[0],
                         "%d readings" % (week - 3600 - 601))

    def test_ten_million_rows_are_drawn(self):
        # Ten rows a second for 278 hours, one in a thousand failed: an hour
        # made once, then written with each hour's own time.
        hour = []
        for i in range(36000):
            t = "2026-12-01T00:%02d:%02d.%03d+01:00" % (i // 600, i // 10 % 60, i % 10 * 100)
            hour.append(FAILED_ROW % (t, "late") if i % 1000 == 999 else
                        ROW % (t, 1 + (i % 1000) / 1000))
        hour = "".join(hour).encode()
        rows = 10000000
        log = os.path.join(self.scratch, "large.csv")
        with open(log, "wb") as file:
            file.write(HEADER_LINE)
            for h in range(rows // 36000 + 1):
                stamp = (datetime(2026, 12, 1) + timedelta(hours=h)).strftime("%Y-%m-%dT%H")
                part = hour.replace(b"2026-12-01T00", stamp.encode())
                left = rows - h * 36000
                if left < 36000:
                    part = b"".join(part.splitlines(keepends=True)[:left])
                file.write(part)
        svg = os.path.join(self.scratch, "large.svg")
        status, errors, peak_kb = self.plot_measured(log, svg, "--lang", "fr")
        self.assertEqual((status, errors), (0, b""))
        failed = rows // 1000
        self.assertEqual(self.figure_text(svg, "stats-1").split(":")[0].strip(),
                         "%d lectures" % (rows - failed))
        self.assertIn("en retard %d (0,10 %%)" % failed, self.figure_text(svg, "failed-1"))
        if peak_kb is not None:
            self.assertLess(peak_kb, 32 * 1024)


class WhatCannotBeDone(LogTest):
    def test_a_log_that_cannot_be_read_and_a_figure_that_cannot_be_written(self):
        log = os.path.join(self.scratch, "relevé.csv")
        with open(log, "w") as file:
            file.write("time,port,reply,range_code,range,value,unit,status\n")
        missing = os.path.join(self.scratch, "no such folder", "figure.svg")
        absent = os.path.join(self.scratch, "absent.csv")
        # Another program's file, given by mistake, and an empty one.
        notes = os.path.join(self.scratch, "notes.txt")
        with open(notes, "w") as file:
            file.write("Bonjour,\nles mesures de mardi\n")
        empty = os.path.join(self.scratch, "empty.csv")
        open(empty, "w").close()
        linux = TARGET == "linux"
        # Each says why, in the system's own name, as the watch's log does.
        cases = [(("--plot", self.name_of(absent)), 1,
                  "cannot read the log %s: no such file (%s)\n" % (
                      self.name_of(absent),
                      "ENOENT" if linux else "ERROR_FILE_NOT_FOUND")),
                 (("--plot", self.name_of(self.scratch)), 1,
                  "cannot read the log %s: it is not a plain file (%s)\n" % (
                      self.name_of(self.scratch),
                      "EISDIR" if linux else "ERROR_ACCESS_DENIED")),
                 (("--plot", self.name_of(log), "-o", self.name_of(missing)), 5,
                  "cannot write the figure to %s: no such folder (%s)\n" % (
                      self.name_of(missing),
                      "ENOENT" if linux else "ERROR_PATH_NOT_FOUND")),
                 (("--plot", self.name_of(absent), "--lang", "fr"), 1,
                  "impossible de lire le relevé %s : aucun fichier de ce nom (%s)\n" % (
                      self.name_of(absent),
                      "ENOENT" if linux else "ERROR_FILE_NOT_FOUND")),
                 (("--plot", self.name_of(notes)), 1,
                  "cannot read the log %s: it holds no reading log (no header, no row)\n"
                  % self.name_of(notes)),
                 (("--plot", self.name_of(empty), "--lang", "fr"), 1,
                  "impossible de lire le relevé %s : il ne contient aucun relevé "
                  "(ni en-tête, ni ligne)\n" % self.name_of(empty))]
        if linux:
            cases.append((("--plot", log, "-o", "/dev/full"), 5,
                          "cannot write the figure to /dev/full: the disk is full (ENOSPC)\n"))
        for args, status, words in cases:
            with self.subTest(args=args):
                done = self.probe.run(*args)
                self.assertEqual(done.returncode, status, done)
                self.assertIn(words, done.stderr.decode("utf-8"))
        # An empty log still makes a figure, which says so.
        done = self.probe.run("--plot", self.name_of(log), "--lang", "fr")
        self.assertEqual(done.returncode, 0, done)
        self.assertIn("aucune lecture dans ce relevé", done.stdout.decode("utf-8"))
        ET.fromstring(done.stdout)

    def test_a_figure_never_written_over_a_log(self):
        # The log under other spellings and links, and other logs of
        # either form: each refused before anything is written.
        folder = os.path.join(self.scratch, "t")
        os.makedirs(folder)
        log = os.path.join(folder, "b.csv")
        row = "2026-12-22T17:05:03.123+01:00,com1:,00 01 13 CB 00,1,2 V,1.234,V,ok\r\n"
        logs = {log: b"time,port,reply,range_code,range,value,unit,status\r\n" + row.encode(),
                os.path.join(folder, "other.csv"): row.encode(),
                os.path.join(folder, "tableur.csv"):
                    "\ufefftime;port;reply;range_code;range;value;unit;status\r\n"
                    "22/12/2026 17:05:03;com1:;;6;Test diode;0,543;;ok\r\n".encode()}
        for path, data in logs.items():
            with open(path, "wb") as file:
                file.write(data)
        same = "the figure would destroy it"
        cases = [(os.path.join(folder, "..", "t", "b.csv"), same),
                 (os.path.join(folder, "other.csv"), "holds a reading log"),
                 (os.path.join(folder, "tableur.csv"), "holds a reading log")]
        # Links made on the host, which Wine follows as Linux does.
        os.symlink("b.csv", os.path.join(folder, "link.csv"))
        os.link(log, os.path.join(folder, "hard.csv"))
        cases += [(os.path.join(folder, "link.csv"), same),
                  (os.path.join(folder, "hard.csv"), same)]
        for output, words in cases:
            for language, said in (("en", words), ("fr", "donnez à --output un autre fichier")):
                with self.subTest(output=output, language=language):
                    done = self.probe.run("--plot", self.name_of(log), "-o",
                                          self.name_of(output), "--lang", language)
                    self.assertEqual(done.returncode, 2, done)
                    self.assertIn(said, done.stderr.decode("utf-8"))
                    for path, data in logs.items():
                        with open(path, "rb") as file:
                            self.assertEqual(file.read(), data, path)
        # Standard output appended to the log itself. (Wine tells nothing
        # of a standard output that a Linux process handed it.)
        if TARGET == "linux":
            with open(log, "ab") as out:
                done = self.probe.run("--plot", self.name_of(log), stdout=out)
            self.assertEqual(done.returncode, 2, done)
            self.assertIn("standard output goes to the log", done.stderr.decode("utf-8"))
            with open(log, "rb") as file:
                self.assertEqual(file.read(), logs[log])
        # Standard output redirected with ">" to the log or a link to it:
        # emptied before the probe runs, which it says in either language.
        if TARGET == "linux":
            for target in (log, os.path.join(folder, "link.csv")):
                for language, said in (("en", "the shell emptied it"),
                                       ("fr", "le shell l'a vidé")):
                    with self.subTest(target=target, language=language):
                        with open(target, "wb") as out:
                            done = self.probe.run("--plot", self.name_of(log),
                                                  "--lang", language, stdout=out)
                        self.assertEqual(done.returncode, 2, done)
                        self.assertIn(said, done.stderr.decode("utf-8"))
                        self.assertEqual(os.path.getsize(log), 0)
                    with open(log, "wb") as file:
                        file.write(logs[log])
        # A pipe with a program reading it is no log either: the figure
        # goes to it, without waiting for a writer to learn what it holds.
        if TARGET == "linux":
            fifo = os.path.join(folder, "pipe.svg")
            os.mkfifo(fifo)
            got = []
            reader = threading.Thread(target=lambda: got.append(open(fifo, "rb").read()))
            reader.start()
            done = self.probe.run("--plot", log, "-o", fifo, timeout=30)
            reader.join(30)
            self.assertEqual(done.returncode, 0, done)
            self.assertTrue(got and got[0].startswith(b"<?xml"), got)
        # A figure written before is no log: drawn again over it.
        figure = os.path.join(folder, "b.svg")
        for _ in range(2):
            done = self.probe.run("--plot", self.name_of(log), "-o", self.name_of(figure))
            self.assertEqual(done.returncode, 0, done)


if __name__ == "__main__":
    unittest.main()
