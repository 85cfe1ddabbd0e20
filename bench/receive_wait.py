#!/usr/bin/env python3
"""receive_wait.py RUNS SIM_OPTION... -- COMMAND...: starts the virtual meter
with the options given, runs COMMAND RUNS times against it and prints the
median milliseconds from the meter's receipt of the request byte to the
command's exit. Against a silent meter that is the receive's wait plus the
run's tail (close, write, exit); against an answering one, the tail alone.

Timing from the request, not from the start of the command, leaves out the
start-up, which under Wine wanders by several milliseconds from run to run.

COMMAND finds the meter through COM1 in its environment. With WINE_COM1 set
to a path, that path is also made a symlink to the meter's terminal, for
the Windows build under Wine."""

import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    runs = int(sys.argv[1])
    split = sys.argv.index("--")
    sim_options, command = sys.argv[2:split], sys.argv[split + 1:]
    link = os.path.join(tempfile.mkdtemp(prefix="tes2730-bench-"), "meter")
    meter = subprocess.Popen(
        ["build/linux/tes2730-sim", "--link", link] + sim_options,
        stdout=subprocess.PIPE, text=True)
    try:
        terminal = meter.stdout.readline().strip()
        while not os.path.islink(link):
            time.sleep(0.01)
        wine_com1 = os.environ.get("WINE_COM1")
        if wine_com1:
            if os.path.lexists(wine_com1):
                os.remove(wine_com1)
            os.symlink(terminal, wine_com1)
        environment = dict(os.environ, COM1=link)
        waits = []
        for _ in range(runs):
            run = subprocess.Popen(command, env=environment,
                                   stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            # The meter reports each byte it receives on a line of its own.
            line = meter.stdout.readline()
            while not line.startswith("request"):
                if not line:
                    sys.exit("receive_wait.py: the virtual meter stopped")
                line = meter.stdout.readline()
            received = time.monotonic()
            run.wait()
            waits.append(time.monotonic() - received)
        print("%.1f" % (statistics.median(waits) * 1000))
    finally:
        meter.terminate()
        meter.wait()
        os.rmdir(os.path.dirname(link))


if __name__ == "__main__":
    main()
