#!/usr/bin/env python3
"""Prints, for meters of each delay run just after the driver, what the
probe's --brief says of them and how long it takes: the delay it gives
beside the meter's own from its record (its first reply byte after a
request it found idle), the cause, and the run's wall time. Nothing is
asserted: tests/e2e/test_whose_reply.py checks the verdicts.

    python3 bench/whose_reply.py [linux|windows]
"""

import os
import re
import sys
import time

from timing import ROOT

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
if len(sys.argv) > 1:
    os.environ["TES2730_TARGET"] = sys.argv[1]
from harness import Meter  # noqa: E402
from test_probe import GOOD, Probe  # noqa: E402
from test_whose_reply import answers  # noqa: E402

DELAYS = [0, 600, 1100, 1500, 1900, 2450, 3000, 3900, 4500, 6000]


def main():
    probe = Probe()
    print("delay  given  record  status  seconds  words")
    try:
        for delay in DELAYS:
            meter = Meter(probe.links[1], *GOOD, "--delay", str(delay))
            probe.driver("ea", "0")
            start = time.monotonic()
            done = probe.run("--brief", "--port", probe.names[1])
            seconds = time.monotonic() - start
            record = answers(meter)
            meter.stop()
            probe.clear()
            given = re.findall(r"answers after (\d+) ms", done.text)
            own = min(reply - request for request, reply, _ in record) if record else None
            words = done.text.split(": ", 1)[-1].strip()[:70]
            print("%5d  %5s  %6s  %6d  %7.2f  %s" % (
                delay, given[0] if given else "-", "%.0f" % own if own is not None else "-",
                done.returncode, seconds, words))
    finally:
        probe.close()


if __name__ == "__main__":
    main()
