"""The companions' command line as a user meets it: help and version that
cannot be written, -h, one form for every error, numbers that are never
octal, arguments as the platform splits them, and port paths of any
length. The driver itself has no options and keeps its contract."""

import os
import subprocess
import tempfile
import unittest

from harness import AS_USER, CRLF, LINUX_BUILD, SIM, TARGET, Meter
from test_probe import ProbeTest

DRIVER = os.path.join(LINUX_BUILD, "tes2730")
OUTPUT_LOST = 5


def closed_pipe():
    """A pipe whose reader has already gone."""
    reader, writer = os.pipe()
    os.close(reader)
    return writer


class CommandLine(ProbeTest):
    def programs(self):
        """Each companion of the build under test, as a command prefix."""
        yield "tes2730-probe", self.probe.command(self.probe.exe), self.probe.env()
        if TARGET == "linux":
            yield "tes2730-sim", [SIM], {"LC_ALL": "C.UTF-8"}

    def test_help_and_version_that_cannot_be_written_fail_alike(self):
        for name, command, env in self.programs():
            for args in (["--help"], ["-h"], ["--version"], ["--help", "--lang", "fr"]):
                for where in ("/dev/full", "closed pipe"):
                    with self.subTest(program=name, args=args, where=where):
                        if where == "/dev/full":
                            out = os.open("/dev/full", os.O_WRONLY)
                        else:
                            out = closed_pipe()
                        try:
                            done = subprocess.run(command + args, stdout=out,
                                                  stderr=subprocess.PIPE, env=env, timeout=60)
                        finally:
                            os.close(out)
                        self.assertEqual(done.returncode, OUTPUT_LOST, done)

    @unittest.skipUnless(TARGET == "linux", "the driver's contract, shown by its Linux build")
    def test_the_driver_keeps_its_contract_without_options(self):
        # "--help" is a word that matches no command: nothing, status 0,
        # whether standard output can take it or not.
        for where in ("/dev/full", "closed pipe"):
            with self.subTest(where=where):
                out = os.open("/dev/full", os.O_WRONLY) if where == "/dev/full" else closed_pipe()
                try:
                    # COM1 is the test's, with no meter: never the machine's port.
                    done = subprocess.run([DRIVER, "--help"], stdout=out, stderr=subprocess.PIPE,
                                          env={"COM1": self.probe.links[1]}, timeout=20)
                finally:
                    os.close(out)
                self.assertEqual((done.returncode, done.stderr), (0, b""))

    def test_h_is_help(self):
        for name, command, env in self.programs():
            for lang in ("en", "fr"):
                with self.subTest(program=name, lang=lang):
                    short = subprocess.run(command + ["-h", "--lang", lang],
                                           stdout=subprocess.PIPE, env=env, timeout=60)
                    long = subprocess.run(command + ["--help", "--lang", lang],
                                          stdout=subprocess.PIPE, env=env, timeout=60)
                    self.assertEqual(short.returncode, 0)
                    self.assertEqual(short.stdout, long.stdout)
                    self.assertIn(b"-h, --help", short.stdout)

    def test_every_usage_error_has_one_form(self):
        lines = {"en": r"^(tes2730-\w+): .+; see \1 --help\r?\n$",
                 "fr": r"^(tes2730-\w+) : .+ ; voir \1 --help\r?\n$"}
        mistakes = {"tes2730-probe": [["--bogus"], ["--port"], ["--watch", "--count", "010x"],
                                      ["--scan", "--brief"], ["--count", "3"], ["--scan=1"]],
                    "tes2730-sim": [["--bogus"], ["--range"], ["--range", "0400"],
                                    ["--display", "1.234,0.567"], ["--silent", "--flood"],
                                    ["--cut", "9"], ["--help=1"]]}
        for name, command, env in self.programs():
            for args in mistakes[name]:
                for lang, pattern in lines.items():
                    with self.subTest(program=name, args=args, lang=lang):
                        done = subprocess.run(command + ["--lang", lang] + args,
                                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                              env=env, timeout=60)
                        self.assertEqual(done.returncode, 2, done)
                        self.assertEqual(done.stdout, b"")
                        self.assertRegex(done.stderr.decode("utf-8"), pattern)
                        self.assertIn(name, done.stderr.decode("utf-8"))

    def test_a_bad_value_is_shown_with_its_control_bytes_escaped(self):
        for name, command, env in self.programs():
            with self.subTest(program=name):
                done = subprocess.run(command + ["--lang", "x\nInjected: \x1b[2J"],
                                      stderr=subprocess.PIPE, env=env, timeout=60)
                self.assertEqual(done.returncode, 2, done)
                message = done.stderr.decode("utf-8")
                self.assertIn('"x\\x0AInjected: \\x1B[2J"', message)
                self.assertEqual(message.rstrip("\r\n").count("\n"), 0, message)
                self.assertNotIn("\x1b", message)

    @unittest.skipUnless(TARGET == "linux", "the virtual meter's own messages")
    def test_a_failure_names_the_path_it_concerns(self):
        for lang, line in (
                ("en", "tes2730-sim: --link /nonexistent/dir/m: No such file or directory "
                       "(ENOENT)\n"),
                ("fr", "tes2730-sim : --link /nonexistent/dir/m : No such file or directory "
                       "(ENOENT)\n")):
            with self.subTest(lang=lang):
                done = subprocess.run([SIM, "--link", "/nonexistent/dir/m", "--lang", lang],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode("utf-8"), line)
        # A user who may not write where the link goes is told where.
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o555)
            link = os.path.join(folder, "meter")
            done = subprocess.run([*AS_USER, SIM, "--link", link, "--lang", "en"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stderr.decode("utf-8"),
                             "tes2730-sim: --link %s: Permission denied (EACCES)\n" % link)
            self.assertFalse(os.path.lexists(link))

    @unittest.skipUnless(TARGET == "linux", "the virtual meter runs beside the Linux build")
    def test_numbers_are_decimal_or_hexadecimal_never_octal(self):
        # Code 10 is the 20 kOhm range, where ea 0 gives ohms; code 8
        # (010 read as octal) would give 12.
        with tempfile.TemporaryDirectory() as folder:
            link = os.path.join(folder, "meter")
            for code in ("010", "0x0A", "0X0a", "10"):
                with self.subTest(code=code):
                    with Meter(link, "--range", code, "--display", "12.34"):
                        done = subprocess.run([DRIVER, "ea", "0"], stdout=subprocess.PIPE,
                                              env={"COM1": link, "LC_ALL": "C.UTF-8"},
                                              timeout=20)
                    self.assertEqual(done.stdout, b"12340" + CRLF)

    @unittest.skipUnless(TARGET == "linux", "the virtual meter runs beside the Linux build")
    def test_a_display_takes_a_comma_and_repeats_for_a_list(self):
        with tempfile.TemporaryDirectory() as folder:
            link = os.path.join(folder, "meter")
            with Meter(link, "--range", "1", "--display", "1,234", "--display", "-0.5"):
                answers = [subprocess.run([DRIVER, "ea", "0"], stdout=subprocess.PIPE,
                                          env={"COM1": link, "LC_ALL": "C.UTF-8"},
                                          timeout=20).stdout for _ in range(3)]
            self.assertEqual(answers, [b"1234" + CRLF, b"-500" + CRLF, b"1234" + CRLF])

    @unittest.skipUnless(TARGET == "windows", "the Windows command line")
    def test_windows_arguments_are_split_as_the_system_splits_them(self):
        # An empty argument stays one; quotes and spaces inside a value stay
        # in it; accents survive.
        for args, words in ((["--csv", "", "--watch"], 'bad value "" for --csv'),
                            (["--watch", "--count", 'a "b" c'], 'bad value "a "b" c" for --count'),
                            (["--watch", "--count", "é\\"], 'bad value "é\\" for --count')):
            with self.subTest(args=args):
                done = self.probe.run(*args)
                self.assertEqual(done.returncode, 2, done)
                self.assertIn(words, done.stderr.decode("utf-8"))

    @unittest.skipUnless(TARGET == "linux", "device paths are the Linux build's port names")
    def test_a_port_path_of_any_length_works(self):
        # /dev/serial/by-id names can pass 83 characters.
        base = tempfile.mkdtemp(prefix="tes2730-long-", dir=self.probe.workdir)
        folder = os.path.join(base, *(["d" * 60] * 3))
        os.makedirs(folder)
        for root, dirs, _ in os.walk(base):
            os.chmod(root, 0o755)
        link = os.path.join(folder, "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0")
        self.assertGreater(len(link), 200)
        with Meter(link, "--range", "1", "--display", "1.234"):
            brief = self.probe.run("--brief", "--port", link)
            driver = subprocess.run([DRIVER, "ea", "0"], stdout=subprocess.PIPE,
                                    env={"COM1": link, "LC_ALL": "C.UTF-8"}, timeout=20)
        self.assertEqual(brief.returncode, 0, brief)
        self.assertEqual(driver.stdout, b"1234" + CRLF)


if __name__ == "__main__":
    unittest.main()
