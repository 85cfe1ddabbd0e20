"""Fault injection: whatever the meter, the port, the output or the command
line do, one well-formed answer (or the report) within the bound."""

import fcntl
import os
import pty
import resource
import subprocess
import tempfile
import termios
import time
import tty
import unittest

from harness import CRLF, DEADLINE, READING_WORDS, TARGET, TEXT_WORDS, DriverTest
from test_commands import COMMANDS

# No meter is on these lines, so nothing times them on a wire: a bound
# around the process guards only against a hang, ten times the deadline.
# How long the driver waits on a port it gave up on is checked on the
# meter's clock (test_serial_link, a port held by another program).
BOUND = 10 * DEADLINE



# The meter's faults (silent, 1 to 7 bytes, slow, flooding, late, hanging
# up) are the reply table of test_serial_link.


class PortFaults(DriverTest):
    def test_a_regular_file_is_left_unchanged(self):
        with tempfile.NamedTemporaryFile(delete=False) as file:
            file.write(b"not a serial port\n")
        self.addCleanup(os.unlink, file.name)
        if os.path.lexists(self.driver.link):
            os.unlink(self.driver.link)
        os.symlink(file.name, self.driver.link)
        self.addCleanup(os.unlink, self.driver.link)
        before = os.stat(file.name)
        result = self.driver.run("ea", "0")
        self.assertAnswers(result, b"777" + CRLF)
        self.assertLess(result.seconds, BOUND)
        with open(file.name, "rb") as check:
            self.assertEqual(check.read(), b"not a serial port\n")
        self.assertEqual(os.stat(file.name).st_mtime_ns, before.st_mtime_ns)

    @unittest.skipUnless(TARGET == "linux", "Linux device names")
    def test_the_users_own_terminal_is_left_alone(self):
        # COM1=/dev/tty: the run's own terminal, here a pseudo-terminal made
        # the controlling terminal of the run's session. The driver must not
        # write its request to it, change its settings or read typed bytes
        # as a reply.
        master, slave = pty.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        tty.setraw(slave)  # no echo of what is typed
        os.write(master, b"\x00\x01\x01\xe0\x00")  # typed: a reading of 1
        before = termios.tcgetattr(slave)

        def own_terminal():
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        start = time.monotonic()
        done = subprocess.run(self.driver.command("ea", "0"), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30, preexec_fn=own_terminal,
                              env=self.driver.env({"COM1": "/dev/tty"}))
        seconds = time.monotonic() - start
        self.assertEqual((done.stdout, done.returncode), (b"777" + CRLF, 0), done)
        self.assertLess(seconds, BOUND)
        self.assertEqual(termios.tcgetattr(slave), before)
        for end in (master, slave):
            fcntl.fcntl(end, fcntl.F_SETFL, os.O_NONBLOCK)
        with self.assertRaises(BlockingIOError, msg="the driver wrote to the terminal"):
            os.read(master, 100)
        # The typed bytes are still there, unread.
        self.assertEqual(os.read(slave, 100), b"\x00\x01\x01\xe0\x00")

    # A missing port and one held by another process: see test_serial_link.


def no_file_may_grow():
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.RLIM_INFINITY))


class OutputFaults(DriverTest):
    def run_into(self, stdout, *words, **popen):
        start = time.monotonic()
        done = subprocess.run(self.driver.command(*words), stdout=stdout,
                              stderr=subprocess.PIPE, env=self.driver.env(), timeout=30,
                              **popen)
        return done.returncode, done.stderr, time.monotonic() - start

    def test_a_line_that_cannot_be_delivered_fails_the_run(self):
        # The line goes out as the process ends; a failure then leaves the
        # host with no line, so the status must say so. No signal kills it.
        for words in (("titre",), ("detail",), ("ea", "abc")):
            with self.subTest(words=words, into="a pipe its reader closed"):
                read_end, write_end = os.pipe()
                os.close(read_end)
                status, stderr, seconds = self.run_into(write_end, *words)
                os.close(write_end)
                self.assertEqual(status, 1, stderr)
                self.assertLess(seconds, BOUND)
            if TARGET == "windows":
                continue  # Wine leaves SIGXFSZ at its default, which kills it
            with self.subTest(words=words, into="a file that may not grow"):
                with tempfile.TemporaryFile() as file:
                    status, stderr, seconds = self.run_into(file, *words,
                                                            preexec_fn=no_file_may_grow)
                    self.assertEqual(status, 1, stderr)
                    self.assertEqual(os.fstat(file.fileno()).st_size, 0)

    @unittest.skipIf(TARGET == "windows", "Wine leaves SIGXFSZ at its default, which kills it")
    def test_a_file_with_room_for_part_of_the_line_keeps_that_part(self):
        # Nothing takes back the bytes that fitted: the host finds a line cut
        # short, without its line end, and the status says it failed.
        for room, kept in ((4, b"TES2"), (17, b"TES2730 en Com1:\r")):
            with self.subTest(room=room), tempfile.TemporaryFile() as file:
                file.write(b"x" * 1000)
                file.flush()
                limit = lambda: resource.setrlimit(resource.RLIMIT_FSIZE,
                                                   (1000 + room, resource.RLIM_INFINITY))
                status, stderr, _ = self.run_into(file, "titre", preexec_fn=limit)
                self.assertEqual(status, 1, stderr)
                file.seek(1000)
                self.assertEqual(file.read(), kept)

    def test_with_standard_output_closed_the_meter_gets_only_the_request(self):
        for words, request in ((("ea", "0"), b" "), (("titre", "abc"), b"")):
            with self.subTest(words=words):
                meter = self.meter("--range", "1", "--display", "1.234")
                status, stderr, _ = self.run_into(None, *words, close_fds=True,
                                                  preexec_fn=lambda: os.close(1))
                self.assertEqual(status, 1, stderr)
                self.assertEqual(meter.bytes_received(), request)
                meter.stop()

    @unittest.skipUnless(TARGET == "linux", "Windows has no numbered standard descriptors")
    def test_closed_standard_descriptors_become_the_null_device(self):
        # Looked at while the run waits on a silent meter: each closed one
        # is /dev/null, and the port is none of them.
        for closed in ((0,), (1,), (2,), (0, 1, 2)):
            with self.subTest(closed=closed):
                meter = self.meter("--silent")
                run = subprocess.Popen(
                    self.driver.command("ea", "0"), env=self.driver.env(),
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE, close_fds=True,
                    preexec_fn=lambda: [os.close(fd) for fd in closed])
                meter.wait_for(1, "request")  # sent after the reopen
                descriptors = {fd: os.readlink("/proc/%d/fd/%d" % (run.pid, fd))
                               for fd in closed}
                run.communicate(timeout=10)
                meter.stop()
                self.assertEqual(descriptors, {fd: "/dev/null" for fd in closed})

    def test_a_device_that_fails_every_write_gets_the_report_path(self):
        with open("/dev/full", "wb") as full:
            status, stderr, seconds = self.run_into(full, "titre")
        self.assertEqual(status, 1, stderr)
        self.assertLess(seconds, BOUND)

    def test_a_file_receives_exactly_the_line(self):
        with tempfile.TemporaryFile() as file:
            status, _, _ = self.run_into(file, "detail")
            file.seek(0)
            self.assertEqual(status, 0)
            self.assertTrue(file.read().startswith(b"pilote ex\xe9cutable"))
        with tempfile.TemporaryFile() as file:
            status, _, _ = self.run_into(file, "ea", "1e999")
            file.seek(0)
            self.assertEqual(status, 1)
            self.assertEqual(file.read(), self.report(
                b"EOverflow", b"00000202", b"D\xe9bordement en virgule flottante."))


class CommandLineFaults(DriverTest):
    """Every command word with numbers at the edges; no meter is connected."""

    def expected(self, word, number):
        if number == "abc":
            return self.report(b"EConvertError", b"00000102",
                               b"'abc' n'est pas une valeur en virgule flottante correcte.")
        if number in ("1e999", "-1e999"):
            return self.report(b"EOverflow", b"00000202", b"D\xe9bordement en virgule flottante.")
        served = dict((w, line) for w, line, _ in COMMANDS)
        if word in TEXT_WORDS:
            return served[word] + CRLF
        if word == "stdsas" and number == "1e300":
            # The single value is made before the channel.
            return self.report(b"EOverflow", b"00000403", b"D\xe9bordement en virgule flottante.")
        if number in ("9223372036854775808", "-9223372036854775808", "1e300"):
            # The integer value (word 3) is rounded before the channel.
            integer_value = word in ("sa", "sb", "stdsa", "stdsb")
            return self.report(b"EInvalidOp", b"00000303" if integer_value else b"00000302",
                               b"Op\xe9ration en virgule flottante incorrecte.")
        # Channel 0: no meter answers, names are those of code 0.
        if word in READING_WORDS:
            return b"777" + CRLF
        if word in ("nea", "nead", "stdnea", "stdnead"):
            return b"mV*10 =" + CRLF
        return served[word] + CRLF

    def test_every_word_with_edge_numbers(self):
        if os.path.lexists(self.driver.link):
            os.unlink(self.driver.link)
        numbers = ["abc", "1e999", "-1e999", "1e-400", "-0", "-0.0e-7",
                   "9223372036854775808", "-9223372036854775808", "1e300"]
        for word, _, _ in COMMANDS:
            for number in numbers:
                if word in READING_WORDS and number in ("1e-400", "-0"):
                    continue  # a second each: one reading case below suffices
                with self.subTest(word=word, number=number):
                    result = self.driver.run(word, number, number)
                    self.assertAnswers(result, self.expected(word, number),
                                       status=1 if result.stdout.startswith(b"Exc") else 0)
                    self.assertLess(result.seconds, BOUND)
        result = self.driver.run("ea", "-0.0e-7")
        self.assertAnswers(result, b"777" + CRLF)

    @unittest.skipUnless(TARGET == "linux", "Wine re-encodes non-ASCII arguments")
    def test_every_byte_in_a_word(self):
        for byte in range(1, 256):
            with self.subTest(byte=byte):
                char = bytes([byte])
                self.assertAnswers(self.driver.run(b"zz" + char), b"")
                result = self.driver.run(b"titre", b"1" + char)
                if char in b"0123456789 .eE":
                    self.assertAnswers(result, b"TES2730 en Com1:" + CRLF)
                else:
                    self.assertAnswers(result, self.report(
                        b"EConvertError", b"00000102",
                        b"'1" + char + b"' n'est pas une valeur en virgule flottante correcte."),
                        status=1)


if __name__ == "__main__":
    unittest.main()
