"""The virtual meter's own edges: its --link never destroys what it did
not make, and options that contradict each other are refused in one line."""

import os
import select
import signal
import subprocess
import tty
import tempfile
import time
import unittest

from harness import AS_USER, CRLF, EARLY_MS, LINUX_BUILD, SIM, TARGET, Meter

DRIVER = os.path.join(LINUX_BUILD, "tes2730")
BYTE_MS = 10 * 1000 / 9600  # a byte's time on the meter's 9600 baud line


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

    def test_link_of_another_user_is_kept_and_another_path_advised(self):
        # As root: a sticky shared folder like /tmp, the link root's and the
        # meter run as nobody. Otherwise a folder the user may not write.
        os.symlink("/dev/null", self.link)
        os.chmod(self.folder.name, 0o1777 if AS_USER else 0o555)
        self.addCleanup(os.chmod, self.folder.name, 0o700)
        for lang, advice in (("en", "choose another path"), ("fr", "choisissez un autre chemin")):
            with self.subTest(lang=lang):
                done = subprocess.run([*AS_USER, SIM, "--link", self.link, "--lang", lang],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      timeout=10)
                self.assertEqual(done.returncode, 1, done.stderr)
                stderr = done.stderr.decode("utf-8")
                self.assertEqual(stderr.count("\n"), 1, stderr)
                self.assertIn(advice, stderr)
                self.assertRegex(stderr, r"\((EPERM|EACCES)\)")
                self.assertNotIn("File exists", stderr)
                self.assertEqual(os.readlink(self.link), "/dev/null")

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

    def test_every_signal_that_ends_it_removes_its_link(self):
        # A terminal closed under a meter started in the background sends
        # SIGHUP; a left link would lead the driver to the next meter that
        # gets the same terminal.
        for number in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM, signal.SIGQUIT,
                       signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGPROF,
                       signal.SIGVTALRM, signal.SIGXCPU, signal.SIGPWR, signal.SIGRTMIN,
                       signal.SIGRTMAX):
            with self.subTest(signal=signal.Signals(number).name):
                meter = Meter(self.link, "--range", "1", "--display", "1.234")
                self.assertEqual(os.readlink(self.link), meter.slave)
                meter.process.send_signal(number)
                meter.process.wait(timeout=10)
                meter.stop()
                self.assertFalse(os.path.lexists(self.link))

    def read_for(self, port, seconds):
        got = b""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if select.select([port], [], [], max(0, deadline - time.monotonic()))[0]:
                got += os.read(port, 4096)
        return got

    def test_a_flood_ends_with_the_faulty_requests(self):
        reply = bytes.fromhex("0001" "13CB00")
        for faulty, floods in ((0, 0), (1, 1), (2, 2)):
            with self.subTest(faulty=faulty):
                meter = Meter(self.link, "--reply", reply.hex(" "), "--flood",
                              "--faulty", str(faulty))
                port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
                tty.setraw(port)
                for request in range(floods):
                    os.write(port, b" ")
                    got = self.read_for(port, 0.3)
                    # Far more than a reply, the frames whole and in turn.
                    self.assertGreater(len(got), 50)
                    if request == 0:
                        self.assertEqual(got[:10], reply * 2)
                    self.assertIn(got[:40], reply * 10)
                # The first request past the faulty ones ends the flood: one
                # whole reply, then nothing.
                meter.wait_for(floods, "request")
                self.read_for(port, 0.2)
                os.write(port, b" ")
                meter.wait_for(floods + 1, "request")
                meter.wait_for(1, "sent")
                tail = self.read_for(port, 0.3)
                self.assertTrue(tail.endswith(reply), tail[-20:])
                self.assertEqual(self.read_for(port, 0.5), b"")
                os.close(port)
                meter.stop()

    def test_a_reply_cut_short_by_a_kill_is_never_recorded_as_sent(self):
        # Killed while it waits to reply, or between two reply bytes: the
        # record says what went out, and no "sent".
        # (options, record lines to wait for, reply bytes that went out)
        for options, wait_for, went in ((("--delay", "600000"), "request", b""),
                                        (("--gap", "600000"), "reply", b"\x00")):
            with self.subTest(options=options):
                meter = Meter(self.link, "--reply", "00 01 13 CB 00", *options)
                self.addCleanup(meter.stop)
                port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
                self.addCleanup(os.close, port)
                tty.setraw(port)
                os.write(port, b" ")
                meter.wait_for(1, wait_for, timeout=30)
                meter.process.terminate()
                self.assertEqual(meter.process.wait(timeout=10), 0)
                meter.stop()
                self.assertEqual(meter.sent(), went, meter.lines)
                self.assertEqual(meter.events("sent"), [], meter.lines)

    def test_its_record_times_the_other_side_on_one_clock(self):
        # Through the link, as the driver and Wine open it: the open, the
        # request written 0.2 s later, the reply byte by byte, the close.
        # The meter's clock is the system's monotonic one, as this one is.
        started = time.monotonic() * 1000
        meter = Meter(self.link, "--range", "1", "--display", "1.234")
        port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(port)
        time.sleep(0.2)
        os.write(port, b" ")
        got = self.read_for(port, 0.3)
        os.close(port)
        events = meter.settle()
        self.assertEqual([event.kind for event in events],
                         ["open", "request"] + ["reply"] * 5 + ["sent", "close"], events)
        self.assertEqual(meter.sent_after_request(0), got)
        self.assertEqual(meter.sent_before_request(0), b"")
        # The meter stamps each when it wakes to it: a busy machine may wake
        # it late to the one and not the other. The open and the close also
        # give a time they came after, from the meter's last look that did
        # not find them: no later than its stamp, never before the meter
        # began to watch, and each past the last.
        [opened, closed] = meter.events("open", "close")
        self.assertTrue(started < opened.after < closed.after, events)
        self.assertTrue(opened.after <= opened.ms and closed.after <= closed.ms, events)
        self.assertGreaterEqual(meter.request_after_open(0), 200)
        self.assertGreaterEqual(meter.close_after_request(0), 300 - EARLY_MS)
        self.assertEqual([event.ms for event in events], sorted(event.ms for event in events))
        meter.stop()

    def test_its_bytes_keep_the_pace_of_a_9600_baud_line(self):
        # Byte k of a reply reaches the other side no sooner than k byte
        # times (10 bits at 9600 baud) after the request: on the meter's
        # clock from the request it saw, on ours from the request we wrote,
        # which came before. A late wake-up may make them later, never
        # sooner.
        meter = Meter(self.link, "--reply", "00 01 13 CB 00", "--extra", "AA BB")
        port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
        self.addCleanup(os.close, port)
        tty.setraw(port)
        for request in range(3):
            written = time.monotonic() * 1000
            os.write(port, b" ")
            arrived = []
            while len(arrived) < 7 and select.select([port], [], [], 5)[0]:
                got = os.read(port, 64)
                arrived += [time.monotonic() * 1000] * len(got)
            self.assertEqual(len(arrived), 7, arrived)
            meter.wait_for(request + 1, "sent")
            seen = meter.request_time(request)
            sent = [event.ms for event in meter.settle() if event.kind in ("reply", "extra")
                    and event.ms > seen][:7]
            for k in range(1, 8):
                self.assertGreaterEqual(sent[k - 1] - seen, k * BYTE_MS - 0.002, meter.lines)
                self.assertGreaterEqual(arrived[k - 1] - written, k * BYTE_MS, arrived)
        meter.stop()

    def test_a_flood_is_never_faster_than_the_line_unless_told(self):
        # Paced, a flood has sent no more bytes at any time than the line
        # carries since the request, on the meter's clock and as they come
        # here. With --no-pace, 4096 bytes, which the line takes 4.3 s to
        # carry, come sooner.
        for options, paced in (((), True), (("--no-pace",), False)):
            with self.subTest(options=options):
                meter = Meter(self.link, "--reply", "00 01 13 CB 00", "--flood", *options)
                port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
                tty.setraw(port)
                written = time.monotonic() * 1000
                os.write(port, b" ")
                count, seen = 0, []  # bytes read so far, and when
                end = time.monotonic() + (0.5 if paced else 10)
                while (paced or count <= 4096) and time.monotonic() < end:
                    if select.select([port], [], [], 0.1)[0]:
                        count += len(os.read(port, 65536))
                        seen.append((count, time.monotonic() * 1000 - written))
                os.close(port)
                meter.settle()
                start = meter.request_time(0)
                total = 0
                for line in meter.events("flood"):
                    total += line.data
                    if paced:
                        self.assertLessEqual(total, (line.ms - start) / BYTE_MS + 1, meter.lines)
                if paced:
                    self.assertGreater(count, 0)
                    for got, after in seen:
                        self.assertLessEqual(got, after / BYTE_MS + 1, seen)
                else:
                    self.assertGreater(count, 4096, seen)
                    self.assertLess(seen[-1][1], 4096 * BYTE_MS, seen)
                meter.stop()

    def test_echo_sends_each_byte_back_before_the_reply(self):
        # (options, bytes written, what comes back): a half-duplex adapter
        # before a meter, and a loopback plug alone.
        reply = bytes.fromhex("00 01 13 CB 00")
        for options, written, wanted in (
                (("--reply", reply.hex(" ")), b" ", b" " + reply),
                (("--reply", reply.hex(" ")), b"\x55 ", b"\x55 " + reply),
                (("--silent",), b" ", b" "),
        ):
            with self.subTest(options=options, written=written):
                meter = Meter(self.link, "--echo", *options)
                port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
                tty.setraw(port)
                os.write(port, written)
                got = self.read_for(port, 0.3)
                os.close(port)
                self.assertEqual(got, wanted)
                events = [event for event in meter.settle() if event.kind in
                          ("request", "byte", "echo", "reply")]
                echoes = [event.data for event in events if event.kind == "echo"]
                self.assertEqual(b"".join(echoes), written)
                # Each byte back after it came, all before the reply.
                kinds = [event.kind for event in events]
                self.assertEqual(kinds[:2 * len(written)],
                                 [kind for byte in written for kind in
                                  ("request" if byte == 0x20 else "byte", "echo")], events)
                meter.stop()

    def test_on_open_bytes_go_once_the_terminal_has_been_open_that_long(self):
        meter = Meter(self.link, "--on-open", "00 01 13 CB 00", "--on-open-delay", "300")
        # (how long the port stays open, the bytes it gets): an open closed
        # sooner does not count, the one that lasts gets them, once.
        for opening, (seconds, wanted) in enumerate(((0.05, b""),
                                                     (0.8, bytes.fromhex("00 01 13 CB 00")),
                                                     (0.8, b""))):
            with self.subTest(opening=opening):
                port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
                tty.setraw(port)
                got = self.read_for(port, seconds)
                os.close(port)
                meter.settle()
                self.assertEqual(got, wanted)
                sent = meter.events("on-open")
                self.assertEqual(b"".join(event.data for event in sent),
                                 bytes.fromhex("00 01 13 CB 00") if opening else b"", meter.lines)
        # On the meter's own timer; 10 times over only if it hangs.
        after = sent[0].ms - meter.open_time(1)
        self.assertGreaterEqual(after, 300)
        self.assertLess(after, 3000)
        meter.stop()
    def read_until_hang_up(self, port, quiet):
        """What comes until the line hangs up, or nothing has come for quiet s."""
        got = b""
        while select.select([port], [], [], quiet)[0]:
            try:
                chunk = os.read(port, 4096)
            except OSError:  # EIO: hung up
                return got, True
            if not chunk:
                return got, True
            got += chunk
        return got, False

    def test_the_line_hangs_up_after_n_bytes_sent_in_all(self):
        reply = bytes.fromhex("0001" "13CB00")
        # (options, bytes each request brings, requests, N)
        for options, each, requests, n in (
                ((), reply, 1, 0),
                ((), reply, 1, 3),  # inside the first reply
                ((), reply, 3, 10),  # at the third request, two replies whole
                ((), reply, 2, 8),  # inside the second reply
                (("--extra", "AA BB"), reply + b"\xAA\xBB", 3, 14),  # extras count too
                (("--gap", "20"), reply, 2, 7),
                (("--flood",), reply, 1, 23),
        ):
            with self.subTest(options=options, n=n):
                meter = Meter(self.link, "--reply", reply.hex(" "), "--hangup-after", str(n),
                              *options)
                self.addCleanup(meter.stop)
                port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
                try:
                    tty.setraw(port)
                    got, hung_up = b"", False
                    for request in range(requests):
                        self.assertFalse(hung_up, (request, got))
                        os.write(port, b" ")
                        part, hung_up = self.read_until_hang_up(port, 0.5)
                        got += part
                finally:
                    os.close(port)
                self.assertTrue(hung_up, got)
                self.assertEqual(got, (each * 10)[:n])
                self.assertEqual(meter.process.wait(timeout=10), 0)
                meter.stop()
                self.assertEqual(len(meter.events("hangup")), 1, meter.lines)
                self.assertEqual(len(meter.events("request")), requests)

    def test_a_host_reading_run_after_run_meets_the_hang_up_at_byte_n(self):
        meter = Meter(self.link, "--range", "1", "--display", "1.234", "--hangup-after", "10")
        self.addCleanup(meter.stop)
        answers = [subprocess.run([DRIVER, "ea", "0"], stdout=subprocess.PIPE, timeout=10,
                                  env={"COM1": self.link, "LC_ALL": "C.UTF-8"}).stdout
                   for _ in range(3)]
        self.assertEqual(answers, [b"1234" + CRLF] * 2 + [b"777" + CRLF])
        self.assertEqual(meter.process.wait(timeout=10), 0)
        meter.stop()
        self.assertEqual(len(meter.events("hangup")), 1, meter.lines)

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
            (("--lang", "fr", "--bogus"),
             "tes2730-sim : option inconnue --bogus ; voir tes2730-sim --help"),
            (("--bogus", "--lang", "en"),
             "tes2730-sim: unknown option --bogus; see tes2730-sim --help"),
            (("--silent", "--flood", "--lang", "fr"),
             "tes2730-sim : --silent et --flood ne vont pas ensemble ; voir tes2730-sim --help"),
        ]:
            with self.subTest(options=options):
                done = subprocess.run([SIM, *options], stderr=subprocess.PIPE, timeout=10,
                                      env={"LANG": "fr_FR.UTF-8" if "en" in options else "C"})
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr.decode(), line + "\n")

    def test_contradicting_options_get_one_line(self):
        for options, names in [
            (("--range", "1", "--reply", "00 01 13 CB 00"), (b"--reply", b"--range")),
            (("--display", "1.234", "--reply", "00"), (b"--reply", b"--display")),
            (("--silent", "--flood"), (b"--silent", b"--flood")),
            (("--silent", "--extra", "FF"), (b"--silent", b"--extra")),
            (("--cut", "9"), (b"--cut", b"\"9\"", b"at most 5")),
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
