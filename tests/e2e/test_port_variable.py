"""The Windows build's port named by the variable COM1 (COM1=COM5), as a
user without administrator rights sets it with setx: the driver opens that
port, the probe's default port follows it, and the scan's advice is to set
the variable. Under Wine, this suite maps COM5 of its own prefix to its
virtual meter's pseudo-terminal; COM1 stays the prefix's link, which no
meter takes here."""

import os
import subprocess
import unittest

from harness import (CRLF, DETAIL, TARGET, TITLE, WINE_FOLDER, Meter, WineDriver,
                     WireChecks)

GOOD = ("--range", "1", "--display", "1.234")


@unittest.skipUnless(TARGET == "windows", "the Windows build's COM names")
class PortVariable(WireChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = WineDriver()
        env = cls.driver.env()
        cls.link = os.path.join(WINE_FOLDER, "wine-com5")
        # As scripts/wine-prefix maps COM1 and COM2: the registry's entry,
        # the server restarted to read it, the device link.
        subprocess.run(["wine", "reg", "add", r"HKLM\Software\Wine\Ports", "/v", "COM5",
                        "/d", cls.link, "/f"], env=env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        device = os.path.join(env["WINEPREFIX"], "dosdevices", "com5")
        if os.path.lexists(device):
            os.unlink(device)
        os.symlink(cls.link, device)
        cls.com1 = cls.driver.link  # the prefix's COM1, kept free of meters
        if os.path.lexists(cls.com1):
            os.unlink(cls.com1)
        cls.probe = os.path.join(os.path.dirname(cls.driver.exe), "tes2730-probe.exe")

    def setUp(self):
        self.meter = Meter(self.link, *GOOD)
        self.addCleanup(self.meter.stop)

    def run_program(self, exe, *words, com1=None, locale="C.UTF-8"):
        # A scan probes this suite's ports, never the machine's.
        extra = {"TES2730_PORTS": "COM1 COM5"}
        if com1 is not None:
            extra["COM1"] = com1
        done = subprocess.run(["wine", exe, *words], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60,
                              env=self.driver.env(extra, locale))
        return done

    def test_the_driver_reads_the_meter_on_the_port_com1_names(self):
        for com1 in ("COM5", "com5", "COM5:", r"\\.\COM5"):
            with self.subTest(com1=com1):
                before = self.meter.requests()
                done = self.run_program(self.driver.exe, "ea", "0", com1=com1)
                self.assertEqual((done.stdout, done.returncode), (b"1234" + CRLF, 0), done)
                self.assertEqual(self.meter.requests(), before + 1)
        # Without the variable, COM1 itself: no meter there, the meter here
        # never opened.
        opens = len(self.meter.settled("open"))
        done = self.run_program(self.driver.exe, "ea", "0")
        self.assertEqual((done.stdout, done.returncode), (b"777" + CRLF, 0), done)
        self.assertEqual(len(self.meter.settled("open")), opens)

    def test_the_identification_texts_are_unchanged(self):
        for word, text in (("titre", TITLE), ("detail", DETAIL)):
            for com1 in (None, "COM5"):
                with self.subTest(word=word, com1=com1):
                    done = self.run_program(self.driver.exe, word, com1=com1)
                    self.assertEqual((done.stdout, done.returncode), (text + CRLF, 0), done)

    def test_the_probe_s_default_port_follows_com1(self):
        done = self.run_program(self.probe, com1="COM5")
        text = done.stdout.decode("utf-8")
        self.assertEqual(done.returncode, 0, text)
        self.assertIn("1.234 V", text)
        self.assertIn("Port: com1:", text)
        self.assertIn("COM5", text)
        self.assertEqual(self.meter.requests(), 2, text)  # asked twice: the line checked

    def test_the_scan_advises_the_user_variable(self):
        for locale, words in (("C.UTF-8", "run setx COM1 COM5 in a command prompt"),
                              ("fr_FR.UTF-8", "lancez setx COM1 COM5 dans une invite")):
            with self.subTest(locale=locale):
                done = self.run_program(self.probe, "--scan", locale=locale)
                text = done.stdout.decode("utf-8")
                self.assertEqual(done.returncode, 0, text)
                self.assertIn(words, text)
        # With the variable set, the driver's own port is the meter's.
        done = self.run_program(self.probe, "--scan", com1="COM5")
        text = done.stdout.decode("utf-8")
        self.assertEqual(done.returncode, 0, text)
        self.assertIn("the port the driver uses: nothing to change", text)
        self.assertNotIn("setx", text)


if __name__ == "__main__":
    unittest.main()
