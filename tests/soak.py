#!/usr/bin/env python3
"""Soak: runs the Linux driver many times against the virtual meter with
replies drawn at random from a fixed seed, and checks every answer.

Prints the count of runs, wrong answers, crashes and the slowest run; exit
status 1 when any answer was wrong or any run crashed.
"""

import argparse
import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "e2e"))
from harness import CRLF, LinuxDriver, Meter, real_line  # noqa: E402


def display_value(word):
    """The reading a display word encodes, worked out independently."""
    def digit(low):
        bits = word >> low
        return 8 * (bits & 1) + 4 * (bits >> 1 & 1) + 2 * (bits >> 2 & 1) + (bits >> 3 & 1)
    count = 1000 * (word >> 1 & 1) + 100 * digit(2) + 10 * digit(6) + digit(10)
    divisor = (10 if word & 0x8000 else 1) * (100 if word & 0x4000 else 1)
    return (count if word & 1 else -count), divisor


def draw(rng):
    """One case: (meter options, words, expected line, expected status)."""
    kind = rng.random()
    word = rng.randrange(65536)
    reply = bytes([rng.randrange(256), 1, word & 0xFF, word >> 8, rng.randrange(256)])
    signed, divisor = display_value(word)
    channel = rng.choice([0, 0, 1, 1, 2, 4, 5, -1])
    if kind < 0.55:
        # 2 V DC: ea scales by 1000, which is exact for every display.
        scaled = signed * 1000 // divisor
        line = {0: scaled, 1: (scaled + 32768)}.get(channel, 777)
        return ["--reply", reply.hex()], ["ea", str(channel)], str(line)
    if kind < 0.85:
        # ead 0 on 2 V DC: the correctly rounded double product.
        v = signed / divisor
        line = real_line(v * 1000) if channel == 0 else "777"
        return ["--reply", reply.hex()], ["ead", str(channel)], line
    if kind < 0.97:
        # Hold and codes without an entry answer no_reading.
        code = rng.choice([0xFF, 7, 0x43, 0x99, 0xC0])
        reply = reply[:1] + bytes([code]) + reply[2:]
        return ["--reply", reply.hex()], ["ea", str(rng.randrange(5))], "777"
    # Short and missing replies (each costs the full deadline).
    cut = rng.choice(["0", "1", "2"])
    return ["--reply", reply.hex(), "--cut", cut], ["ea", "0"], "777"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--runs", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=2730)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    driver = LinuxDriver()
    runs = wrong = crashes = 0
    slowest = (0.0, None)
    started = time.monotonic()
    try:
        for _ in range(args.runs):
            options, words, line = draw(rng)
            meter = Meter(driver.link, *options)
            try:
                result = driver.run(*words)
            finally:
                meter.stop()
            runs += 1
            if result.status not in (0, 1):
                crashes += 1
                print("crash:", words, options, result, file=sys.stderr)
            elif result.stdout != line.encode() + CRLF or result.status != 0:
                wrong += 1
                print("wrong:", words, options, result, "expected", line, file=sys.stderr)
            if result.seconds > slowest[0]:
                slowest = (result.seconds, words + options)
    finally:
        driver.close()
    print("soak: %d runs, %d wrong answers, %d crashes, slowest run %.3f s (%s), %.0f s in all"
          % (runs, wrong, crashes, slowest[0], " ".join(slowest[1] or []),
             time.monotonic() - started))
    return 1 if wrong or crashes else 0


if __name__ == "__main__":
    sys.exit(main())
