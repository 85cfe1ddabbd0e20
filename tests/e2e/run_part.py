"""Runs part K of N of an end-to-end suite: python3 run_part.py SUITE K N.

The suite's tests are dealt out in turn, so that the N parts of a long suite
run side by side and, together, run each of its tests exactly once. Each
part sets up only the classes it has tests of.
"""

import sys
import unittest


def tests_of(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from tests_of(item)
        else:
            yield item


def main(module, part, parts):
    every = list(tests_of(unittest.defaultTestLoader.loadTestsFromName(module)))
    # Dealt in the loader's order, so that a class's tests stay together and
    # its set-up runs once per part.
    mine = [test for index, test in enumerate(every) if index % parts == part - 1]
    if not mine:
        print("run_part: part %d of %d of %s has no tests" % (part, parts, module),
              file=sys.stderr)
        return 1
    result = unittest.TextTestRunner().run(unittest.TestSuite(mine))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print("usage: run_part.py SUITE K N", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
