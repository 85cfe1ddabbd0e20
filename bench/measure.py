#!/usr/bin/env python3
"""measure.py RUNS COMMAND...: runs COMMAND RUNS times and prints the median
wall seconds and median CPU seconds (user + system of the command, in
microseconds from wait4, plus what the Wine servers spent meanwhile, in
nanoseconds from /proc/PID/schedstat)."""

import os
import statistics
import subprocess
import sys
import time


def wine_server_ns():
    total = 0
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % name) as comm:
                if not comm.read().strip().startswith("wineserver"):
                    continue
            with open("/proc/%s/schedstat" % name) as stat:
                total += int(stat.read().split()[0])
        except OSError:
            pass
    return total


def once(command):
    server_before = wine_server_ns()
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    server = (wine_server_ns() - server_before) / 1e9
    return wall, usage.ru_utime + usage.ru_stime + server


def main():
    runs, command = int(sys.argv[1]), sys.argv[2:]
    results = [once(command) for _ in range(runs)]
    print("%.4f %.5f" % (statistics.median(r[0] for r in results),
                         statistics.median(r[1] for r in results)))


if __name__ == "__main__":
    main()
