#!/usr/bin/env python3
"""measure.py RUNS COMMAND...: runs COMMAND RUNS times and prints the median
wall seconds and median CPU seconds (user + system of the command, in
microseconds from wait4, plus what the Wine server of this WINEPREFIX spent
meanwhile, in nanoseconds from /proc/PID/schedstat). Other prefixes' servers,
another developer's tests say, are not counted."""

import os
import statistics
import subprocess
import sys
import time


def own_server_directory():
    """The name of the directory the prefix's server works in: Wine names it
    after the device and inode of the prefix, and the server makes it its
    current directory."""
    prefix = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
    try:
        status = os.stat(prefix)
    except OSError:
        return None
    return "server-%x-%x" % (status.st_dev, status.st_ino)


def wine_server_ns(server_directory):
    total = 0
    if server_directory is None:
        return total
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % name) as comm:
                if not comm.read().strip().startswith("wineserver"):
                    continue
            if os.path.basename(os.readlink("/proc/%s/cwd" % name)) != server_directory:
                continue
            with open("/proc/%s/schedstat" % name) as stat:
                total += int(stat.read().split()[0])
        except OSError:
            pass
    return total


def once(command, server_directory):
    server_before = wine_server_ns(server_directory)
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    server = (wine_server_ns(server_directory) - server_before) / 1e9
    return wall, usage.ru_utime + usage.ru_stime + server


def main():
    runs, command = int(sys.argv[1]), sys.argv[2:]
    server_directory = own_server_directory()
    results = [once(command, server_directory) for _ in range(runs)]
    print("%.4f %.5f" % (statistics.median(r[0] for r in results),
                         statistics.median(r[1] for r in results)))


if __name__ == "__main__":
    main()
