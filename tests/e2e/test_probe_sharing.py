"""The probe on a port it does not have to itself, on Linux: a program that
reads the port without the lock, two names for one device in the scan,
and a plain file that only bears a serial port's name."""

import os
import re
import subprocess
import tempfile
import unittest

from harness import TARGET
from test_probe import GOOD, ProbeTest


@unittest.skipUnless(TARGET == "linux", "the processes that have a device open are a /proc matter")
class Sharing(ProbeTest):
    def test_a_program_reading_the_port_is_named_as_the_likely_cause(self):
        meter = self.meter(1, *GOOD)
        device = os.path.realpath(self.probe.links[1])
        for args, words in ((["--port", self.probe.names[1]],
                             ["cat (process {pid}) has the port open too",
                              "What to do: close cat (process {pid})"]),
                            (["--brief", "--port", self.probe.names[1], "--lang", "fr"],
                             ["un autre programme lit ce port : cat (processus {pid})"])):
            with self.subTest(args=args):
                # A terminal left reading the port takes what comes first;
                # the line the probe leaves raw gives it an end of file
                # after, so each run has its own, on a line set up anew.
                subprocess.run(["stty", "-F", device, "sane"], check=True)
                opens = len(meter.times("open"))
                reader = subprocess.Popen(["cat", device], stdout=subprocess.DEVNULL)
                self.addCleanup(lambda reader=reader: (reader.kill(), reader.wait()))
                # The probe starts once the meter has seen the reader's open,
                # however slowly the reader starts.
                meter.wait_for(opens + 1, "open ", timeout=60)
                done = self.probe.run(*args)
                self.assertEqual(done.returncode, 3, done.text)
                for word in words:
                    self.assertIn(word.format(pid=reader.pid), done.text)

    def test_the_scan_probes_a_device_once_under_all_its_names(self):
        self.meter(1, *GOOD)
        env = self.probe.env(extra={"COM3": self.probe.links[1]})
        done = subprocess.run([self.probe.exe, "--scan"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=env, timeout=60)
        text = done.stdout.decode()
        self.assertEqual(done.returncode, 0, text)
        lines = [line for line in text.splitlines() if "com3:" in line]
        self.assertEqual(len(lines), 1, text)
        # Not its own probe of com1: taken for another program.
        self.assertNotIn("held", lines[0])
        self.assertTrue(lines[0].strip().startswith('"com1:", "com3:"'), text)
        self.assertIn("the meter answers: 1.234 V", lines[0])

    @unittest.skipUnless(os.path.exists("/sys/class/tty/ttyS0/device"),
                         "needs a ttyS0 that sysfs describes")
    def test_a_plain_file_named_ttyS0_is_not_called_a_serial_port(self):
        folder = tempfile.mkdtemp(prefix="tes2730-probe-file-")
        self.addCleanup(lambda: (os.unlink(os.path.join(folder, "ttyS0")), os.rmdir(folder)))
        path = os.path.join(folder, "ttyS0")
        with open(path, "w") as file:
            file.write("not a port\n")
        done = self.probe.run("--port", path)
        self.assertEqual(done.returncode, 1, done.text)
        self.assertIn("is not a serial device", done.text)
        self.assertNotRegex(done.text, re.escape(path) + r" \(")


if __name__ == "__main__":
    unittest.main()
