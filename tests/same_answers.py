#!/usr/bin/env python3
"""The drivers of every Linux build answer one table with the same bytes.

Each reply of the table (every range code the channel tables list, HOLD
and codes of no range, with random display words, digits above 9 among
them, and the worked values) comes from the native virtual meter; the
x86-64 driver and each other build's driver, run under qemu-user, answer
the same words and channels from it, and their lines and exit statuses are
compared byte for byte. The number words (halves, ties of the 64-bit
significand, the range limits, a French locale) go through each driver's
number reader the same way. Then each build's tests/answer_table prints
its arithmetic and formatting on a far larger table (every range code,
random display words, number words), and the outputs are compared.

tests/same_answers.py [--seed N] [--replies-per-code N] ARCH...: ARCH is
arm64 or armhf, whose build is in build/ARCH. Exit status 1 on any
difference.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NATIVE = os.path.join(ROOT, "build", "linux")
EMULATORS = {
    "arm64": ["qemu-aarch64-static", "-L", "/usr/aarch64-linux-gnu"],
    "armhf": ["qemu-arm-static", "-L", "/usr/arm-linux-gnueabihf"],
}

# The worked values of the Kelvin channels and of rounding, on 0x42
# (200 degrees C): display, then the words whose answers they fix.
WORKED = ["20.0", "20.5", "199.9", "19.9", "25.0", "-0.5", "-199.9"]

WORDS = [["ea", str(c)] for c in range(5)] + [["ead", str(c)] for c in range(4)] + [
    ["stdea", "0"], ["stdead", "1"], ["stdeas", "2"], ["stdead", "3"], ["ea", "11"],
    ["nea", "0"], ["nead", "2"],
]

# Number words, each read as the channel (and value) argument of a run on
# 0x42; halves and near-halves decide the channel, the limits the stops.
NUMBER_WORDS = [
    ["ea", "2.5"], ["ea", "3.5"], ["ea", "-0.5"], ["ead", "1.4999999999999999999"],
    ["ead", "2.50000000000000000001"], ["ea", "0.49999999999999999999"],
    ["ea", "3.49999999999999997"], ["ea", "3.49999999999999977796"], ["ea", "1e0"], ["ea", "4e-1"], ["ea", ".5e1"],
    ["ea", "4294967297"], ["ea", "4294967298.5"], ["ea", "2147483648"],
    ["ea", "9223372036854775807"], ["ea", "9223372036854775808"],
    ["ea", "9223372036854774784"], ["ea", "-9223372036854775809"],
    ["ea", "1e308"], ["ea", "1.7976931348623158e308"], ["ea", "1.7976931348623159e308"],
    ["ea", "1e400"], ["ea", "1e4932"], ["ea", "1e4933"], ["ea", "1e-400"],
    ["ea", "2.4703282292062328e-324"], ["ea", "2.4703282292062327e-324"],
    ["ead", "9999999999999999999e-19"], ["ead", "0.0000000000000000000000000003e27"],
    ["ea", "x"], ["ea", "1e500"], ["ea", "1e5000"], ["stdsas", "0", "3.4028235677973366e38"],
    ["stdsas", "0", "3.4028235677973362e38"], ["stdsas", "0", "1e-46"],
    ["sa", "1", "4294967297.5"], ["stdsa", "0", "1e19"], ["ea", " 2 "], ["ea", "+2"],
]
FRENCH_WORDS = [["ea", "2,5"], ["ead", "1,49999999999999999999"], ["ead", "2"], ["ea", "2.5"]]


def listed_codes():
    """The range codes of the channel guide, from the probe's own tables."""
    guide = subprocess.run([os.path.join(NATIVE, "tes2730-probe"), "--channels", "--lang", "en"],
                           stdout=subprocess.PIPE, check=True, timeout=30).stdout.decode()
    return sorted({int(line.split()[0], 16) for line in guide.splitlines()
                   if line.startswith("0x")})


def display_word(rng):
    """Any display word: sign, digits (above 9 too) and decimal point bits."""
    return rng.randrange(0x10000)


class Meter:
    def __init__(self, link, *options):
        self.process = subprocess.Popen(
            [os.path.join(NATIVE, "tes2730-sim"), "--link", link, *options],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if not self.process.stdout.readline():
            raise RuntimeError("virtual meter did not start: %r" % self.process.stderr.read())
        deadline = time.monotonic() + 10
        while not os.path.exists(link) and time.monotonic() < deadline:
            time.sleep(0.01)

    def stop(self):
        self.process.terminate()
        self.process.communicate(timeout=10)


def answer(command, link, words, locale):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "COM1": link, "LC_ALL": locale}
    done = subprocess.run([*command, *words], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          env=env, timeout=30)
    return done.stdout, done.returncode


def answers_to(command, table):
    """The driver's answer (line bytes, exit status) to every row."""
    workdir = tempfile.mkdtemp(prefix="tes2730-same-")
    link = os.path.join(workdir, "meter")
    answers = []
    try:
        for options, words, locale in table:
            meter = Meter(link, *options)
            try:
                answers.append(answer(command, link, words, locale))
            finally:
                meter.stop()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return answers


def answer_table(command):
    program = os.path.join(os.path.dirname(command[-1]), "tests", "answer_table")
    return subprocess.run([*command[:-1], program], stdout=subprocess.PIPE, check=True,
                          timeout=600).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=2730)
    parser.add_argument("--replies-per-code", type=int, default=3)
    parser.add_argument("--words-per-reply", type=int, default=4)
    parser.add_argument("arch", nargs="+", choices=sorted(EMULATORS))
    args = parser.parse_args()
    rng = random.Random(args.seed)

    drivers = {"x86-64": [os.path.join(NATIVE, "tes2730")]}
    for arch in args.arch:
        drivers[arch] = [*EMULATORS[arch], os.path.join(ROOT, "build", arch, "tes2730")]

    # (meter options, words, locale) for every run of the table.
    table = []
    codes = listed_codes() + [0x07, 0x43, 0x80 | 0x7F, 0xFF, 0x2F]
    for code in codes:
        for _ in range(args.replies_per_code):
            word = display_word(rng)
            reply = "00 %02X %02X %02X 00" % (code, word & 0xFF, word >> 8)
            for words in rng.sample(WORDS, args.words_per_reply):
                table.append((("--reply", reply), words, "C.UTF-8"))
    for display in WORKED:
        for words in WORDS[:9]:
            table.append((("--range", "0x42", "--display", display), words, "C.UTF-8"))
    for words in NUMBER_WORDS:
        table.append((("--range", "0x42", "--display", "20.0"), words, "C.UTF-8"))
    for words in FRENCH_WORDS:
        table.append((("--range", "0x42", "--display", "-19.9"), words, "fr_FR.UTF-8"))
    table.append((("--range", "1", "--display", "1.234", "--cut", "3"), ["ea", "0"], "C.UTF-8"))
    table.append((("--silent",), ["ead", "0"], "C.UTF-8"))

    # Each driver runs the table against meters of its own, the drivers
    # side by side: each qemu-user run is mostly start-up and waiting.
    with concurrent.futures.ThreadPoolExecutor(len(drivers)) as pool:
        futures = {name: pool.submit(answers_to, command, table)
                   for name, command in drivers.items()}
        answers = {name: future.result() for name, future in futures.items()}
        # The larger table of the arithmetic and formatting alone, in
        # process: every range code, many display words, number words.
        futures = {name: pool.submit(answer_table, command) for name, command in drivers.items()}
        tables = {name: future.result() for name, future in futures.items()}

    differences = 0
    for row, (options, words, locale) in enumerate(table):
        reference = answers["x86-64"][row]
        for name in drivers:
            got = answers[name][row]
            if got != reference:
                differences += 1
                print("difference: %s %s %s: x86-64 %r, %s %r" %
                      (" ".join(options), " ".join(words), locale, reference, name, got))
    print("%d table rows, %d driver runs on %s, %d differences" %
          (len(table), len(table) * len(drivers), ", ".join(drivers), differences))

    reference = tables["x86-64"].splitlines()
    tables_differ = False
    for name, output in tables.items():
        lines = output.splitlines()
        different = [i for i, (a, b) in enumerate(zip(reference, lines)) if a != b]
        if len(lines) != len(reference) or different:
            differences += 1
            tables_differ = True
            print("difference: answer_table on %s: %d lines of %d differ, first %r against %r" %
                  (name, len(different), len(reference),
                   lines[different[0]] if different else b"", reference[different[0]] if different else b""))
    print("answer table: %d lines, %s" %
          (len(reference), "DIFFERENT" if tables_differ else "the same on " + ", ".join(tables)))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
