#!/usr/bin/env python3
"""Prints, from the virtual meter's record, how long the programs take on
the wire, beside the wall time of their whole run: for the driver, the time
from its request to its close of the port (its deadline on the wire); for
each cause the probe diagnoses, the time from its open to its request (its
listening before the request) and from its request to its close (the
deadline and the listening after it). Medians of a few runs; nothing is
asserted: the tests check these times, with their margins, on the meter's
clock.

    python3 bench/wire_times.py [linux|windows] [RUNS]

The build is also chosen as the tests choose it (TES2730_TARGET).
"""

import os
import statistics
import sys
import time

from timing import ROOT

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
if len(sys.argv) > 1:
    os.environ["TES2730_TARGET"] = sys.argv[1]
from harness import TARGET, Meter  # noqa: E402
from test_probe import GOOD, Probe  # noqa: E402

RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 3

# (what, meter options); one row per cause the probe tells apart.
CAUSES = [
    ("plausible reading", GOOD),
    ("silent", GOOD + ("--silent",)),
    ("late (1300 ms)", GOOD + ("--delay", "1300")),
    ("later than the port's limit (2500 ms)", GOOD + ("--delay", "2500")),
    ("too slow (gap 280 ms)", GOOD + ("--delay", "50", "--gap", "280")),
    ("cut short (3 bytes)", GOOD + ("--cut", "3")),
    ("flood", GOOD + ("--flood",)),
    ("hang-up after 2 bytes", GOOD + ("--hangup-after", "2")),
    ("not this meter's range (7)", ("--range", "7", "--display", "1.234")),
    ("HOLD", ("--range", "0xFF", "--display", "1.234")),
]

# (what, meter options) for the driver's run of "ea 0".
DRIVER_CASES = [
    ("answering", GOOD),
    ("silent", GOOD + ("--silent",)),
    ("late (1300 ms)", GOOD + ("--delay", "1300")),
]


def median(values):
    return statistics.median(values) if values else float("nan")


def measure(probe, options, run):
    """(wall s, open to request ms, request to close ms) medians of RUNS."""
    walls, listens, closes = [], [], []
    for _ in range(RUNS):
        meter = Meter(probe.links[1], *options)
        try:
            start = time.monotonic()
            run()
            walls.append(time.monotonic() - start)
            meter.settle()
            listens.append(meter.request_after_open(0))
            closes.append(meter.close_after_request(0))
        finally:
            meter.stop()
    return median(walls), median(listens), median(closes)


def main():
    probe = Probe()
    try:
        print("%s build, medians of %d runs" % (TARGET, RUNS))
        print("%-40s %8s %14s %14s" % ("driver ea 0, meter", "wall s", "open>request", "request>close"))
        for what, options in DRIVER_CASES:
            wall, listen, close = measure(probe, options, lambda: probe.driver("ea", "0"))
            print("%-40s %8.3f %11.1f ms %11.1f ms" % (what, wall, listen, close))
        print("%-40s %8s %14s %14s" % ("probe diagnosis, cause", "wall s", "open>request",
                                       "request>close"))
        for what, options in CAUSES:
            wall, listen, close = measure(
                probe, options, lambda: probe.run("--port", probe.names[1]))
            print("%-40s %8.3f %11.1f ms %11.1f ms" % (what, wall, listen, close))
    finally:
        probe.close()


if __name__ == "__main__":
    main()
