#!/usr/bin/env python3
"""Prints how long the probe takes: a diagnosis of an answering meter, and a
scan of many ports (all silent but one) for each build, so that "about one
deadline, not one per port" can be read off. Figures are medians of a few
runs; nothing is asserted."""

import os
import subprocess
import sys
import tempfile

from timing import ROOT, median_seconds, wine_env

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from harness import LINUX_BUILD, WINDOWS_BUILD, Meter  # noqa: E402

RUNS = 5
LINUX_PORTS = 8


def main():
    work = tempfile.mkdtemp(prefix="tes2730-bench-probe-")
    meters = []
    try:
        links = [os.path.join(work, "com%d" % n) for n in range(1, LINUX_PORTS + 1)]
        for n, link in enumerate(links):
            options = ("--range", "1", "--display", "1.234")
            meters.append(Meter(link, *(options if n == len(links) - 1 else options + ("--silent",))))
        env = dict(os.environ, LC_ALL="C.UTF-8")
        env.update({"COM%d" % (n + 1): link for n, link in enumerate(links)})
        probe = os.path.join(LINUX_BUILD, "tes2730-probe")
        print("linux   diagnosis, meter answering:  %6.3f s" % median_seconds(
            [probe, "--port", links[-1]], env, RUNS))
        print("linux   diagnosis, meter silent:     %6.3f s" % median_seconds(
            [probe, "--port", links[0]], env, RUNS))
        print("linux   scan of %d ports (+ sysfs), meter on the last: %6.3f s" % (
            len(links), median_seconds([probe, "--scan"], env, RUNS)))
        for meter in meters:
            meter.stop()
        meters = []

        env = wine_env()
        env["LC_ALL"] = "C.UTF-8"
        meters.append(Meter(os.path.join(WINDOWS_BUILD, "wine-com1"), "--silent"))
        meters.append(Meter(os.path.join(WINDOWS_BUILD, "wine-com2"), "--range", "1",
                            "--display", "1.234"))
        probe = os.path.join(WINDOWS_BUILD, "tes2730-probe.exe")
        print("windows diagnosis, meter answering:  %6.3f s" % median_seconds(
            ["wine", probe, "--port", "COM2"], env, RUNS))
        print("windows scan of the prefix's COM ports, meter on COM2: %6.3f s" % median_seconds(
            ["wine", probe, "--scan"], env, RUNS))
    finally:
        for meter in meters:
            meter.stop()
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
