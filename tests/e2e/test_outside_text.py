"""Text the probe did not write itself (port names from COMn and --port,
symlink targets, a lock holder's process name) reaches the terminal with
its control bytes escaped, so that no line is forged and no terminal
repainted; the COM1= advice is one shell word a person can paste."""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

from harness import TARGET, Meter
from test_probe import ProbeTest

# C0 but the line end, DEL, C1 in UTF-8, and a lone C1 byte.
RAW = re.compile(rb"[\x00-\x09\x0b-\x1f\x7f]|\xc2[\x80-\x9f]")
FORGED = "x\nInjected: the meter answers on com9:\x1b[2J\x07"
SHOWN = "x\\x0AInjected: the meter answers on com9:\\x1B[2J\\x07"


class OutsideText(ProbeTest):
    def assertClean(self, output, lines=None):
        output = output.replace(b"\r\n", b"\n")
        self.assertIsNone(RAW.search(output), output)
        if lines is not None:
            self.assertEqual(output.count(b"\n"), lines, output)

    def test_a_port_name_with_control_bytes_cannot_forge_a_line(self):
        name = FORGED if TARGET == "linux" else "COM9" + FORGED
        brief = self.probe.run("--brief", "--port", name)
        self.assertEqual(brief.returncode, 1, brief)
        self.assertClean(brief.stdout, lines=1)
        self.assertIn(SHOWN, brief.stdout.decode("utf-8"))
        full = self.probe.run("--port", name)
        self.assertEqual(full.returncode, 1, full)
        self.assertClean(full.stdout)
        self.assertIn(SHOWN, full.stdout.decode("utf-8"))
        self.assertNotIn("\nInjected", full.stdout.decode("utf-8"))

    @unittest.skipUnless(TARGET == "linux", "COMn variables are the Linux build's")
    def test_a_com_variable_cannot_forge_a_scan_line(self):
        done = subprocess.run([self.probe.exe, "--scan"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60,
                              env=self.probe.env(extra={"COM3": "/tmp/tes2730-none" + FORGED}))
        self.assertClean(done.stdout)
        text = done.stdout.decode("utf-8")
        self.assertIn(SHOWN, text)
        self.assertFalse(any(line.startswith("Injected") for line in text.splitlines()), text)

    @unittest.skipUnless(TARGET == "linux", "symlinks and device files of Linux")
    def test_a_link_to_a_file_with_control_bytes_in_its_name(self):
        folder = tempfile.mkdtemp(dir=self.probe.workdir)
        target = os.path.join(folder, "not a port\x1b]0;owned\x07")
        with open(target, "w"):
            pass
        link = os.path.join(folder, "port")
        os.symlink(target, link)
        done = self.probe.run("--port", link)
        self.assertEqual(done.returncode, 1, done)
        self.assertClean(done.stdout)
        self.assertIn("not a port\\x1B]0;owned\\x07", done.stdout.decode("utf-8"))

    @unittest.skipUnless(TARGET == "linux", "process names from /proc")
    def test_a_lock_holder_that_names_itself_with_controls(self):
        meter = Meter(self.probe.links[1], "--range", "1", "--display", "1.234")
        self.addCleanup(meter.stop)
        # Any process may set its own name (prctl PR_SET_NAME, 15 bytes).
        holder = subprocess.Popen(
            [sys.executable, "-c",
             "import ctypes, fcntl, os, sys, time\n"
             "fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)\n"
             "fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
             "ctypes.CDLL(None).prctl(15, b'ev\\x1b[2Jil\\n', 0, 0, 0)\n"
             "print('held', flush=True)\n"
             "time.sleep(30)\n", meter.slave],
            stdout=subprocess.PIPE)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.kill)
        self.assertEqual(holder.stdout.readline(), b"held\n")
        for args, lines in ((["--port", self.probe.names[1]], None),
                            (["--brief", "--port", self.probe.names[1]], 1)):
            with self.subTest(args=args):
                done = self.probe.run(*args)
                self.assertEqual(done.returncode, 1, done)
                self.assertClean(done.stdout, lines=lines)
                self.assertIn("ev\\x1B[2Jil", done.stdout.decode("utf-8"))

    @unittest.skipUnless(TARGET == "linux", "process names from /proc")
    def test_the_scans_helpers_bear_the_programs_name(self):
        # A silent meter keeps each port's probe busy for the deadline: long
        # enough to see who runs beside the scan.
        meter = Meter(self.probe.links[1], "--silent")
        self.addCleanup(meter.stop)
        scan = subprocess.Popen([self.probe.exe, "--scan"], stdout=subprocess.DEVNULL,
                                env=self.probe.env())
        self.addCleanup(scan.wait)
        names = set()
        deadline = time.monotonic() + 3
        while scan.poll() is None and time.monotonic() < deadline:
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open("/proc/%s/stat" % pid) as stat:
                        fields = stat.read().rsplit(")", 1)[1].split()
                    if int(fields[1]) == scan.pid:
                        with open("/proc/%s/comm" % pid) as comm:
                            names.add(comm.read().strip())
                except (OSError, IndexError, ValueError):
                    pass
            time.sleep(0.02)
        # Threads leave no process to name; children bear the program's.
        self.assertLessEqual(names, {"tes2730-probe"})
        self.assertEqual(scan.wait(timeout=30), 3)

    @unittest.skipUnless(TARGET == "linux", "the COM1= advice is for the Linux driver")
    def test_the_com1_advice_is_one_word_to_paste(self):
        folder = tempfile.mkdtemp(dir=self.probe.workdir)
        os.chmod(folder, 0o755)
        for name in ("my meter's port", "plain", "tab\there"):
            with self.subTest(name=name):
                link = os.path.join(folder, name)
                with Meter(link, "--range", "1", "--display", "1.234"):
                    done = subprocess.run([self.probe.exe, "--scan"], stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE, timeout=60,
                                          env=self.probe.env(extra={"COM1": "/tmp/tes2730-none",
                                                                    "COM2": link}))
                text = done.stdout.decode("utf-8")
                self.assertEqual(done.returncode, 0, done)
                # One shell word: quoted runs, escaped quotes, plain characters.
                advice = re.search(r"COM1=((?:\$'(?:\\.|[^'])*'|'[^']*'|\\'|[^\s'])+)", text)
                self.assertIsNotNone(advice, text)
                pasted = subprocess.run(["bash", "-c", "printf %s " + advice.group(1)],
                                        stdout=subprocess.PIPE, timeout=10)
                self.assertEqual(pasted.stdout.decode("utf-8"), link)


if __name__ == "__main__":
    unittest.main()
