#!/usr/bin/env python3
"""Prints how long the companions take to start and answer --version and
--help (the parser, the help built from the option table, and on Windows
the system's splitting of the command line), as medians of many runs, for
the builds in the folders given (default: build/linux and build/windows).
Nothing is asserted.

    python3 bench/probe_start.py [LINUX_BUILD [WINDOWS_BUILD]]
"""

import os
import subprocess
import sys

from timing import ROOT, median_seconds, wine_env

RUNS = 41


def median_ms(command, env, runs=RUNS):
    return median_seconds(command, env, runs) * 1000


def main():
    linux = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "linux")
    windows = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build", "windows")
    env = dict(os.environ, LC_ALL="C.UTF-8")
    for program in ("tes2730-probe", "tes2730-sim"):
        exe = os.path.join(linux, program)
        if os.path.exists(exe):
            for args in (["--version"], ["--help"], ["--bogus"]):
                print("linux   %-14s %-10s %7.2f ms" % (program, args[0],
                                                        median_ms([exe, *args], env)))
    exe = os.path.join(windows, "tes2730-probe.exe")
    if os.path.exists(exe):
        wenv = wine_env()
        subprocess.run(["wine", exe, "--version"], env=wenv, stdout=subprocess.DEVNULL)
        for args in (["--version"], ["--help"], ["--bogus"]):
            print("windows %-14s %-10s %7.2f ms" % ("tes2730-probe", args[0],
                                                    median_ms(["wine", exe, *args], wenv, 15)))


if __name__ == "__main__":
    main()
