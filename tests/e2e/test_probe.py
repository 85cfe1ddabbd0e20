"""tes2730-probe end to end: the open failures, the replies and their exit
statuses, the driver's answers compared with the driver's own, the scan,
the reading log, the options and the channel guide."""

import atexit
import csv
import grp
import io
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from datetime import datetime

from harness import (AS_USER, DEADLINE_MS, EARLY_MS, EMULATED, LINUX_BUILD, ROOT, TARGET,
                     WINDOWS_BUILD, WINE_ENVIRONMENT, WINE_FOLDER, WIRE_SLACK_MS, Meter,
                     WireChecks, WineDriver, hold_port)

# What tells whose a reply is: after a whole reply, in time or late, the
# request again once the line has been quiet a moment; when that cannot
# tell (a frame at once behind the reply), a quiet line of 4 s, then the
# request again and once more at once.
QUIET_LINE = 4.0


def diagnosis_requests(options, status):
    """The requests a diagnosis sends the meter: a whole reply gets a
    second one (a flood is known without it), two frames together a third
    on a quiet line, anything else one."""
    if "--flood" in options:
        return 1
    if "--extra" in options:
        return 3
    if "--delay" in options and int(options[options.index("--delay") + 1]) > 1000:
        return 2
    return 2 if status in (0, 4) else 1


# On the meter's clock (ms): the probe listens this long after its open
# before its request, and after the deadline for a reply that is not whole.
LISTEN_BEFORE_MS = 400
LATE_LISTEN_MS = 3000
GOOD = ("--range", "1", "--display", "1.234")


# The variable that tells a scan the only ports it probes: in a test, the
# test's own, never the machine's.
SCAN_LIST = "TES2730_PORTS"


def scan_list(env):
    """The test's ports, for a scan: under Wine the prefix's COM1 and COM2,
    its only ports; on Linux the comN: that the environment's COMN point at
    the test's links."""
    if TARGET == "windows":
        return "COM1 COM2"
    numbers = sorted(int(name[3:]) for name in env
                     if name.startswith("COM") and name[3:].isdigit())
    return " ".join("com%d:" % number for number in numbers)


class Probe:
    """Runs the probe of the build under test with two ports, COM1 and COM2,
    each a link that a virtual meter can take."""

    def __init__(self, wine_folder=None):
        if TARGET == "windows":
            WineDriver()  # prepares the prefix (COM1, COM2 links)
            # A folder of its own is a prefix of its own, with its own COM
            # links and Wine server, so that probes can run side by side.
            folder = wine_folder or WINE_FOLDER
            self.wine = dict(WINE_ENVIRONMENT, WINEPREFIX=os.path.join(folder, "wine-prefix"))
            if folder != WINE_FOLDER:
                subprocess.run([os.path.join(ROOT, "scripts", "wine-prefix"), folder],
                               check=True, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, timeout=600)
                atexit.register(subprocess.run, ["wineserver", "-k"],
                                env=dict(os.environ, **self.wine))
            self.exe = os.path.join(WINDOWS_BUILD, "tes2730-probe.exe")
            self.driver_exe = os.path.join(WINDOWS_BUILD, "tes2730.exe")
            self.links = {1: os.path.join(folder, "wine-com1"),
                          2: os.path.join(folder, "wine-com2")}
            self.names = {1: "COM1", 2: "COM2"}
        else:
            self.exe = os.path.join(LINUX_BUILD, "tes2730-probe")
            self.driver_exe = os.path.join(LINUX_BUILD, "tes2730")
            # World-readable, so that an unprivileged user reaches the links.
            self.workdir = tempfile.mkdtemp(prefix="tes2730-probe-")
            os.chmod(self.workdir, 0o755)
            self.links = {1: os.path.join(self.workdir, "com1"),
                          2: os.path.join(self.workdir, "com2")}
            self.names = {1: "com1:", 2: "com2:"}

    def env(self, locale="C.UTF-8", extra=None):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": locale}
        if TARGET == "windows":
            env.update(self.wine)
            env["HOME"] = os.environ.get("HOME", "/root")
        else:
            env.update({"COM1": self.links[1], "COM2": self.links[2]})
        env.update(extra or {})
        env.setdefault(SCAN_LIST, scan_list(env))
        return env

    def command(self, exe, *args):
        return ["wine", exe, *args] if TARGET == "windows" else [exe, *args]

    def run(self, *args, locale="C.UTF-8", prefix=(), timeout=60, extra=None, **kwargs):
        start = time.monotonic()
        done = subprocess.run([*prefix, *self.command(self.exe, *args)],
                              stdout=kwargs.pop("stdout", subprocess.PIPE),
                              stderr=subprocess.PIPE, env=self.env(locale, extra),
                              timeout=timeout, **kwargs)
        done.seconds = time.monotonic() - start
        done.text = (done.stdout or b"").decode("utf-8")
        return done

    def driver(self, *words, locale="C.UTF-8"):
        done = subprocess.run(self.command(self.driver_exe, *words), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=self.env(locale), timeout=60)
        return done.stdout

    def clear(self):
        for link in self.links.values():
            if os.path.lexists(link):
                os.unlink(link)

    def close(self):
        self.clear()
        if TARGET == "linux":
            shutil.rmtree(self.workdir, ignore_errors=True)


class ProbeTest(WireChecks, unittest.TestCase):
    def assertListenedBeforeRequest(self, meter, k=0):
        """The probe sent request k its listening after its open: never
        sooner. Its work between the open and the listening (the list of
        the port's other readers) takes a busy CPU's time, so the bound
        above guards only against a hang, ten times the listening."""
        listened = meter.request_after_open(k)
        hang = (30 if EMULATED else 10) * LISTEN_BEFORE_MS
        self.assertTrue(LISTEN_BEFORE_MS - EARLY_MS <= listened < hang,
                        "request %d came %.1f ms after the open: %r" % (k, listened, meter.lines))

    @classmethod
    def setUpClass(cls):
        cls.probe = Probe()

    @classmethod
    def tearDownClass(cls):
        cls.probe.close()

    def setUp(self):
        self.probe.clear()

    def meter(self, port, *options):
        meter = Meter(self.probe.links[port], *options)
        self.addCleanup(meter.stop)
        return meter

    def answers(self, text):
        """The "what the driver answers" lines: {"ea 0": "1234", ...}."""
        found = {}
        for line in text.splitlines():
            match = re.match(r"^  (ead? \d)\s+(\S+)", line)
            if match:
                found[match.group(1)] = match.group(2)
        return found


class OpenFailures(ProbeTest):
    def test_a_missing_port_says_so_and_points_to_the_scan(self):
        # Under Wine, a COM number past those the test's prefix keeps for
        # itself (all up to COM256, so that none is the machine's).
        name = "\\\\.\\COM300" if TARGET == "windows" else "/dev/tes2730-no-such-port"
        # The system's own name for the code, in either language.
        code = "(ERROR_FILE_NOT_FOUND)" if TARGET == "windows" else "(ENOENT)"
        for locale, words in (("C.UTF-8", "no such device"), ("fr_FR.UTF-8", "aucun périphérique")):
            with self.subTest(locale=locale):
                done = self.probe.run("--port", name, locale=locale)
                self.assertEqual(done.returncode, 1, done)
                self.assertIn(words, done.text)
                self.assertIn(code, done.text)
                self.assertIn("tes2730-probe --scan", done.text)

    def test_a_port_name_with_nothing_behind_it_is_a_missing_device(self):
        # Under Wine, COM1 is then a name mapped to a path that does not
        # exist: no device, and no serial port either.
        for args in (("--port", self.probe.names[1]), ("--brief", "--port", self.probe.names[1])):
            with self.subTest(args=args):
                done = self.probe.run(*args)
                self.assertEqual(done.returncode, 1, done.text)
                self.assertIn("no such device", done.text)
                # Named as the system names its code (Wine's is its own
                # choice), never as a bare number.
                self.assertRegex(done.text, r"no such device \((ENOENT|ERROR_[A-Z_]+)\)")
                self.assertNotIn("not a serial device", done.text)
                self.assertNotIn("(serial port)", done.text)

    def test_a_file_that_is_not_a_terminal_is_named_and_left_unchanged(self):
        with tempfile.NamedTemporaryFile(delete=False) as file:
            file.write(b"not a serial port\n")
        self.addCleanup(os.unlink, file.name)
        os.symlink(file.name, self.probe.links[1])
        done = self.probe.run("--port", self.probe.names[1])
        self.assertEqual(done.returncode, 1, done)
        self.assertIn("is not a serial device", done.text)
        with open(file.name, "rb") as check:
            self.assertEqual(check.read(), b"not a serial port\n")

    @unittest.skipUnless(TARGET == "linux", "Linux device names")
    def test_a_folder_or_a_console_is_named_as_no_serial_device(self):
        folder = tempfile.mkdtemp(prefix="tes2730-probe-folder-")
        self.addCleanup(os.rmdir, folder)
        # /dev/tty0, a typo for /dev/ttyS0, is the virtual console: the
        # request would go to a screen.
        for port in (folder, "/dev/tty0", "/dev/tty"):
            if not os.path.exists(port):
                continue
            for args in (("--port", port), ("--brief", "--port", port)):
                with self.subTest(args=args):
                    done = self.probe.run(*args)
                    self.assertEqual(done.returncode, 1, done.text)
                    self.assertIn(port + " is not a serial device", done.text)
                    self.assertNotIn("Open: ok", done.text)

    @unittest.skipUnless(TARGET == "linux", "Wine does not see a Linux process's lock")
    def test_a_port_held_by_another_program_names_that_program(self):
        self.meter(1, *GOOD)
        holder = hold_port(self.probe.links[1])
        self.addCleanup(os.close, holder)
        done = self.probe.run("--port", self.probe.names[1])
        self.assertEqual(done.returncode, 1, done)
        self.assertIn("held by another program", done.text)
        self.assertIn("(process %d)" % os.getpid(), done.text)
        self.assertNotIn("Exchange", done.text)

    @unittest.skipUnless(TARGET == "linux" and AS_USER,
                         "needs root to run the probe as another user")
    def test_permission_denied_names_a_group_only_when_joining_it_would_help(self):
        self.meter(1, *GOOD)
        device = os.path.realpath(self.probe.links[1])
        dialout = grp.getgrnam("dialout").gr_gid
        # (group, mode, whether the advice is to join the group)
        for gid, mode, join in ((dialout, 0o660, True), (dialout, 0o620, False),
                                (0, 0o660, False), (0, 0o600, False),
                                (dialout, 0o600, False), (dialout, 0o640, False)):
            name = grp.getgrgid(gid).gr_name
            os.chown(device, 0, gid)
            os.chmod(device, mode)
            for locale, admin in (("C.UTF-8", "ask the administrator for access"),
                                  ("fr_FR.UTF-8", "demandez à l'administrateur l'accès")):
                with self.subTest(group=name, mode=oct(mode), locale=locale):
                    done = self.probe.run("--port", self.probe.names[1], locale=locale,
                                          prefix=AS_USER)
                    self.assertEqual(done.returncode, 1, done)
                    self.assertRegex(done.text, r"permission (denied|refusée) \(EACCES\)")
                    self.assertNotIn("-aG root", done.text)
                    if join:
                        command = "sudo usermod -aG %s $USER" % name
                        self.assertIn(command, done.text)
                        if name == "dialout":  # the README gives the same command
                            with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
                                self.assertIn("`%s`" % command, f.read())
                        self.assertIn(" %s\n" % name, done.text)  # the group that owns it
                        self.assertNotIn(admin, done.text)
                    else:
                        self.assertNotIn("usermod", done.text)
                        self.assertNotIn(name + "\n", done.text)
                        self.assertIn(admin, done.text)
        brief = self.probe.run("--brief", "--port", self.probe.names[1], prefix=AS_USER)
        self.assertEqual(brief.returncode, 1, brief)
        self.assertTrue(brief.text.endswith("): cannot open: permission denied (EACCES)\n"),
                        brief.text)


# (meter options, exit status, words the diagnosis must hold)
REPLIES = [
    (GOOD, 0, ["range code 1 (0x01): DC voltage, 2 V range", "display: 1.234 V",
               "a plausible reading"]),
    (("--range", "0x42", "--display", "-20.5"), 0, ["Temperature, 200 °C range",
                                                     "display: -20.5 °C"]),
    (GOOD + ("--silent",), 3, ["0 of 5 bytes", "no reply: the meter is switched off"]),
    # Late: past the deadline the driver takes nothing, but the probe
    # listens on and tells it from silence.
    (GOOD + ("--delay", "1300"), 3, ["0 of 5 bytes", "the meter answers after 1",
                                     "past the deadline: 5 of 5 bytes, from 1",
                                     "the request again at once, to tell whose reply it "
                                     "was: no whole reply within 1000 ms"]),
    # Later than the port's own time limit: the listening keeps to its own.
    (GOOD + ("--delay", "2500"), 3, ["0 of 5 bytes", "the meter answers after 2"]),
    # Too much: a meter that sends on unasked is a fault of its own.
    (GOOD + ("--flood",), 4, ["the meter sends continuously"]),
    # A few stray bytes at once after a whole reply could be a reply at
    # once behind another's: asked again on a quiet line, the reading is
    # good.
    (GOOD + ("--extra", "AA BB"), 0, ["a plausible reading",
                                      "2 more bytes came within"]),
    # Hanging up mid-reply: the meter hangs up once its 2 bytes are read.
    # Wine may wait out the deadline on a hung-up terminal, so only Linux
    # is sure to see the line end.
    (GOOD + ("--hangup-after", "2"), 3,
     ["2 of 5 bytes in"] + (["the line ended after"] if TARGET == "linux" else [])),
    # Bytes still coming near the deadline: a meter too slow, not a cable.
    (GOOD + ("--delay", "880", "--gap", "40"), 3, ["the meter answers too slowly"]),
    (GOOD + ("--delay", "50", "--gap", "280"), 3, ["the meter answers too slowly",
                                                "gives wrong readings, not only 777",
                                                "What to do: connect the meter directly"]),
    (GOOD + ("--cut", "3"), 3, ["3 of 5 bytes", "cut short"]),
    (GOOD + ("--cut", "1"), 3, ["1 of 5 bytes", "cut short"]),
    (("--range", "7", "--display", "1.234"), 4, ["range code 7 is not one of this meter's",
                                                  "What to do: set the meter to one of its ranges"]),
    # HOLD is the meter's own code, but the driver has no value for it.
    (("--range", "0xFF", "--display", "1.234"), 4,
     ["range code 255 (0xFF): Hold (display frozen)",
      "the meter is on HOLD (display frozen): the driver answers 777 on every channel",
      "What to do: release HOLD on the meter"]),
    # Hundreds digit 15 (bits 2 to 5 all set).
    (("--reply", "00 01 3D 00 00"), 4, ["a digit of the display is above 9",
                                         "What to do: the reply is garbled"]),
]


class Replies(ProbeTest):
    def test_each_reply_has_its_meaning_and_exit_status(self):
        for options, status, words in REPLIES:
            with self.subTest(options=options):
                meter = self.meter(1, *options)
                done = self.probe.run("--port", self.probe.names[1])
                self.assertEqual(done.returncode, status, done.text)
                for word in words:
                    self.assertIn(word, done.text)
                # A reply that is not whole is listened for past the deadline.
                # Wine waits out the deadline on a hung-up terminal, then
                # listens too (having let go of the terminal by then).
                listens = status == 3 and ("--hangup-after" not in options
                                           or TARGET == "windows")
                requests = diagnosis_requests(options, status)
                again_at_once = listens and requests == 2
                self.assertEqual(meter.requests(), requests)
                self.assertOnItsClock(meter, options, listens, again_at_once)
                meter.stop()

    def assertOnItsClock(self, meter, options, listens, again_at_once):
        """The diagnosis's times on the meter's clock: its listening before
        the first request; a late reply's request sent again once the line
        is quiet a moment, not after a quiet line; and from the last request
        to the close, at most the deadline and the late listening, all of it
        when the reply never came whole."""
        self.assertListenedBeforeRequest(meter)
        last = meter.requests() - 1
        if again_at_once:
            quiet = meter.request_time(1) - meter.times("sent")[0]
            self.assertLess(quiet, QUIET_LINE * 1000 - EARLY_MS, meter.lines)
        whole = len(meter.sent_after_request(last)) >= 5
        if listens and not whole and "--hangup-after" not in options:
            self.assertClosedAtDeadline(meter, k=last, after_ms=LATE_LISTEN_MS)
        else:
            self.assertClosedWithin(meter, 0, DEADLINE_MS + WIRE_SLACK_MS
                                    + (LATE_LISTEN_MS if listens else 0), k=last)

    @unittest.skipUnless(TARGET == "linux", "Wine waits out the deadline on a hung-up terminal")
    def test_a_line_that_ends_after_a_reply_or_past_the_deadline_is_said_to_end(self):
        # (meter options, what the exchange shows, what it must not): the
        # second request, the wait for a quiet line and the late listening
        # each stop where the line ends, and no reply is said to be coming.
        late = "past the deadline: nothing more; the line ended 1"
        cases = [
            (GOOD + ("--hangup-after", "5"),
             "the request again at once, to tell whose reply it was:\n  0 of 5 bytes in ",
             ["stayed quiet", "no whole reply within"]),
            (GOOD + ("--hangup-after", "5", "--delay", "1500"),
             "the request again at once, to tell whose reply it was: no whole reply",
             ["stayed quiet"]),
            (GOOD + ("--hangup-after", "0", "--delay", "1500"), late, []),
        ]
        for options, shown, absent in cases:
            with self.subTest(options=options):
                meter = self.meter(1, *options)
                done = self.probe.run("--port", self.probe.names[1])
                meter.stop()
                self.assertEqual(done.returncode, 3, done.text)
                self.assertIn(shown, done.text)
                self.assertIn("Meaning:\n  the line ended ", done.text)
                for words in absent + ["may still come"]:
                    self.assertNotIn(words, done.text)

    def test_french_prose_takes_the_comma_and_the_driver_lines_keep_the_drivers_bytes(self):
        self.meter(1, "--range", "0x42", "--display", "-20.5")
        port = ("--port", self.probe.names[1])
        watch = ("--watch", "--count", "1") + port
        # (locale, probe options, words of the prose)
        cases = [("fr_FR.UTF-8", port, "affichage : -20,5 °C"),
                 ("C.UTF-8", port + ("--lang", "fr"), "affichage : -20,5 °C"),
                 ("fr_FR.UTF-8", port + ("--lang", "en"), "display: -20.5 °C"),
                 ("fr_FR.UTF-8", ("--brief",) + port, "le multimètre répond : -20,5 °C"),
                 ("fr_FR.UTF-8", watch, "le multimètre répond : -20,5 °C"),
                 ("C.UTF-8", watch + ("--lang", "fr"), "le multimètre répond : -20,5 °C"),
                 ("C.UTF-8", watch, "the meter answers: -20.5 °C")]
        for locale, options, words in cases:
            with self.subTest(locale=locale, options=options):
                done = self.probe.run(*options, locale=locale)
                self.assertEqual(done.returncode, 0, done.text)
                self.assertIn(words, done.text)
                # Everything but the driver's own lines is prose, and a watch
                # line's time, whose seconds may read 20.5 too.
                prose = [re.sub(r"^\d{4}-\d\d-\d\dT\S+\s+", "", line)
                         for line in done.text.splitlines()
                         if not re.match(r"^  ead? \d ", line)]
                self.assertNotIn("20.5" if "," in words else "20,5", "\n".join(prose))
                said = self.answers(done.text)
                if "--brief" not in options and "--watch" not in options:
                    line = self.probe.driver("ead", "0", locale=locale)
                    self.assertEqual(said["ead 0"].encode() + b"\r\n", line)

    def test_bytes_have_their_arrival_times(self):
        self.meter(1, *GOOD, "--gap", "100")
        done = self.probe.run("--port", self.probe.names[1])
        self.assertEqual(done.returncode, 0, done.text)
        times = [int(t) for t in re.findall(r"^  (\d+) ms  [0-9A-F]{2}$", done.text, re.M)]
        self.assertEqual(len(times), 5, done.text)
        for earlier, later in zip(times, times[1:]):
            self.assertGreaterEqual(later - earlier, 80, times)

    def test_a_frame_still_coming_as_the_listening_ends_is_heard_out_first(self):
        """A late reply that begins just before the listening's end: the
        request waits for its last byte, so that its own reply is read as
        the meter sent it, not behind that frame's tail (which read as
        "a plausible reading: -20 mV"). Where the frame falls against the
        listening depends on how soon each side wakes, so the test holds
        to what every case gives: the meter's own reading."""
        for _ in range(3):
            meter = Meter(self.probe.links[1], *GOOD, "--gap", "5", "--on-open",
                          "00 01 13 CB 00", "--on-open-delay", str(LISTEN_BEFORE_MS - 15))
            done = self.probe.run("--port", self.probe.names[1])
            meter.stop()
            self.assertEqual(done.returncode, 0, done.text)
            self.assertIn("display: 1.234 V", done.text)

    def test_run_after_run_on_the_same_port(self):
        meter = self.meter(1, *GOOD)
        for _ in range(3):
            self.assertEqual(self.probe.run("--port", self.probe.names[1]).returncode, 0)
        # Each with the second request that shows the reply its own.
        self.assertEqual(meter.requests(), 6)

    def test_the_driver_answers_what_the_probe_says_it_answers(self):
        cases = [GOOD, ("--range", "0x42", "--display", "20.0"), ("--range", "5", "--display", "12.34"),
                 ("--range", "0x30", "--display", "-199.9"), ("--range", "0xFF", "--display", "1"),
                 ("--reply", "00 43 13 CB 00"), GOOD + ("--cut", "3"), GOOD + ("--cut", "2")]
        commands = ["ea %d" % c for c in range(5)] + ["ead %d" % c for c in range(4)]
        for locale in ("C.UTF-8", "fr_FR.UTF-8"):
            for options in cases:
                with self.subTest(options=options, locale=locale):
                    meter = self.meter(1, *options)
                    said = self.answers(self.probe.run("--port", self.probe.names[1],
                                                       locale=locale).text)
                    self.assertEqual(sorted(said), sorted(commands))
                    for command in commands:
                        line = self.probe.driver(*command.split(), locale=locale)
                        self.assertEqual(line, said[command].encode() + b"\r\n", command)
                    meter.stop()

    def test_a_closed_standard_output_is_status_5_and_the_port_sees_only_the_request(self):
        meter = self.meter(1, *GOOD)
        start = time.monotonic()
        status = subprocess.run(self.probe.command(self.probe.exe, "--port", self.probe.names[1]),
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                env=self.probe.env(), timeout=60,
                                preexec_fn=lambda: os.close(1)).returncode
        self.assertEqual(status, 5)
        self.assertLess(time.monotonic() - start, 10)
        # None of the text went to the port in standard output's place: the
        # request, and the second one that shows the reply its own.
        self.assertEqual(meter.bytes_received(), b"\x20\x20")


@unittest.skipUnless(TARGET == "linux" and AS_USER, "needs root to run the probe as another user")
class AsAUser(ProbeTest):
    """As a user without privileges, on a port the user may open."""

    def test_diagnosis_scan_and_log_run_after_run(self):
        meter = self.meter(2, *GOOD)
        os.chmod(os.path.realpath(self.probe.links[2]), 0o666)
        logdir = tempfile.mkdtemp(prefix="tes2730-probe-log-")
        self.addCleanup(shutil.rmtree, logdir, True)
        os.chmod(logdir, 0o777)
        log = os.path.join(logdir, "readings.csv")
        for _ in range(2):
            done = self.probe.run("--port", self.probe.names[2], prefix=AS_USER)
            self.assertEqual(done.returncode, 0, done.text)
            self.assertIn("a plausible reading", done.text)
            done = self.probe.run("--watch", "--port", self.probe.names[2], "--interval", "0",
                                  "--count", "2", "--csv", log, prefix=AS_USER)
            self.assertEqual(done.returncode, 0, done)
        done = self.probe.run("--scan", prefix=AS_USER)
        self.assertEqual(done.returncode, 0, done.text)
        self.assertIn("COM1=%s" % self.probe.links[2], done.text)
        with open(log, newline="", encoding="utf-8") as file:
            rows = list(csv.reader(file))
        self.assertEqual(len(rows), 5)
        self.assertTrue(all(row[5] == "1.234" for row in rows[1:]), rows)
        # Two for each diagnosis and the scan, and for each watch's first
        # reading; its second finds the line clean.
        self.assertEqual(meter.requests(), 12)


class Scan(ProbeTest):
    def test_the_scan_finds_the_meter_on_the_second_port_within_about_one_deadline(self):
        silent = self.meter(1, *GOOD, "--silent")
        answering = self.meter(2, *GOOD)
        done = self.probe.run("--scan")
        self.assertEqual(done.returncode, 0, done.text)
        lines = done.text.splitlines()
        second = [line for line in lines if line.strip().startswith('"%s"' % self.probe.names[2])]
        first = [line for line in lines if line.strip().startswith('"%s"' % self.probe.names[1])]
        self.assertEqual(len(second), 1, done.text)
        self.assertIn("the meter answers: 1.234 V, DC voltage, 2 V range", second[0])
        self.assertIn("silent", first[0])
        if TARGET == "linux":
            self.assertIn("COM1=%s" % self.probe.links[2], done.text)
        else:
            self.assertIn("setx COM1 COM2", done.text)
        # All ports wait out one deadline together, not one each: on the
        # meters' one clock, both requests go out at once, and the silent
        # port closes at the deadline.
        apart = abs(silent.request_time(0) - answering.request_time(0))
        self.assertLess(apart, WIRE_SLACK_MS, (silent.lines, answering.lines))
        self.assertClosedAtDeadline(silent)

    def test_a_scan_of_every_port_number_finds_the_meter_and_frees_only_its_own(self):
        # One thread per port, as many as Windows has COM numbers; each
        # thread's end must leave the others' memory alone. Wine's heap
        # checks (warn+heap) fill what is freed and name each free of a
        # block that is not one.
        silent = self.meter(1, *GOOD, "--silent")
        self.meter(2, *GOOD)
        if TARGET == "windows":
            # The test prefix's own: beyond COM1 and COM2, links beside
            # them that nothing makes, so missing ports.
            names = ["COM%d" % number for number in range(1, 256)]
            extra = {"WINEDEBUG": "warn+heap"}
        else:
            missing = [os.path.join(self.probe.workdir, "missing%d" % number)
                       for number in range(3, 256)]
            names = [self.probe.names[1], self.probe.names[2], *missing]
            extra = {}
        extra[SCAN_LIST] = " ".join(names)
        done = self.probe.run("--scan", locale="fr_FR.UTF-8", extra=extra)
        self.assertEqual(done.returncode, 0, done.text)
        ports = [line for line in done.text.splitlines() if line.startswith('  "')]
        self.assertEqual(len(ports), len(names), done.text)
        self.assertIn("le multimètre répond : 1,234 V", ports[1])
        heap = [line for line in done.stderr.decode("utf-8", "replace").splitlines()
                if ":heap:" in line]
        self.assertFalse(heap, "%d lines of Wine's heap checks, the first: %s"
                         % (len(heap), heap[:3]))
        # All wait out one deadline together.
        self.assertClosedAtDeadline(silent)

    def test_french_lines_have_a_space_before_each_colon(self):
        self.meter(2, *GOOD)
        done = self.probe.run("--scan", "--lang", "fr")
        self.assertEqual(done.returncode, 0, done.text)
        line = [line for line in done.text.splitlines() if self.probe.names[2] in line][0]
        self.assertIn(" : le multimètre répond : 1,234 V", line)
        self.assertNotRegex(done.text, r"\S:\s")

    def test_a_meter_on_hold_is_said_so_and_not_taken_for_an_answer(self):
        self.meter(1, "--range", "0xFF", "--display", "1")
        self.meter(2, *GOOD, "--silent")
        for lang, hold, found in (("en", "the meter is on HOLD (display frozen)",
                                   "A device answers on %s, but with no reading the driver can use"),
                                  ("fr", "le multimètre est en mode HOLD (affichage figé)",
                                   "Un appareil répond sur %s, mais sans lecture utilisable")):
            with self.subTest(lang=lang):
                done = self.probe.run("--scan", "--lang", lang)
                self.assertEqual(done.returncode, 3, done.text)
                line = [line for line in done.text.splitlines()
                        if line.strip().startswith('"%s"' % self.probe.names[1])][0]
                self.assertIn(hold, line)
                self.assertIn("777", line)
                self.assertIn(found % self.probe.names[1], done.text)
                self.assertNotIn("nothing to change", done.text)
                self.assertNotIn("rien à changer", done.text)

    @unittest.skipUnless(TARGET == "linux", "Wine does not enforce an exclusive open")
    def test_a_port_held_by_another_program_is_named_in_the_advice(self):
        self.meter(1, *GOOD)
        # A silent meter on COM2: a port that opened, and did not answer.
        self.meter(2, *GOOD, "--silent")
        holder = hold_port(self.probe.links[1])
        self.addCleanup(os.close, holder)
        done = self.probe.run("--scan")
        self.assertEqual(done.returncode, 3, done.text)
        self.assertRegex(done.text, 'Did not open: .*"%s"' % re.escape(self.probe.names[1]))
        self.assertIn("A port that another program holds, or that is refused to you, may be "
                      "the meter's", done.text)
        self.assertIn("No port that opened answered like the meter", done.text)

    def test_no_meter_anywhere_is_status_3(self):
        self.meter(2, *GOOD, "--silent")
        done = self.probe.run("--scan", "--lang", "fr")
        self.assertEqual(done.returncode, 3, done.text)
        # COM1 has no meter, not even a terminal: it did not open.
        self.assertRegex(done.text, 'Pas ouverts : .*"%s"' % re.escape(self.probe.names[1]))
        self.assertIn("Aucun des ports ouverts n'a répondu comme le multimètre", done.text)
        # A missing port is not one that may be held or refused.
        self.assertNotIn("qu'un autre programme tient", done.text)

    def test_the_advice_says_whether_any_port_opened(self):
        # No meter on either port: neither opened.
        done = self.probe.run("--scan", "--lang", "fr")
        self.assertEqual(done.returncode, 3, done.text)
        self.assertRegex(done.text, 'Pas ouverts : .*"%s"' % re.escape(self.probe.names[2]))
        ports = [line for line in done.text.splitlines() if line.startswith('  "')]
        self.assertEqual(len(ports), 2, done.text)
        self.assertTrue(all("ouverture impossible" in line for line in ports), done.text)
        self.assertIn("Aucun port n'a répondu comme le multimètre", done.text)
        self.assertNotIn("Aucun des ports ouverts", done.text)
        self.assertNotIn("qu'un autre programme tient", done.text)


ISO_TIME = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$")
HEADER = ["time", "port", "reply", "range_code", "range", "value", "unit", "status"]


class Watch(ProbeTest):
    def log(self):
        handle, path = tempfile.mkstemp(suffix=".csv", dir=ROOT if TARGET == "windows" else None)
        os.close(handle)
        os.unlink(path)
        self.addCleanup(lambda: os.path.exists(path) and os.unlink(path))
        name = ("Z:" + path.replace("/", "\\")) if TARGET == "windows" else path
        return path, name

    def rows(self, path):
        with open(path, newline="", encoding="utf-8") as file:
            data = file.read()
        self.assertTrue(data.endswith("\r\n"), repr(data[-40:]))
        return list(csv.reader(io.StringIO(data, newline="")))

    def test_readings_go_to_the_terminal_and_the_log_appended_run_after_run(self):
        meter = self.meter(1, *GOOD)
        path, name = self.log()
        done = self.probe.run("--watch", "--port", self.probe.names[1], "--interval", "1",
                              "--count", "4", "--csv", name)
        self.assertEqual(done.returncode, 0, done)
        # The pace on the meter's clock: one reading a second, from the
        # first request of one to the next's, the first reading's listening
        # before its request included (which, counted in, left the second
        # reading some 0.6 s after the first).
        gaps = meter.reading_gaps()
        self.assertEqual(len(gaps), 3, meter.lines)
        # Each reading on its slot or after it: a busy machine may make one
        # late (0.36 s seen), and the next then comes back to its slot, so
        # one gap alone says little. Over the four readings the span is
        # three intervals, less what the first request was late: a watch
        # that counted its listening into the interval (0.6 s a reading,
        # 1.8 s in all) fails. Later only by an overrun (a guard).
        self.assertTrue(all(0 < gap < 10000 for gap in gaps), gaps)
        self.assertGreaterEqual(sum(gaps), 3 * 1000 - 600, gaps)
        self.assertEqual(done.text.count("the meter answers: 1.234 V"), 4, done.text)
        self.meter(1, "--range", "0x42", "--display", "-20.5")
        done = self.probe.run("--watch", "--port", self.probe.names[1], "--interval", "0",
                              "--count", "2", "--csv", name, "--lang", "fr")
        self.assertEqual(done.returncode, 0, done)
        rows = self.rows(path)
        self.assertEqual(rows[0], HEADER)
        self.assertEqual(len(rows), 7, rows)
        for row in rows[1:5]:
            self.assertRegex(row[0], ISO_TIME)
            self.assertEqual(row[2:], ["00 01 13 CB 00", "1", "DC voltage, 2 V range", "1.234", "V",
                                       "ok"])
        # From a French session, the English log goes on in English.
        for row in rows[5:]:
            self.assertEqual(row[3:], ["66", "Temperature, 200 °C range", "-20.5", "°C", "ok"])
        self.assertTrue(rows[1][0] < rows[2][0] < rows[3][0] < rows[4][0] < rows[5][0])

    def test_a_failed_reading_still_has_its_row(self):
        path, name = self.log()
        failures = [
            (GOOD + ("--silent",), "", "", "no_reply"),
            (GOOD + ("--cut", "3"), "00 01 13", "1", "short"),
            (("--range", "7", "--display", "1"), "00 07 ", "7", "not_plausible"),
            (("--range", "0xFF", "--display", "1"), "00 FF ", "255", "hold")]
        if TARGET == "linux":
            # The line ends mid-reply (Wine does not tell a hang-up).
            failures.append((GOOD + ("--hangup-after", "2"), "00 01", "", "line_ended"))
        for options, reply, code, status in failures:
            with self.subTest(options=options):
                meter = self.meter(1, *options)
                done = self.probe.run("--watch", "--port", self.probe.names[1], "--interval", "0",
                                      "--count", "1", "--csv", name)
                # Every reading failed: status 3.
                self.assertEqual(done.returncode, 3, done)
                row = self.rows(path)[-1]
                self.assertEqual(len(row), 8)
                self.assertTrue(row[2].startswith(reply), row)
                self.assertEqual((row[3], row[5], row[6], row[7]), (code, "", "", status), row)
                meter.stop()
        # No port at all: said so on the terminal, and still a row. (Wine
        # opens something for a mapped COM1 whose link is missing, so the
        # Windows build is shown a name that maps to nothing.)
        self.probe.clear()
        missing = "COM9" if TARGET == "windows" else self.probe.names[1]
        done = self.probe.run("--watch", "--port", missing, "--interval", "0",
                              "--count", "1", "--csv", name)
        self.assertEqual(done.returncode, 3, done)
        self.assertIn("cannot open: no such device", done.text)
        self.assertEqual(self.rows(path)[-1][2:], ["", "", "", "", "", "open_failed"])
        self.assertEqual(len(self.rows(path)), len(failures) + 2)  # and the header

    def test_a_port_that_does_not_open_is_tried_again_after_a_rest(self):
        # Readings at once, on a port that is gone: each try ends at once,
        # so only the rest paces them, as the rows' own times show.
        self.probe.clear()
        path, name = self.log()
        missing = "COM9" if TARGET == "windows" else self.probe.names[1]
        done = self.probe.run("--watch", "--port", missing, "--interval", "0",
                              "--count", "3", "--csv", name)
        self.assertEqual(done.returncode, 3, done)
        rows = self.rows(path)[1:]
        self.assertEqual([row[7] for row in rows], ["open_failed"] * 3, rows)
        stamps = [datetime.fromisoformat(row[0]) for row in rows]
        gaps = [(b - a).total_seconds() * 1000 for a, b in zip(stamps, stamps[1:])]
        # Far above the few ms that tries without a rest are apart.
        self.assertTrue(all(gap >= 990 for gap in gaps), gaps)

    def test_an_interrupted_watch_leaves_a_complete_log(self):
        # Under Wine, SIGINT reaches the program as Ctrl-C.
        self.meter(1, *GOOD)
        path, name = self.log()
        process = subprocess.Popen(self.probe.command(self.probe.exe, "--watch", "--port",
                                                      self.probe.names[1], "--interval", "0.05",
                                                      "--csv", name),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   env=self.probe.env())
        self.addCleanup(lambda: process.poll() is None and process.kill())
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if os.path.exists(path):
                with open(path, "rb") as file:
                    if file.read().count(b"\r\n") >= 4:
                        break
            time.sleep(0.02)
        process.send_signal(signal.SIGINT)
        process.communicate(timeout=10)
        self.assertEqual(process.returncode, 0)
        rows = self.rows(path)
        self.assertEqual(rows[0], HEADER)
        self.assertGreaterEqual(len(rows), 4)
        for row in rows[1:]:
            self.assertEqual(row[2:], ["00 01 13 CB 00", "1", "DC voltage, 2 V range", "1.234", "V",
                                       "ok"])

    def test_sigterm_and_sighup_end_a_watch_as_ctrl_c_does(self):
        # A service manager or `timeout` sends SIGTERM, a closing terminal
        # SIGHUP; each comes here while a reading is in flight (its reply
        # 0.3 s after the request), which the stop cuts short: it is
        # neither logged nor counted, and the others are.
        # Wine turns SIGINT into the console's Ctrl-C, but ends the process
        # on SIGTERM and SIGHUP itself: Windows has the console's close,
        # logoff and shutdown events instead, which no test here can send.
        signals = ((signal.SIGTERM, signal.SIGHUP) if TARGET == "linux" else ()) + (signal.SIGINT,)
        for number in signals:
            with self.subTest(signal=signal.Signals(number).name):
                meter = self.meter(1, *GOOD, "--delay", "300")
                path, name = self.log()
                process = subprocess.Popen(
                    self.probe.command(self.probe.exe, "--watch", "--port", self.probe.names[1],
                                       "--interval", "0.05", "--csv", name, "--lang", "en"),
                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=self.probe.env())
                self.addCleanup(lambda: process.poll() is None and process.kill())
                # The first reading asks twice: then two readings are whole.
                meter.wait_for(4, "request", timeout=30)
                process.send_signal(number)
                _, err = process.communicate(timeout=30)
                self.assertEqual(process.returncode, 0, err)
                rows = self.rows(path)[1:]
                meter.settle()
                # One open a reading: each has its row but the one in
                # flight, if the stop came in one, and the summary counts
                # the rows.
                opens = len(meter.events("open"))
                readings = len(rows)
                self.assertIn(readings, (opens - 1, opens), meter.lines)
                self.assertGreaterEqual(readings, 2, meter.lines)
                for row in rows:
                    self.assertEqual(row[7], "ok", row)
                self.assertIn("%d readings: %d good, 0 failed." % (readings, readings),
                              err.decode("utf-8"))
                meter.stop()

    def test_a_broken_pipe_ends_a_watch_without_a_log(self):
        self.meter(1, *GOOD)
        read_end, write_end = os.pipe()
        process = subprocess.Popen(self.probe.command(self.probe.exe, "--watch", "--port",
                                                      self.probe.names[1], "--interval", "0.05"),
                                   stdout=write_end, stderr=subprocess.PIPE, env=self.probe.env())
        os.close(write_end)
        os.read(read_end, 10)
        os.close(read_end)
        process.communicate(timeout=20)
        # It ends, and says by its status that its lines were lost.
        self.assertEqual(process.returncode, 5)

    def test_a_log_that_cannot_be_opened_says_why(self):
        scratch = tempfile.mkdtemp(prefix="tes2730-probe-csv-", dir=ROOT if TARGET == "windows" else None)
        self.addCleanup(shutil.rmtree, scratch, True)
        os.chmod(scratch, 0o755)
        owned = os.path.join(scratch, "root.csv")
        with open(owned, "w"):
            pass
        os.chmod(owned, 0o644)
        # (path, whether as a user without privileges, English, French)
        cases = [(os.path.join(scratch, "no-such-folder", "log.csv"), False,
                  "no such folder", "aucun dossier de ce nom"),
                 (scratch, False, "it is not a plain file", "ce n'est pas un fichier ordinaire")]
        if TARGET == "linux":
            cases.append(("/dev/null", False, "it is not a plain file",
                          "ce n'est pas un fichier ordinaire"))
            if AS_USER:
                cases.append((owned, True, "permission denied (EACCES)",
                              "permission refusée (EACCES)"))
        for path, as_user, english, french in cases:
            name = ("Z:" + path.replace("/", "\\")) if TARGET == "windows" else path
            for lang, opening, reason in (("en", "cannot open %s for appending: ", english),
                                          ("fr", "impossible d'ouvrir %s en ajout : ", french)):
                with self.subTest(path=path, lang=lang):
                    done = self.probe.run("--watch", "--count", "1", "--interval", "0",
                                          "--csv", name, "--lang", lang,
                                          prefix=AS_USER if as_user else ())
                    self.assertEqual(done.returncode, 5, done)
                    message = done.stderr.decode("utf-8")
                    self.assertIn(opening % name + reason, message)
                    self.assertEqual(message.count("\n"), 1, message)
                    self.assertEqual(done.stdout, b"")
        self.assertFalse(os.path.exists(os.path.join(scratch, "no-such-folder")))
        self.assertEqual(os.path.getsize(owned), 0)


class Output(ProbeTest):
    def test_output_that_cannot_be_written_is_status_5(self):
        def closed():
            os.close(1)
        for args in (["--channels"], ["--help"], ["--version"], ["--help", "--lang", "fr"],
                     ["--brief", "--port", "COM9" if TARGET == "windows" else "/dev/tes2730-none"]):
            for where in ("/dev/full", "closed"):
                with self.subTest(args=args, where=where):
                    with open("/dev/full", "wb") as full:
                        done = subprocess.run(self.probe.command(self.probe.exe, *args),
                                              stdout=full, stderr=subprocess.PIPE,
                                              env=self.probe.env(), timeout=60,
                                              preexec_fn=closed if where == "closed" else None)
                    self.assertEqual(done.returncode, 5, done)
        # The same runs with somewhere to write keep their own status.
        self.assertEqual(self.probe.run("--channels").returncode, 0)
        self.assertEqual(self.probe.run("--brief", "--port", "COM9" if TARGET == "windows"
                                        else "/dev/tes2730-none").returncode, 1)

    def test_a_name_ending_in_a_colon_reads_apart_from_what_follows(self):
        name = "COM9:" if TARGET == "windows" else "com0:"
        for lang, after in (("en", '"%s": cannot open: '), ("fr", '"%s" : ouverture impossible : ')):
            with self.subTest(lang=lang):
                done = self.probe.run("--brief", "--port", name, "--lang", lang)
                self.assertEqual(done.returncode, 1, done)
                self.assertTrue(done.text.startswith(after % name), done.text)
                self.assertNotIn("::", done.text)


class Options(ProbeTest):
    def test_usage_errors_are_one_line_pointing_to_help_and_status_2(self):
        for args in (["--bogus"], ["--port"], ["--interval", "0.5"], ["--watch", "--interval", "-1"],
                     ["--watch", "--count", "0"], ["--watch", "--count", "x"], ["--lang", "de"],
                     ["--scan", "--watch"], ["--scan", "--port", "com2:"], ["extra"],
                     ["--csv=%n%s", "--watch", "--port"]):
            with self.subTest(args=args):
                done = self.probe.run(*args)
                self.assertEqual(done.returncode, 2, done)
                self.assertEqual(done.stdout, b"")
                message = done.stderr.decode("utf-8")
                self.assertEqual(message.count("\n"), 1, message)
                self.assertIn("--help", message)

    def test_a_usage_error_speaks_the_language_of_lang_wherever_it_is(self):
        for locale, args, words in (
                ("C.UTF-8", ["--lang", "fr", "--bogus"], "option inconnue --bogus ;"),
                ("C.UTF-8", ["--lang", "fr", "--watch", "--count", "x"],
                 'valeur "x" incorrecte pour --count'),
                ("C.UTF-8", ["--bogus", "--lang=fr"], "option inconnue --bogus ;"),
                ("C.UTF-8", ["--scan", "--port", "com2:", "--lang", "fr"], "ne vont pas ensemble"),
                ("fr_FR.UTF-8", ["--lang", "en", "--bogus"], "unknown option --bogus;"),
                # No valid --lang: the locale decides.
                ("fr_FR.UTF-8", ["--lang", "de"], 'valeur "de" incorrecte pour --lang'),
                ("C.UTF-8", ["--bogus"], "unknown option --bogus;")):
            with self.subTest(locale=locale, args=args):
                done = self.probe.run(*args, locale=locale)
                self.assertEqual(done.returncode, 2, done)
                message = done.stderr.decode("utf-8")
                self.assertIn(words, message)
                self.assertEqual(message.count("\n"), 1, message)

    def test_version_is_the_project_version(self):
        with open(os.path.join(ROOT, "CMakeLists.txt")) as file:
            version = re.search(r"project\(tes2730 VERSION (\S+)", file.read()).group(1)
        done = self.probe.run("--version")
        self.assertEqual((done.returncode, done.text), (0, "tes2730-probe %s\n" % version))

    def test_the_language_follows_the_locale_unless_told(self):
        for locale, args, word in (("C.UTF-8", [], "Usage:"), ("fr_FR.UTF-8", [], "Usage :"),
                                   ("fr_FR.UTF-8", ["--lang", "en"], "Usage:"),
                                   ("C.UTF-8", ["--lang", "fr"], "Usage :")):
            with self.subTest(locale=locale, args=args):
                done = self.probe.run("--help", *args, locale=locale)
                self.assertEqual(done.returncode, 0)
                self.assertTrue(done.text.startswith(word), done.text[:40])


    @unittest.skipUnless(TARGET == "windows", "a Windows console")
    def test_accents_reach_a_windows_console_as_text(self):
        # A terminal as standard output gives the program a console; bytes
        # written to it would go through the console's code page, UTF-16
        # arrives as the characters.
        import pty
        import select
        master, slave = pty.openpty()
        process = subprocess.Popen(self.probe.command(self.probe.exe, "--help", "--lang", "fr"),
                                   stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                                   env=self.probe.env())
        os.close(slave)
        self.addCleanup(os.close, master)
        output = b""
        while select.select([master], [], [], 20)[0]:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            output += chunk
        process.communicate(timeout=20)
        self.assertEqual(process.returncode, 0)
        shown = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", output.decode("utf-8", "replace"))
        self.assertIn("(par défaut", shown)
        self.assertIn("multimètre", shown)


class ChannelGuide(ProbeTest):
    def test_the_guide_tells_each_served_channel(self):
        text = self.probe.run("--channels").text
        code66 = text.split("0x42 (66)", 1)[1].split("\n\n", 1)[0]
        self.assertIn('ea 4    round(v + 273.15)', code66)
        self.assertIn('"Kelvin"', code66)
        self.assertIn("ead 3   round((v + 273.15) × 10) + 32768  (no name)", code66)


if __name__ == "__main__":
    unittest.main()
