#!/usr/bin/env python3
"""Prints the virtual meter's pace as a program on its pseudo-terminal sees
it: the times between the bytes of replies as they arrive, and a flood's
rate over a few seconds, paced (the default, a 9600 baud line) and with
--no-pace. Nothing is asserted: tests/e2e/test_sim.py checks the pace on
the meter's own clock.

    python3 bench/line_pace.py [REPLIES] [FLOOD_SECONDS]
"""

import os
import select
import statistics
import sys
import tempfile
import time
import tty

from timing import ROOT

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from harness import Meter  # noqa: E402

REPLIES = int(sys.argv[1]) if len(sys.argv) > 1 else 50
FLOOD_SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 3.0
REPLY = "00 01 13 CB 00"


def arrivals(port, count, limit_s=2.0):
    """The monotonic times (ms) at which `count` bytes came, one read each."""
    times = []
    deadline = time.monotonic() + limit_s
    while len(times) < count and time.monotonic() < deadline:
        if select.select([port], [], [], 0.5)[0]:
            got = os.read(port, 4096)
            now = time.monotonic() * 1000
            times += [now] * len(got)
    return times


def replies(link, options):
    """Per-byte intervals and whole reply times (request to last byte), ms."""
    meter = Meter(link, "--reply", REPLY, *options)
    port = os.open(link, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(port)
    intervals, wholes = [], []
    try:
        for _ in range(REPLIES):
            sent = time.monotonic() * 1000
            os.write(port, b" ")
            times = arrivals(port, 5)
            intervals += [b - a for a, b in zip(times, times[1:])]
            wholes.append(times[-1] - sent)
            time.sleep(0.02)
    finally:
        os.close(port)
        meter.stop()
    return intervals, wholes


def flood(link, options):
    """Bytes a second over FLOOD_SECONDS of a flood, read as they come."""
    meter = Meter(link, "--reply", REPLY, "--flood", *options)
    port = os.open(link, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(port)
    try:
        os.write(port, b" ")
        if not select.select([port], [], [], 2)[0]:
            return 0.0
        os.read(port, 4096)  # from the first bytes on
        start, count = time.monotonic(), 0
        while time.monotonic() - start < FLOOD_SECONDS:
            if select.select([port], [], [], 0.1)[0]:
                count += len(os.read(port, 65536))
        return count / (time.monotonic() - start)
    finally:
        os.close(port)
        meter.stop()


def main():
    folder = tempfile.mkdtemp(prefix="tes2730-pace-")
    link = os.path.join(folder, "meter")
    try:
        for what, options in (("paced (default)", ()), ("--no-pace", ("--no-pace",))):
            intervals, wholes = replies(link, options)
            print("%s: %d replies" % (what, REPLIES))
            print("  between bytes: median %.3f ms, min %.3f, max %.3f"
                  % (statistics.median(intervals), min(intervals), max(intervals)))
            print("  request to the last byte: median %.3f ms, min %.3f, max %.3f"
                  % (statistics.median(wholes), min(wholes), max(wholes)))
            print("  flood: %.0f bytes a second over %.1f s" % (flood(link, options),
                                                               FLOOD_SECONDS))
    finally:
        if os.path.lexists(link):
            os.unlink(link)
        os.rmdir(folder)


if __name__ == "__main__":
    main()
