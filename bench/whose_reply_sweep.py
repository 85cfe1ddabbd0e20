#!/usr/bin/env python3
"""Sweeps meters of every delay through every mode of the probe, with and
without a driver run before it, and with a driver run during a watch, and
counts what must never happen: a reading called good that is not the
reply to the request sent just before it (by the virtual meter's record,
each request having its own display), and a delay given more than 50 ms
from the meter's own, or for a meter later than the listening covers.
Both counts must be 0. Prints one line per delay and mode, then the
totals. Not part of the tests: a full sweep takes a long while.

    python3 bench/whose_reply_sweep.py [--step MS] [--min MS] [--max MS]
        [--modes diagnosis,brief,scan,watch 0.5,watch 1,watch 3] [--workers N]
"""

import argparse
import concurrent.futures
import os
import re
import sys
import time

from timing import ROOT

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
os.environ.setdefault("TES2730_TARGET", "linux")
from harness import Meter  # noqa: E402
from test_probe import Probe  # noqa: E402
from test_whose_reply import (COVERED_MS, LATE_FIGURE, TURNS_METER, answers_the_latest,  # noqa: E402
                              good_readings, meter_replies, run_mode)

FIGURE_MS = 50
MODES = ["diagnosis", "brief", "scan", "watch 0.5", "watch 1", "watch 3"]


def run_case(delay, mode, earlier):
    """(wrong good readings, wrong figures, readings, seconds) of one case."""
    probe = Probe()
    meter = Meter(probe.links[1], *TURNS_METER, "--delay", str(delay))
    try:
        if earlier == "before":
            probe.driver("ea", "0")
        start = time.monotonic()
        watch = mode.split()
        done, rows = run_mode(probe, meter, watch[0], interval=watch[-1],
                              during=earlier == "during", timeout=600)
        seconds = time.monotonic() - start
        requests, replies = meter_replies(meter)
    finally:
        meter.stop()
        probe.close()
    good = good_readings(done, rows, replies)
    wrong_good = sum(1 for k in good if not answers_the_latest(requests, replies, k))
    # The meter's own delay, from a request it found idle.
    own = [start - at for at, (start, _) in zip(requests, replies)]
    own_ms = min(own) if own else None
    figures = [int(ms) for ms in LATE_FIGURE.findall(done.text)]
    wrong_figures = sum(1 for f in figures
                        if delay > COVERED_MS or own_ms is None or abs(f - own_ms) > FIGURE_MS)
    readings = max(len(rows), 1)
    return wrong_good, wrong_figures, readings, seconds, done.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--step", type=int, default=100)
    parser.add_argument("--max", type=int, default=12000)
    parser.add_argument("--min", type=int, default=0)
    parser.add_argument("--workers", type=int, default=8)
    parser.add_argument("--modes", default=",".join(MODES))
    args = parser.parse_args()
    modes = args.modes.split(",")
    cases = []
    for delay in range(args.min, args.max + 1, args.step):
        for mode in modes:
            for earlier in ("none", "before") + (("during",) if mode.startswith("watch") else ()):
                cases.append((delay, mode, earlier))
    totals = {}
    with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
        results = list(pool.map(lambda case: (case, run_case(*case)), cases))
    print("delay  mode       earlier  status  seconds  wrong_ok  wrong_figures")
    for (delay, mode, earlier), (good, figures, readings, seconds, status) in results:
        print("%5d  %-9s  %-7s  %6d  %7.1f  %8d  %13d" % (delay, mode, earlier, status, seconds,
                                                          good, figures))
        total = totals.setdefault(mode, [0, 0, 0, 0])
        total[0] += good
        total[1] += figures
        total[2] += readings
        total[3] += 1
    print()
    print("mode       cases  readings  wrong_ok  wrong_figures")
    for mode in modes:
        good, figures, readings, count = totals[mode]
        print("%-9s  %5d  %8d  %8d  %13d" % (mode, count, readings, good, figures))
    print("all        %5d  %8d  %8d  %13d" % (
        sum(t[3] for t in totals.values()), sum(t[2] for t in totals.values()),
        sum(t[0] for t in totals.values()), sum(t[1] for t in totals.values())))


if __name__ == "__main__":
    main()
