"""The tests leave the machine's serial ports alone: a scan probes the
ports it is told of and no other, the tests' scans open only the tests'
own terminals, and every COM port of a test's Wine prefix is the test's."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import TARGET, WINE_FOLDER
from test_probe import GOOD, SCAN_LIST, ProbeTest

# The machine's serial devices, as Linux names them.
MACHINE_PORTS = re.compile(r"^/dev/(ttyS|ttyUSB|ttyACM|ttyAMA|ttyXRUSB|rfcomm|serial/)")


def port_lines(text):
    return [line for line in text.splitlines() if line.startswith('  "')]


class MachinePorts(ProbeTest):
    def test_a_scan_probes_only_the_ports_it_is_told_of(self):
        self.meter(1, *GOOD)
        self.meter(2, *GOOD)
        only_second = "com2:" if TARGET == "linux" else "COM2"
        for listed, names in ((only_second, [self.probe.names[2]]), ("", []), (" \t", [])):
            with self.subTest(listed=listed):
                done = self.probe.run("--scan", extra={SCAN_LIST: listed})
                lines = port_lines(done.text)
                self.assertEqual([line.split('"')[1] for line in lines], names, done.text)
                if names:
                    self.assertEqual(done.returncode, 0, done.text)
                    self.assertIn("Serial ports, all probed at once (1):", done.text)
                else:
                    self.assertEqual((done.returncode, done.text.strip()),
                                     (3, "No serial port found."))

    @unittest.skipUnless(TARGET == "linux" and shutil.which("strace"),
                         "strace follows the Linux programs' own opens (under Wine, the "
                         "server opens devices for its programs)")
    def test_the_tests_scans_open_the_tests_terminals_and_nothing_of_the_machine(self):
        meter = self.meter(1, *GOOD)
        trace = os.path.join(tempfile.mkdtemp(dir=self.probe.workdir), "opens")
        # LeakSanitizer cannot run under ptrace: a sanitizer build's leak
        # check, which would end the traced run with status 1, is left to
        # the other suites.
        done = self.probe.run("--scan", prefix=["strace", "-f", "-qq", "-o", trace,
                                               "-e", "trace=open,openat,openat2"],
                              extra={"ASAN_OPTIONS": "detect_leaks=0"})
        self.assertEqual(done.returncode, 0, done.text)
        with open(trace) as file:
            opens = re.findall(r'open(?:at2?)?\((?:[^,]+, )?"((?:[^"\\]|\\.)*)", ([^)]*)\)',
                               file.read())
        # Every file it opened or tried to, but the folders that it lists.
        devices = {os.path.realpath(path) for path, flags in opens if "O_DIRECTORY" not in flags}
        # The trace saw the port's opens: the meter's terminal is among them.
        self.assertIn(meter.slave, devices)
        self.assertEqual(sorted(path for path in devices if MACHINE_PORTS.match(path)), [])

    @unittest.skipUnless(TARGET == "windows", "a Wine prefix's ports")
    def test_every_com_port_of_the_prefix_is_a_link_of_the_tests_folder(self):
        dosdevices = os.path.join(self.probe.wine["WINEPREFIX"], "dosdevices")
        folder = os.path.realpath(WINE_FOLDER)
        mapped = set()
        for name in os.listdir(dosdevices):
            path = os.path.join(dosdevices, name)
            if re.fullmatch(r"com\d+", name) and os.path.islink(path):
                target = os.readlink(path)
                self.assertEqual((os.path.realpath(os.path.dirname(target)),
                                  os.path.basename(target)), (folder, "wine-" + name))
                mapped.add(name.upper())
        self.assertTrue({"COM1", "COM2"} <= mapped, sorted(mapped))
        # The ports Wine made when its server started, as Windows lists
        # them: each one of those links.
        done = subprocess.run(["wine", "reg", "query", r"HKLM\HARDWARE\DEVICEMAP\SERIALCOMM"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env=self.probe.env(), timeout=120)
        self.assertEqual(done.returncode, 0, done)
        ports = set(re.findall(r"REG_SZ\s+(\S+)", done.stdout.decode("utf-8", "replace")))
        self.assertEqual(ports - mapped, set())

if __name__ == "__main__":
    unittest.main()
