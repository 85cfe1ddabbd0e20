"""The virtual meter's recipes, one for each cause the probe names, as its
man pages give them: each recipe run as a reader would, and the probe,
pointed at it, names that cause by its exit status and its log's keyword.
The pages are the table: both languages give the same recipes, one for
every keyword of the cause table."""

import concurrent.futures
import csv
import errno
import fcntl
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import EMULATED, LINUX_BUILD, ROOT, TARGET, Meter
from test_status_keywords import code_keywords

PAGES = {"en": (os.path.join(ROOT, "man", "tes2730-sim.1"), ", then "),
         "fr": (os.path.join(ROOT, "man", "fr", "tes2730-sim.1"), ", puis ")}
PROBE = os.path.join(LINUX_BUILD, "tes2730-probe")
PLACE = "/tmp/meter"
HANG_GUARD_S = 120  # far above any run; only a hang reaches it


def recipes(page, then):
    """The page's recipes as {keyword: (status, meter options, the command
    beside it or None)}."""
    with open(page, encoding="utf-8") as file:
        text = file.read()
    # A recipe too long for a line goes on after an escaped line end.
    text = text.replace("\\\n", "")
    part = text[text.index("\n.SH CAUSES\n"):]
    part = part[:part.index("\n.SH ", 1)]
    found = {}
    for keyword, status, line in re.findall(r'^\.TP\n\.BR ([a-z_]+) " \((\d)\)"\n(.*)$', part,
                                            re.M):
        line = line.replace("\\-", "-")
        meter, _, beside = line.partition(then)
        words = shlex.split(meter)
        if words[:3] != ["tes2730-sim", "--link", PLACE]:
            raise AssertionError("%s: a recipe that is not a meter on %s: %r"
                                 % (page, PLACE, line))
        if keyword in found:
            raise AssertionError("%s: two recipes for %s" % (page, keyword))
        found[keyword] = (int(status), tuple(words[3:]), beside or None)
    return found


def device_of(link):
    return os.path.realpath(link)


def has_open(process, link):
    """The program has the port open, as the probe looks for it."""
    device = device_of(link)
    try:
        fds = os.listdir("/proc/%d/fd" % process.pid)
    except FileNotFoundError:
        return False
    for fd in fds:
        try:
            if os.readlink("/proc/%d/fd/%s" % (process.pid, fd)) == device:
                return True
        except OSError:
            pass  # closed meanwhile
    return False


def holds_lock(process, link):
    """The program holds the port's lock: ours cannot be had."""
    if not has_open(process, link):
        return False
    fd = os.open(link, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        fcntl.flock(fd, fcntl.LOCK_UN)
        return False
    except OSError as error:
        if error.errno != errno.EWOULDBLOCK:
            raise
        return True
    finally:
        os.close(fd)


# What each program beside a meter does before the probe may run: for a
# reader, the port open; for a holder, its lock taken.
READY = {"cat": has_open, "flock": holds_lock}


@unittest.skipUnless(TARGET == "linux" and not EMULATED,
                     "the man pages are the Linux programs'; one run checks them")
class Recipes(unittest.TestCase):
    def test_both_pages_give_one_recipe_for_every_cause(self):
        english = recipes(*PAGES["en"])
        self.assertEqual(recipes(*PAGES["fr"]), english)
        self.assertEqual(sorted(english), sorted(code_keywords()))

    def run_recipe(self, keyword, options, beside, mode):
        """The probe's exit status and, for the watch, its row's keyword,
        on a meter made by the recipe in a folder of its own."""
        folder = tempfile.mkdtemp(prefix="tes2730-recipe-")
        link = os.path.join(folder, "meter")
        meter = Meter(link, *options)
        companion = None
        try:
            if beside:
                words = [word.replace(PLACE, link) for word in shlex.split(beside)]
                ready = READY[words[0]]
                companion = subprocess.Popen(words, stdin=subprocess.DEVNULL,
                                             stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL)
                deadline = time.monotonic() + HANG_GUARD_S
                while not ready(companion, link):
                    if companion.poll() is not None or time.monotonic() > deadline:
                        raise AssertionError("%s did not take the port: %r"
                                             % (beside, meter.lines))
                    time.sleep(0.01)
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8"}
            log = os.path.join(folder, "readings.csv")
            command = [PROBE, "--port", link]
            if mode == "watch":
                command += ["--watch", "--interval", "0", "--count", "1", "--csv", log]
            done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  env=env, timeout=HANG_GUARD_S)
            row = None
            if mode == "watch":
                with open(log, newline="", encoding="utf-8") as file:
                    row = list(csv.reader(file))[-1]
            return done.returncode, row, done.stdout.decode(errors="replace")
        finally:
            if companion is not None:
                companion.kill()
                companion.wait()
            meter.stop()
            shutil.rmtree(folder, ignore_errors=True)

    def test_each_recipe_makes_the_probe_name_its_cause(self):
        cases = [(keyword, status, options, beside, mode)
                 for keyword, (status, options, beside) in recipes(*PAGES["en"]).items()
                 for mode in ("diagnosis", "watch")]

        def run(case):
            keyword, _, options, beside, mode = case
            return case, self.run_recipe(keyword, options, beside, mode)

        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            results = list(pool.map(run, cases))
        for (keyword, status, options, beside, mode), (code, row, text) in results:
            with self.subTest(cause=keyword, mode=mode):
                if mode == "diagnosis":
                    self.assertEqual(code, status, text)
                else:
                    self.assertEqual(row[-1], keyword, (row, text))


if __name__ == "__main__":
    unittest.main()
