#!/usr/bin/env python3
"""compare.py RUNS COMMAND_A -- COMMAND_B: runs the two commands alternately
RUNS times each (so that drift in the machine's speed hits both alike) and
prints the median wall seconds of A, of B, and their ratio A/B."""

import statistics
import subprocess
import sys
import time


def wall(command):
    start = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    runs = int(sys.argv[1])
    split = sys.argv.index("--")
    a, b = sys.argv[2:split], sys.argv[split + 1:]
    for _ in range(5):
        wall(a), wall(b)
    times_a, times_b = [], []
    for _ in range(runs):
        times_a.append(wall(a))
        times_b.append(wall(b))
    median_a, median_b = statistics.median(times_a), statistics.median(times_b)
    print("%.5f %.5f %.3f" % (median_a, median_b, median_a / median_b))


if __name__ == "__main__":
    main()
