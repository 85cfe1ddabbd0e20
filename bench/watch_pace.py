#!/usr/bin/env python3
"""Prints how long the probe's watch takes a reading, on the virtual meter's
clock: the time from one reading's first request to the next one's, for a
meter that answers, one that is silent and one that cuts its reply short,
and for the readings after the first, the time from each open to its first
request (a wait for a quiet line) and from that request to the close.
Then, for the answering meter at intervals of 0.5, 1 and 3 s, what a
reading after the first costs: how long it holds the port (open to
close), how long from its open to its first request, and how many
requests it sends. The figures the documents give for a silent meter come
from here; nothing is asserted.

    python3 bench/watch_pace.py [linux|windows] [READINGS]

The build is also chosen as the tests choose it (TES2730_TARGET).
"""

import os
import statistics
import sys

from timing import ROOT

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
if len(sys.argv) > 1:
    os.environ["TES2730_TARGET"] = sys.argv[1]
from harness import TARGET, Meter  # noqa: E402
from test_probe import GOOD, Probe  # noqa: E402

READINGS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
INTERVALS = ["0.5", "1", "3"]

# (what, meter options), each watched with the default interval of 1 s.
CASES = [
    ("answering", GOOD),
    ("silent", GOOD + ("--silent",)),
    ("cut short (3 bytes)", GOOD + ("--cut", "3")),
]


def open_request_close(meter):
    """(open to first request, first request to close) in ms, one pair per
    reading."""
    pairs, opened, asked = [], None, None
    for event in meter.settle():
        if event.kind == "open":
            opened, asked = event.ms, None
        elif event.kind == "request" and opened is not None and asked is None:
            asked = event.ms
        elif event.kind == "close" and asked is not None:
            pairs.append((asked - opened, event.ms - asked))
            opened, asked = None, None
    return pairs


def held_per_reading(meter):
    """(open to close, open to first request, requests) in ms, one triple
    per open of the port."""
    readings, opened, asked, requests = [], None, None, 0
    for event in meter.settle():
        if event.kind == "open":
            opened, asked, requests = event.ms, None, 0
        elif event.kind == "request" and opened is not None:
            asked = event.ms if asked is None else asked
            requests += 1
        elif event.kind == "close" and opened is not None:
            if asked is not None:
                readings.append((event.ms - opened, asked - opened, requests))
            opened = None
    return readings


def interval_costs(probe):
    print()
    print("answering meter, readings after the first, medians (max)")
    print("%-10s %17s %17s %12s" % ("interval", "port held ms", "open>request ms",
                                    "requests"))
    for interval in INTERVALS:
        meter = Meter(probe.links[1], *GOOD)
        try:
            done = probe.run("--watch", "--port", probe.names[1], "--interval",
                             interval, "--count", str(READINGS), timeout=600)
            if done.returncode != 0:
                raise RuntimeError("watch failed: %r" % done)
            later = held_per_reading(meter)[1:]
            columns = []
            for k, form in enumerate(("%7.0f (%5.0f)", "%7.0f (%5.0f)", "%7.1f (%3d)")):
                values = [reading[k] for reading in later]
                columns.append(form % (statistics.median(values), max(values)))
            print("%-10s %17s %17s %12s" % (interval + " s", *columns))
        finally:
            meter.stop()


def main():
    probe = Probe()
    try:
        print("%s build, --watch --count %d, interval 1 s" % (TARGET, READINGS))
        print("%-22s %11s %11s %11s %9s %13s %13s" % (
            "meter", "first gap s", "later med s", "later max s", "requests",
            "open>request", "request>close"))
        for what, options in CASES:
            meter = Meter(probe.links[1], *options)
            try:
                done = probe.run("--watch", "--port", probe.names[1],
                                 "--count", str(READINGS), timeout=600)
                if done.returncode not in (0, 3):
                    raise RuntimeError("watch failed: %r" % done)
                gaps = [ms / 1000 for ms in meter.reading_gaps()]
                later = gaps[1:] or gaps
                pairs = open_request_close(meter)[1:]
                print("%-22s %11.3f %11.3f %11.3f %9d %10.0f ms %10.0f ms" % (
                    what, gaps[0], statistics.median(later), max(later),
                    len(meter.times("request")),
                    statistics.median(p[0] for p in pairs),
                    statistics.median(p[1] for p in pairs)))
            finally:
                meter.stop()
        interval_costs(probe)
    finally:
        probe.close()


if __name__ == "__main__":
    main()
