"""One table of fault meters, each through every mode of the probe: the
diagnosis, --brief, --scan and --watch --csv name the same cause, with the
same exit status, whichever mode looks at the meter."""

import csv
import os
import re
import tempfile
import unittest

from harness import ROOT, TARGET, WIRE_SLACK_MS, hold_port
from test_probe import GOOD, ProbeTest

# The late reply that the driver gave up on, as the next run's open meets it.
LATE_REPLY = bytes.fromhex("00 01 13 CB 00")
LATE_REPLY_ON_OPEN = ("--on-open", LATE_REPLY.hex(" "), "--on-open-delay", "150")

# A figure of a second or more, for a meter right at the deadline.
SECOND_OR_MORE = re.compile(r"the meter answers after 1\d{3} ms")

# (what, meter options, exit status, the diagnosis's words, the one line's
# words for --brief and --watch, the scan's words, the log's status keyword)
FAULT_METERS = [
    ("silent", GOOD + ("--silent",), 3, "no reply: the meter is switched off",
     "silent (no reply, even", "silent (late?)", "no_reply"),
    # The scan keeps to one deadline for all ports: it cannot wait for a
    # late meter, and says that a silent port may be one.
    ("late", GOOD + ("--delay", "1500"), 3, "the meter answers after 1",
     "late: the meter answers after 1", "silent (late?)", "late"),
    # Run just after the driver, which gave up on it: that reply comes after
    # the probe's open, before its request, and is no reply of its own. The
    # meter sends it 150 ms into the open that lasts, however late the probe
    # starts, well within the probe's listening before its request. The scan
    # keeps to one deadline and does not listen before its request.
    ("late, after the driver", GOOD + ("--delay", "1100") + LATE_REPLY_ON_OPEN, 3,
     "bytes came before the request (5 in", "; bytes came before the request (5 in",
     None, "late"),
    # A probe held by a busy machine between its open and the purge that
    # ends its open sequence for longer than those 150 ms has the purge
    # take that reply, as the driver's open would: the late meter alone
    # is left, and never a reading.
    ("late, after the driver", GOOD + ("--delay", "1100") + LATE_REPLY_ON_OPEN, 3,
     "the meter answers after 1", "late: the meter answers after 1", None, "late"),
    # A silent meter with one stray reply on its line, past the deadline:
    # nothing answers the requests, not even as the line goes quiet.
    ("silent, one stray reply",
     GOOD + ("--silent", "--on-open", LATE_REPLY.hex(" "), "--on-open-delay", "1500"), 3,
     "no reply: the meter is switched off", "silent (no reply, even", "silent (late?)",
     "no_reply"),
    # Late once, then prompt: the request again, once the late reply has
    # come, has its own at once, which no reply to another request left on
    # its way could be: the first request's delay is the meter's.
    ("late once", GOOD + ("--delay", "1500", "--faulty", "1"), 3,
     "the meter answers after 1", "late: the meter answers after 1", "silent (late?)",
     "late"),
    ("at the deadline", GOOD + ("--delay", "1000"), 0, "a plausible reading",
     "the meter answers: 1.234 V", "the meter answers: 1.234 V", "ok"),
    # Right at the deadline the driver itself now and then misses the reply
    # or part of it (9 runs in 10 took it whole on a loaded machine): the
    # probe, on the same receive, then calls it late or too slow. Its
    # figure is the meter's second and the lateness of a busy machine,
    # which under qemu-user reached 177 ms.
    ("at the deadline", GOOD + ("--delay", "1000"), 3, SECOND_OR_MORE,
     re.compile("late: " + SECOND_OR_MORE.pattern), "silent (late?)", "late"),
    ("at the deadline", GOOD + ("--delay", "1000"), 3, "the meter answers too slowly",
     "too slow: ", "too slow: ", "slow"),
    # The scan's second request cannot follow a reply at the deadline
    # within another deadline, so it cannot tell whose that reply is; the
    # other modes ask again on a quiet line.
    ("at the deadline", GOOD + ("--delay", "1000"), 6, None, None,
     re.compile(r"cannot tell whose reply: it came at 1\d{3} ms"), "unmatched"),
    ("slow", GOOD + ("--gap", "300"), 3, "the meter answers too slowly",
     "too slow: 4 of 5 bytes", "too slow: 4 of 5 bytes", "slow"),
    ("cut", GOOD + ("--cut", "3"), 3, "the reply was cut short: 3 of 5 bytes",
     "reply cut short: 3 of 5 bytes", "reply cut short: 3 of 5 bytes", "short"),
    ("flood", GOOD + ("--flood",), 4, "the meter sends continuously",
     "sends continuously (", "sends continuously (", "flood"),
    ("garbage", ("--reply", "13 CB 00 00 01"), 4,
     "not a plausible reading from this meter",
     "answers, but not like this meter: 13 CB 00 00 01",
     "answers, but not like this meter: 13 CB 00 00 01", "not_plausible"),
    ("HOLD", ("--range", "0xFF", "--display", "1.234"), 4,
     "the meter is on HOLD", "the meter is on HOLD", "the meter is on HOLD", "hold"),
    ("held", GOOD, 1, "the port is held by another program",
     "cannot open: the port is held by another program",
     "cannot open: the port is held by another program", "open_failed"),
]


SILENT_OR_LATE = ("silent", "late", "late, after the driver", "silent, one stray reply")
AT_THE_DEADLINE = ("late once", "at the deadline")


class FaultMeters(ProbeTest):
    def fault_meter(self, what, options):
        meter = self.meter(1, *options)
        if what == "held":
            holder = hold_port(self.probe.links[1])
            self.addCleanup(os.close, holder)
        return meter

    def assert_late_reply_met_the_open(self, meter):
        """On the meter's clock: the late reply went out after the probe's
        open that lasted and before its request."""
        self.assertEqual(meter.sent_before_request(0), LATE_REPLY, meter.lines)
        sent = meter.events("on-open")
        self.assertLess(sent[-1].ms, meter.request_time(0))
        opened = max(ms for ms in meter.times("open") if ms <= sent[0].ms)
        self.assertGreaterEqual(sent[0].ms - opened, 150)

    # The table in three parts that run side by side, each part its own
    # test: the silent and late meters, those at the deadline or late once,
    # and the wrong replies.
    def test_every_mode_a_silent_or_late_meter_names_one_cause(self):
        self.check_every_mode(lambda what: what in SILENT_OR_LATE)

    def test_every_mode_b_meter_at_the_deadline_or_late_once_names_one_cause(self):
        self.check_every_mode(lambda what: what in AT_THE_DEADLINE)

    def test_every_mode_c_wrong_reply_names_one_cause(self):
        self.check_every_mode(
            lambda what: what not in SILENT_OR_LATE and what not in AT_THE_DEADLINE)

    def check_every_mode(self, chosen):
        """Every mode names the same cause with the same status, for the
        table's meters that `chosen` takes."""
        name = self.probe.names[1]
        handle, log = tempfile.mkstemp(suffix=".csv", dir=ROOT if TARGET == "windows" else None)
        os.close(handle)
        os.unlink(log)
        self.addCleanup(lambda: os.path.exists(log) and os.unlink(log))
        log_name = ("Z:" + log.replace("/", "\\")) if TARGET == "windows" else log
        outcomes = {}  # (meter, mode): the rows it may match
        for what, options, status, diagnosis, line, scanned, keyword in FAULT_METERS:
            if not chosen(what):
                continue
            if what == "held" and TARGET != "linux":
                continue  # Wine does not see a Linux process's lock
            for mode in ("diagnosis", "brief", "scan", "watch"):
                words = {"diagnosis": diagnosis, "scan": scanned}.get(mode, line)
                if words is None:
                    continue
                outcomes.setdefault((what, options, mode), []).append(
                    (status, diagnosis, line, scanned, keyword))
        for (what, options, mode), rows in outcomes.items():
            with self.subTest(meter=what, mode=mode):
                meter = self.fault_meter(what, options)
                if mode == "diagnosis":
                    done = self.probe.run("--port", name)
                elif mode == "brief":
                    done = self.probe.run("--brief", "--port", name)
                elif mode == "scan":
                    done = self.probe.run("--scan")
                else:
                    done = self.probe.run("--watch", "--port", name, "--interval", "0",
                                          "--count", "1", "--csv", log_name)
                    with open(log, newline="", encoding="utf-8") as file:
                        done.row = list(csv.reader(file))[-1]
                if what.endswith("after the driver"):
                    self.assert_late_reply_met_the_open(meter)
                meter.stop()
                failures = [self.mismatch(mode, done, *row) for row in rows]
                self.assertIn(None, failures, "\n".join(map(str, failures)))

    def test_the_probe_times_the_reply_from_the_request_as_the_meter_does(self):
        # The probe's receive is the driver's own, its clock started at the
        # request: the arrival it reports for the reply's last byte is when
        # the meter sent it after the request, on the meter's clock. A
        # probe whose clock started sooner (before its listening) would add
        # that much, and call a reply near the deadline late or too slow.
        # (Right at the deadline whether it is taken depends on the machine;
        # the table above accepts either there.)
        for _ in range(3):
            meter = self.meter(1, *GOOD, "--delay", "500")
            done = self.probe.run("--port", self.probe.names[1])
            self.assertEqual(done.returncode, 0, done.text)
            reported = [int(ms) for ms in re.findall(r"^  (\d+) ms  [0-9A-F]{2}$", done.text, re.M)]
            self.assertEqual(len(reported), 5, done.text)
            sent = meter.times("reply")[4] - meter.request_time(0)
            self.assertLess(abs(reported[-1] - sent), WIRE_SLACK_MS, (reported, meter.lines))
            meter.stop()

    def mismatch(self, mode, done, status, diagnosis, line, scanned, keyword):
        """None when the run gave this row's cause, else what differs."""
        name = self.probe.names[1]
        text = done.text
        if mode == "diagnosis":
            wanted = (status, [diagnosis, "What to do: " if status else "a plausible reading"])
        elif mode == "brief":
            if text.count("\n") != 1:
                return "not one line: %r" % text
            wanted = (status, [line])
        elif mode == "scan":
            ours = [row for row in text.splitlines() if row.strip().startswith('"%s"' % name)]
            if len(ours) != 1:
                return "not one line for %s: %r" % (name, text)
            text = ours[0]
            wanted = (0 if status == 0 else 3, [scanned])
        else:
            device = self.probe.links[1] if TARGET == "linux" else name
            if (done.row[1] != device or (done.row[5] != "") != (status == 0)
                    or done.row[-1] != keyword):
                return "row %r" % done.row
            # One reading: the watch's status is 0 for a reading, 3 when it
            # failed.
            wanted = (0 if status == 0 else 3, [line])
        if done.returncode != wanted[0]:
            return "status %d, not %d: %r" % (done.returncode, wanted[0], text)
        # Words are a text the output holds, or a pattern it matches.
        missing = [words for words in wanted[1]
                   if not (words.search(text) if isinstance(words, re.Pattern) else words in text)]
        return "no %r in %r" % (missing, text) if missing else None

if __name__ == "__main__":
    unittest.main()
