"""The examples of the man pages, run as a reader would type them: each
example that shows what a program prints is run with the Linux build on the
PATH, the French pages in a French locale and the English ones in the C
locale, and must print exactly what the page shows. So is the README's
reading from the virtual meter, which a new user meets early."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from harness import LINUX_BUILD, ROOT, SIM, TARGET

MAN = os.path.join(ROOT, "man")
PAGES = [(os.path.join(MAN, name), "C.UTF-8") for name in sorted(os.listdir(MAN))
         if name.endswith(".1")]
PAGES += [(os.path.join(MAN, "fr", name), "fr_FR.UTF-8")
          for name in sorted(os.listdir(os.path.join(MAN, "fr"))) if name.endswith(".1")]

# A device that a page names stands for a meter in the state its sentence
# describes; the test puts a virtual meter there.
DEVICES = {"/dev/ttyUSB0": ("--range", "1", "--display", "1.234")}

# The roff escapes that examples use, as a terminal shows them.
ESCAPES = [("\\-", "-"), ("\\(de", "°"), ("\\(mc", "µ"), ("\\&", ""), ("\\e", "\\")]


def examples(page):
    """Each .EX block of the page as [(command, [expected lines])]."""
    with open(page, encoding="utf-8") as file:
        source = file.read()
    blocks = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE\n", source, re.M | re.S):
        for escape, shown in ESCAPES:
            block = block.replace(escape, shown)
        if "\\" in block:
            raise AssertionError("%s: an escape the test does not know in %r" % (page, block))
        steps = []
        for line in block.splitlines():
            if line.startswith("$ "):
                steps.append((line[2:], []))
            elif steps:
                steps[-1][1].append(line)
        blocks.append(steps)
    return blocks


@unittest.skipUnless(TARGET == "linux", "the man pages are the Linux programs'")
class ManPageExamples(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="tes2730-man-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        self.meters = []
        self.addCleanup(self.stop_meters)

    def stop_meters(self):
        for meter in self.meters:
            meter.terminate()
            meter.wait(timeout=10)
        self.meters = []

    def place(self, text):
        """The example's paths moved into the test's own folder."""
        text = text.replace("/tmp/", self.workdir + "/")
        for device in DEVICES:
            text = text.replace(device, os.path.join(self.workdir, os.path.basename(device)))
        return text

    def run_block(self, steps, locale):
        for device, options in DEVICES.items():
            if any(device in command for command, _ in steps):
                link = os.path.join(self.workdir, os.path.basename(device))
                meter = subprocess.Popen([SIM, "--link", link, *options],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                self.meters.append(meter)
                subprocess.run(["sh", "-c", 'until [ -e "$1" ]; do sleep 0.05; done', "-", link],
                               timeout=10, check=True)
        # One shell for the block, as the reader's; a marker before each
        # command splits what each one printed.
        script = "".join("echo '@@ %d'\n%s\n" % (i, self.place(command))
                         for i, (command, _) in enumerate(steps))
        env = {"PATH": LINUX_BUILD + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
               "LC_ALL": locale, "HOME": self.workdir}
        shell = subprocess.Popen(["sh", "-c", script], stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, env=env, cwd=self.workdir,
                                 start_new_session=True)
        try:
            shell.wait(timeout=30)
        finally:
            # The block's own background meters end with it; they hold its
            # standard error open until then.
            try:
                os.killpg(shell.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass  # nothing was left running
        out, err = shell.communicate(timeout=30)
        printed = {}
        current = None
        for line in out.decode("cp1252").replace("\r\n", "\n").splitlines():
            marker = re.match(r"^@@ (\d+)$", line)
            if marker:
                current = int(marker.group(1))
                printed[current] = []
            elif current is not None:
                printed[current].append(line)
        return printed, err

    def test_each_example_prints_what_its_page_shows(self):
        checked = 0
        for page, locale in PAGES:
            for steps in examples(page):
                if not any(expected for _, expected in steps):
                    continue  # nothing shown to compare (a scan, a log of ten readings)
                with self.subTest(page=os.path.relpath(page, ROOT), command=steps[-1][0]):
                    printed, err = self.run_block(steps, locale)
                    for i, (command, expected) in enumerate(steps):
                        if expected:
                            self.assertEqual(printed.get(i), [self.place(line) for line in expected],
                                             "%s\n%s" % (command, err.decode(errors="replace")))
                            checked += 1
                    self.stop_meters()
        # Both languages have examples that show output.
        self.assertGreaterEqual(checked, 8)

    def test_the_readme_reading_from_the_virtual_meter(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as file:
            readme = file.read()
        # A new user takes a reading within the README's first 60 lines.
        first = next(number for number, line in enumerate(readme.splitlines(), 1)
                     if re.match(r"^\s*(COM1=\S+ )?tes2730 ea \d", line))
        self.assertLessEqual(first, 60)
        block = next(block for block in re.findall(r"^```sh\n(.*?)^```\n", readme, re.M | re.S)
                     if "tes2730-sim" in block)
        # "command   # what it prints"
        steps = [(line.split("  #")[0].rstrip(), [line.split("  #")[1].strip()]
                  if "  #" in line else []) for line in block.splitlines()]
        self.assertTrue(any(expected for _, expected in steps), block)
        printed, err = self.run_block(steps, "C.UTF-8")
        for i, (command, expected) in enumerate(steps):
            if expected:
                self.assertEqual(printed.get(i), expected,
                                 "%s\n%s" % (command, err.decode(errors="replace")))
        # The French quick start, which the README points to, gives the same
        # commands.
        with open(os.path.join(ROOT, "packaging", "premiers-pas.txt"), encoding="utf-8") as file:
            french = file.read()
        for command, _ in steps:
            self.assertIn(command, french)


if __name__ == "__main__":
    unittest.main()
