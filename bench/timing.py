"""What the benchmark scripts share: the environment of the Windows build's
Wine prefix, and the median wall time of a command run several times."""

import os
import statistics
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def wine_env():
    """This environment with the prefix's variables, as scripts/wine-prefix
    prints them."""
    out = subprocess.run([os.path.join(ROOT, "scripts", "wine-prefix")], check=True,
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True).stdout
    env = dict(os.environ)
    for item in out.split("export ", 1)[1].split():
        key, _, value = item.partition("=")
        env[key] = value.strip("'")
    return env


def median_seconds(command, env, runs):
    """The median wall seconds of runs runs of command, its output discarded."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60)
        times.append(time.perf_counter() - start)
    return statistics.median(times)
