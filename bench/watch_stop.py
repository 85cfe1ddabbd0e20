#!/usr/bin/env python3
"""Prints how long a watch takes to stop, on the virtual meter's clock: from
the stop (Ctrl-C in a tmux terminal, or a signal) to the watch's last close
of the port as the meter saw it (its wake-up included), and how many
requests came after it, for each wait of
tests/e2e/test_watch_stop.py's table. Nothing is asserted.

    python3 bench/watch_stop.py [linux|windows] [RUNS]

The build is also chosen as the tests choose it (TES2730_TARGET).
"""

import os
import shutil
import statistics
import sys
import tempfile
import time

from timing import ROOT

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
if len(sys.argv) > 1:
    os.environ["TES2730_TARGET"] = sys.argv[1]
from harness import TARGET, Meter, clock_ms  # noqa: E402
from test_probe import Probe  # noqa: E402
from terminal import HANG, Terminal  # noqa: E402
from test_watch_stop import CASES, start_watch, stop_watch  # noqa: E402

RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 3


def one_run(probe, scratch, how, meter_options, watch_options, event, after_ms):
    meter = Meter(probe.links[1], *meter_options)
    terminal = Terminal(tempfile.mkdtemp(dir=scratch), 200)
    try:
        start_watch(terminal, probe, *watch_options)
        meter.wait_for(1, event, timeout=HANG)
        waited_from = meter.times(event)[0]
        time.sleep(max(0.0, (waited_from + after_ms - clock_ms()) / 1000))
        stopped_at = stop_watch(terminal, how)
        terminal.wait_for_status()
        record = meter.settle()
        # When the meter saw the close: no earlier than it came.
        closes = [e.ms for e in record if e.kind == "close"]
        late = [e for e in record if e.kind == "request" and e.ms > stopped_at]
        return max(closes[-1] - stopped_at, 0.0), len(late)
    finally:
        terminal.end()
        meter.stop()


def main():
    probe = Probe()
    scratch = tempfile.mkdtemp(prefix="tes2730-stop-bench-",
                               dir=ROOT if TARGET == "windows" else None)
    try:
        print("%s build, %d runs a case; ms from the stop to the last close "
              "as the meter saw it (0 when the port was closed already)" % (TARGET, RUNS))
        print("%-5s %-40s %-14s %8s %8s %9s" % (
            "stop", "meter", "wait", "median", "max", "requests"))
        for how, meter_options, watch_options, event, after_ms, _, _, _ in CASES:
            if TARGET == "windows" and how != "C-c":
                continue
            runs = [one_run(probe, scratch, how, meter_options, watch_options, event, after_ms)
                    for _ in range(RUNS)]
            latencies = [ms for ms, _ in runs]
            print("%-5s %-40s %-14s %8.1f %8.1f %9d" % (
                how, " ".join(meter_options), "%s+%d ms" % (event, after_ms),
                statistics.median(latencies), max(latencies), sum(n for _, n in runs)))
    finally:
        probe.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
