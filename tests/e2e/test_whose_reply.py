"""Whose reply is it: one table of meters, prompt and late, after each kind
of earlier run on the port (the driver, a scan; a watch's readings after
its own previous request), through every mode of the probe. The meter's
own record says which reply answered which request and what its delay
was: a late meter is never reported as answering, no reading is taken from
a reply to another request, and every delay the probe gives is the
meter's own."""

import concurrent.futures
import csv
import os
import re
import tempfile
import time
import unittest

from harness import DEADLINE_MS, EMULATED, ROOT, TARGET, WINE_FOLDER, WIRE_SLACK_MS, Meter
from test_probe import Probe, ProbeTest

# Each request gets the next of these displays, so that a reply names its
# request.
DISPLAYS = ["1.%03d" % n for n in range(101, 113)]
METER = ("--range", "1") + tuple(word for value in DISPLAYS for word in ("--display", value))
COVERED_MS = 4000  # the listening after a request: the deadline, then 3 s
# A busy machine wakes the probe late for a byte it has (80 ms seen on 2
# busy cores), and qemu-user's emulation adds its own lateness; a figure
# taken from the wrong request or from the open (400 ms off) still fails.
FIGURE_MS = 300 if EMULATED else 250
# A good meter and late ones, up to one later than the listening covers.
DELAYS = ([0, 600, 1100, 1500, 1900, 2450, 3000, 3900, 4500] if TARGET == "linux"
          else [0, 1500, 2450, 4500])
EARLIER = ("driver", "scan")
BEYOND_MS = 5000  # a meter that an earlier diagnosis leaves a reply on its way
WINE_PREFIXES = 4  # under Wine, the cases shared out over this many prefixes
MODES = ("diagnosis", "brief", "scan", "watch")
LATE_FIGURE = re.compile(r"answers after (\d+) ms")
FIRST_HEARD = re.compile(r"first request: a whole reply from \d+ ms \(([^)]*)\)")


def answers(meter):
    """The meter's record as (request time, first reply byte time, reply
    bytes), one per request it answered, in order."""
    events = meter.settle()
    requests = [event.ms for event in events if event.kind == "request"]
    replies = [event for event in events if event.kind == "reply"]
    groups = [replies[i:i + 5] for i in range(0, len(replies) - 4, 5)]
    return [(request, group[0].ms, b"".join(e.data for e in group))
            for request, group in zip(requests, groups)]


def run_mode(probe, meter, mode, interval="1", count=3, during=False, timeout=300):
    """Runs one mode of the probe on COM1's meter: its result, and the log's
    rows for a watch. With `during`, a host's driver run once the watch has
    begun: where it falls is the machine's, the verdict the record's."""
    if mode == "diagnosis":
        return probe.run("--port", probe.names[1], timeout=timeout), []
    if mode == "brief":
        return probe.run("--brief", "--port", probe.names[1], timeout=timeout), []
    if mode == "scan":
        return probe.run("--scan", timeout=timeout), []
    handle, log = tempfile.mkstemp(suffix=".csv", dir=ROOT if TARGET == "windows" else None)
    os.close(handle)
    os.unlink(log)
    name = ("Z:" + log.replace("/", "\\")) if TARGET == "windows" else log
    args = ("--watch", "--port", probe.names[1], "--interval", interval, "--count", str(count),
            "--csv", name)
    with concurrent.futures.ThreadPoolExecutor(1) as pool:
        watch = pool.submit(probe.run, *args, timeout=timeout)
        if during:
            meter.wait_for(1, "request", timeout=60)
            time.sleep(1.0)
            probe.driver("ea", "0")
        done = watch.result()
    rows = []
    if os.path.exists(log):
        with open(log, newline="", encoding="utf-8") as file:
            rows = list(csv.reader(file))[1:]
        os.unlink(log)
    return done, rows


class WhoseReply(ProbeTest):
    def run_case(self, probe, delay, earlier, mode):
        """What is wrong with one case; [] when nothing is."""
        meter = Meter(probe.links[1], *METER, "--delay", str(delay))
        try:
            before = probe.driver("ea", "0") if earlier == "driver" else None
            if earlier == "scan":
                probe.run("--scan")
            elif earlier == "diagnosis":
                probe.run("--port", probe.names[1])
            # The earlier run's requests, once the meter has seen it close.
            first = sum(1 for event in meter.settle() if event.kind == "request")
            done, rows = run_mode(probe, meter, mode, interval="1.5", timeout=200)
            record = answers(meter)
        finally:
            meter.stop()
        return self.judge(delay, mode, done, rows, record, first, before)

    def judge(self, delay, mode, done, rows, record, first, before):
        text = done.text
        what = "%r, status %d, rows %r" % (text, done.returncode, rows)
        failures = []
        delays = [reply - request for request, reply, _ in record]
        # The bytes the first request heard are some reply the meter sent.
        sent = [bytes_.hex().upper() for _, _, bytes_ in record]
        for heard in FIRST_HEARD.findall(text):
            if heard.replace(" ", "") not in sent:
                failures.append("the first request's bytes %r, the meter sent %r: %s"
                                % (heard, sent, what))
        own = min(delays) if delays else None  # the meter's delay, when idle
        if delay < 1000:
            # A good meter: a reading, and the one that answers the probe's
            # first request (the scan's and the driver's came before).
            shown = "".join(re.findall(r"^  \d+ ms  ([0-9A-F]{2})$", text, re.M))
            first_reply = record[first][2].hex().upper() if len(record) > first else None
            if mode == "scan":
                ok = done.returncode == 0 and "the meter answers: 1.1" in text
            elif mode == "watch":
                ok = (done.returncode == 0 and len(rows) == 3
                      and all(row[-1] == "ok" for row in rows)
                      and rows[0][2].replace(" ", "") == first_reply)
            else:
                ok = done.returncode == 0 and (mode == "brief" or shown == first_reply)
            if not ok:
                failures.append("a good meter not read as its own reply: " + what)
            return failures
        # The driver's deadline runs from its receive's start, which a busy
        # machine may put a little after its request: only a reply well past
        # the deadline on the meter's clock must be missed.
        driver_late = bool(record) and record[0][1] - record[0][0] > DEADLINE_MS + WIRE_SLACK_MS
        if before is not None and before != b"777\r\n" and driver_late:
            failures.append("the driver read a late meter: %r" % before)
        # Never a reading, in any mode.
        if "the meter answers:" in text or "a plausible reading" in text:
            failures.append("a late meter said to answer: " + what)
        if any(row[-1] == "ok" for row in rows):
            failures.append("an ok row for a late meter: " + what)
        if mode == "scan":
            if done.returncode != 3:
                failures.append("the scan found a late meter: " + what)
        elif mode == "watch":
            if done.returncode != 3 or len(rows) != 3:
                failures.append("not 3 failed readings: " + what)
            # A reply left by an earlier run can straddle a reading's
            # deadline: whole, it is asked again as a late one; held
            # mid-frame by a busy machine, its bytes come as a slow meter's
            # do. Never a reading.
            if any(row[-1] not in ("late", "unmatched", "no_reply", "slow") for row in rows):
                failures.append("a row's status: " + what)
        elif done.returncode not in (3, 6):
            failures.append("status: " + what)
        figures = [int(ms) for ms in LATE_FIGURE.findall(text)]
        if delay <= COVERED_MS:
            # The meter's own delay, each time the probe gives one.
            if mode != "scan" and not figures:
                failures.append("no delay given: " + what)
            for figure in figures:
                if own is None or abs(figure - own) > FIGURE_MS:
                    failures.append("after %d ms, the meter's record %r: %s"
                                    % (figure, own, what))
        elif figures:
            failures.append("a figure beyond the listening: " + what)
        return failures

    def test_a_late_meter_is_never_reported_as_answering(self):
        cases = [(delay, earlier, mode) for delay in DELAYS for earlier in EARLIER
                 for mode in MODES]
        # A meter later than the listening, probed again: the last run's
        # reply comes to the first request in time, and the replies to the
        # first requests while the line goes quiet.
        cases += [(BEYOND_MS, "diagnosis", mode) for mode in MODES]
        if TARGET == "linux":
            # Each case has its own ports.
            def run(case):
                probe = Probe()
                try:
                    return [(case, self.run_case(probe, *case))]
                finally:
                    probe.close()
            shares = cases
        else:
            # Under Wine a COM1 is a prefix's: a few prefixes, each taking
            # its share of the cases one at a time.
            def run(k):
                probe = Probe(os.path.join(WINE_FOLDER, "whose-%d" % k))
                results = []
                for case in cases[k::WINE_PREFIXES]:
                    probe.clear()
                    results.append((case, self.run_case(probe, *case)))
                probe.clear()
                return results
            shares = range(WINE_PREFIXES)
        with concurrent.futures.ThreadPoolExecutor(len(shares)) as pool:
            results = [result for share in pool.map(run, shares) for result in share]
        for (delay, earlier, mode), failures in results:
            with self.subTest(delay=delay, earlier=earlier, mode=mode):
                self.assertEqual(failures, [])


def meter_replies(meter):
    """The meter's record as requests (their times) and replies (first
    byte's time, bytes), the k-th reply answering the k-th request."""
    events = meter.settle()
    requests = [event.ms for event in events if event.kind == "request"]
    replies = [event for event in events if event.kind == "reply"]
    groups = [replies[i:i + 5] for i in range(0, len(replies) - 4, 5)]
    return requests, [(group[0].ms, b"".join(e.data for e in group)) for group in groups]


def good_readings(done, rows, replies):
    """The requests whose replies a run called good readings, by the k-th
    request's display: a watch's ok rows, or a diagnosis's, --brief's or
    scan's reading when its status says it is one (the diagnosis shows the
    display of any whole reply)."""
    if rows:
        return [next((k for k, (_, b) in enumerate(replies) if b == bytes.fromhex(row[2])), -1)
                for row in rows if row[-1] == "ok"]
    if done.returncode != 0:
        return []
    return [TURNS.index(value) for value in SHOWN.findall(done.text)]


def answers_the_latest(requests, replies, k):
    """Whether reply k began after its own request and before any later
    one: the reply a receive after that request takes as the request's."""
    if k >= len(replies) or k >= len(requests):
        return False
    start = replies[k][0]
    return requests[k] <= start and all(start < at for at in requests[k + 1:])


# Each request its own display, in turn, so that a value names its request.
TURNS = ["1.%03d" % n for n in range(101, 161)]
TURNS_METER = ("--range", "1") + tuple(w for value in TURNS for w in ("--display", value))
SHOWN = re.compile(r"(?:the meter answers|  display): (1\.1\d\d) V")
# (what, meter options, a driver run before, mode, a driver run during)
SITUATIONS = [
    # A host's driver run leaves its reply late; the probe's own request
    # is answered at once behind it: two frames together.
    ("two frames together, diagnosis", ("--delay", "1750", "--faulty", "1"), True,
     "diagnosis", False),
    ("two frames together, --brief", ("--delay", "2250", "--faulty", "1"), True,
     "brief", False),
    ("two frames together, first watch row", ("--delay", "1500", "--faulty", "1"), True,
     "watch", False),
    ("a driver run during a watch", ("--delay", "1750"), False, "watch", True),
    # A meter later than the listening: the reading after a silent one
    # hears the earlier request's reply.
    ("a watch after a silent reading", ("--delay", "9500"), False, "watch", False),
    ("a watch after a silent reading, after a driver run", ("--delay", "5750"), True,
     "watch", False),
]


class TwoSituations(ProbeTest):
    """The two situations where the probe once logged another request's
    reply as its own good reading, in every mode they arise in: each
    reading the probe calls good is, by the virtual meter's record, the
    reply to the request sent just before it, and every delay it gives is
    the meter's, none past the listening."""

    def run_situation(self, probe, options, before, mode, during):
        meter = Meter(probe.links[1], *TURNS_METER, *options)
        try:
            if before:
                probe.driver("ea", "0")
            done, rows = run_mode(probe, meter, mode, count=5 if during else 4,
                                  during=during)
            requests, replies = meter_replies(meter)
        finally:
            meter.stop()
        return done, rows, requests, replies

    def judge_situation(self, options, done, rows, requests, replies):
        what = "%r, status %d, rows %r, requests %r, replies %r" % (
            done.text, done.returncode, rows, requests, replies)
        failures = []
        # The request each reading called good answers: the k-th request
        # gets the k-th display. The diagnosis shows the display of any
        # whole reply; it calls it good by its status.
        good = good_readings(done, rows, replies)
        for k in good:
            if not answers_the_latest(requests, replies, k):
                failures.append("a good reading that is another request's reply (%d): %s"
                                % (k, what))
        if done.returncode == 0 and not good and not rows:
            failures.append("status 0 without a good reading: " + what)
        delay = int(options[options.index("--delay") + 1])
        figures = [int(ms) for ms in LATE_FIGURE.findall(done.text)]
        if delay > COVERED_MS and figures:
            failures.append("a figure beyond the listening: " + what)
        for figure in figures:
            if abs(figure - delay) > FIGURE_MS:
                failures.append("after %d ms, the meter's %d: %s" % (figure, delay, what))
        return failures

    def test_no_good_reading_is_another_requests_reply(self):
        cases = SITUATIONS

        def run(k):
            if TARGET == "linux":
                probe = Probe()
                share = [cases[k]]
            else:
                probe = Probe(os.path.join(WINE_FOLDER, "situations-%d" % k))
                share = cases[k::WINE_PREFIXES]
            results = []
            try:
                for case in share:
                    probe.clear()
                    results.append((case, self.run_situation(probe, *case[1:])))
            finally:
                probe.close() if TARGET == "linux" else probe.clear()
            return results

        shares = range(len(cases)) if TARGET == "linux" else range(WINE_PREFIXES)
        with concurrent.futures.ThreadPoolExecutor(len(shares)) as pool:
            results = [result for share in pool.map(run, shares) for result in share]
        for (what, options, *_), (done, rows, requests, replies) in results:
            with self.subTest(situation=what):
                self.assertEqual(self.judge_situation(options, done, rows, requests, replies),
                                 [])

    def test_the_diagnosis_tells_the_frame_that_came_behind_the_first(self):
        # Two frames together: the late reply to a host's driver run, and at
        # once behind it the reply to the probe's request. What the probe
        # tells after the first request's reply is what the meter's record
        # shows it sent between that reply and the probe's next request.
        meter = Meter(self.probe.links[1], *TURNS_METER, "--delay", "1750", "--faulty", "1")
        try:
            self.probe.driver("ea", "0")
            done = self.probe.run("--port", self.probe.names[1])
            requests, replies = meter_replies(meter)
        finally:
            meter.stop()
        text = done.text
        if replies[0][0] < requests[1]:
            # The probe's request went out after the late reply came, which
            # it heard before asking.
            self.assertIn("bytes came before the request (5 in", text)
            return
        first = re.search(r"^  first request: a whole reply from \d+ ms \(([^)]*)\)\n"
                          r"(?:  (\d+) more bytes? came within \d+ ms after the reply, "
                          r"without a request\n)?", text, re.M)
        self.assertIsNotNone(first, text)
        self.assertEqual(first.group(1).replace(" ", ""), replies[0][1].hex().upper(), text)
        # The request again at once, after the first.
        self.assertGreater(len(requests), 2, text)
        behind = sum(len(data) for at, data in replies
                     if replies[0][0] < at < requests[2])
        self.assertEqual(behind, 5, (requests, replies))
        self.assertEqual(int(first.group(2) or 0), behind, text)

GOOD = ("--range", "1", "--display", "1.234")
# (what, meter options, exit status, words the diagnosis must hold, words it
# must not)
AFTER_REPLY = [
    ("one extra frame after each reply", GOOD + ("--extra", "00 01 13 CB 00"), 0,
     ["a plausible reading", "5 more bytes came at once after the reply"],
     ["sends continuously"]),
    ("six bytes after each reply", GOOD + ("--extra", "FF FF FF FF FF FF"), 0,
     ["6 more bytes came within"], ["sends continuously"]),
    ("a flood", GOOD + ("--flood",), 4, ["the meter sends continuously ("], []),
    ("a half-duplex echo", ("--reply", "20 00 01 13 CB 00"), 4,
     ["the line sends the request back"], ["a plausible reading"]),
    ("bytes 100 ms apart", GOOD + ("--gap", "100"), 0, ["a plausible reading"], []),
]
RUNS = 3 if TARGET == "linux" else 1


class Figures(ProbeTest):
    """Every time figure of the diagnosis from one clock: none above the
    time it covers, each byte within the receive's total."""

    def run_case(self, probe, options):
        meter = Meter(probe.links[1], *options)
        try:
            done = probe.run("--port", probe.names[1])
            # How long the meter itself sent bytes after its first reply.
            events = meter.settle()
            replies = [event.ms for event in events if event.kind == "reply"]
            extra = [event.ms for event in events if event.kind == "extra"]
            done.after_ms = (max(e for e in extra if e < replies[5]) - replies[4]
                             if extra and len(replies) > 5 else None)
        finally:
            meter.stop()
        return done

    def test_the_figures_after_a_reply_are_true(self):
        cases = [case for case in AFTER_REPLY for _ in range(RUNS)]

        def run(case):
            probe = Probe() if TARGET == "linux" else self.probe
            try:
                return case, self.run_case(probe, case[1])
            finally:
                if TARGET == "linux":
                    probe.close()
                else:
                    probe.clear()

        workers = len(cases) if TARGET == "linux" else 1
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            results = list(pool.map(run, cases))
        for (what, _, status, words, absent), done in results:
            with self.subTest(meter=what):
                text = done.text
                self.assertEqual(done.returncode, status, text)
                for word in words:
                    self.assertIn(word, text)
                for word in absent:
                    self.assertNotIn(word, text)
                times = [int(ms) for ms in re.findall(r"^  (\d+) ms  [0-9A-F]{2}$", text, re.M)]
                totals = [int(ms) for ms in re.findall(r"^  \d of 5 bytes in (\d+) ms$", text, re.M)]
                self.assertTrue(totals, text)
                # Each byte within the receive that took it.
                self.assertLessEqual(max(times[:5], default=0), totals[0], text)
                after = re.findall(
                    r"(?:more bytes? came within|continuously \(\d+ bytes in) (\d+) ms", text)
                # Over no longer than the 200 ms of listening after the reply,
                # give or take the last receive's waking up.
                for ms in after:
                    self.assertLessEqual(int(ms), 200 + FIGURE_MS, text)
                # The figure the meter's own record gives, for bytes that stop.
                if after and done.after_ms is not None and status == 0:
                    self.assertLessEqual(abs(int(after[0]) - done.after_ms), FIGURE_MS,
                                         (done.after_ms, text))


if __name__ == "__main__":
    unittest.main()
