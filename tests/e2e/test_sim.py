"""The virtual meter's own edges: its --link never destroys what it did
not make, and options that contradict each other are refused in one line."""

import os
import subprocess
import tempfile
import time
import unittest

from harness import CRLF, LINUX_BUILD, SIM, TARGET, Meter

DRIVER = os.path.join(LINUX_BUILD, "tes2730")


@unittest.skipUnless(TARGET == "linux", "the virtual meter is the same for both builds")
class VirtualMeter(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.link = os.path.join(self.folder.name, "meter")

    def sim(self, *options):
        return subprocess.run([SIM, *options], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=10)

    def test_link_refuses_a_path_that_is_not_a_symlink(self):
        with open(self.link, "w") as precious:
            precious.write("precious\n")
        done = self.sim("--link", self.link)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)
        self.assertIn(b"not a symbolic link", done.stderr)
        with open(self.link) as precious:
            self.assertEqual(precious.read(), "precious\n")

    def test_link_replaces_a_symlink_and_removes_only_its_own(self):
        os.symlink("/dev/null", self.link)
        meter = Meter(self.link)
        self.assertEqual(os.readlink(self.link), meter.slave)
        meter.stop()
        self.assertFalse(os.path.lexists(self.link))
        # Another meter took the path over meanwhile: its link stays.
        meter = Meter(self.link)
        os.unlink(self.link)
        os.symlink("/dev/null", self.link)
        meter.stop()
        self.assertEqual(os.readlink(self.link), "/dev/null")

    def test_with_standard_output_closed_it_still_answers_as_a_meter(self):
        meter = subprocess.Popen([SIM, "--link", self.link, "--range", "1", "--display", "1.234"],
                                 stdout=None, stderr=subprocess.DEVNULL,
                                 preexec_fn=lambda: os.close(1))
        self.addCleanup(meter.wait, 10)
        self.addCleanup(meter.terminate)
        deadline = time.monotonic() + 5
        while not os.path.exists(self.link) and time.monotonic() < deadline:
            time.sleep(0.02)
        done = subprocess.run([DRIVER, "ea", "0"], stdout=subprocess.PIPE, timeout=10,
                              env={"COM1": self.link, "LC_ALL": "C.UTF-8"})
        self.assertEqual(done.stdout, b"1234" + CRLF)

    def test_mistakes_are_told_in_the_language_asked_for(self):
        for options, line in [
            (("--lang", "fr", "--bogus"), "option inconnue --bogus (voir tes2730-sim --help)"),
            (("--bogus", "--lang", "en"), "unknown option --bogus (see tes2730-sim --help)"),
            (("--silent", "--flood", "--lang", "fr"),
             "--silent contredit --flood (voir tes2730-sim --help)"),
        ]:
            with self.subTest(options=options):
                done = subprocess.run([SIM, *options], stderr=subprocess.PIPE, timeout=10,
                                      env={"LANG": "fr_FR.UTF-8" if "en" in options else "C"})
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr.decode(), "tes2730-sim: " + line + "\n")

    def test_contradicting_options_get_one_line(self):
        for options, names in [
            (("--range", "1", "--reply", "00 01 13 CB 00"), (b"--reply", b"--range")),
            (("--display", "1.234", "--reply", "00"), (b"--reply", b"--display")),
            (("--silent", "--flood"), (b"--silent", b"--flood")),
            (("--silent", "--extra", "FF"), (b"--silent", b"--extra")),
            (("--cut", "9"), (b"--cut 9",)),
        ]:
            with self.subTest(options=options):
                done = self.sim(*options)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)
                for name in names + (b"--help",):
                    self.assertIn(name, done.stderr)


if __name__ == "__main__":
    unittest.main()
