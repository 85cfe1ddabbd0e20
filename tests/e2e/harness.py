"""Runs the real driver against the virtual meter on a pseudo-terminal.

TES2730_TARGET picks the build under test: "linux" (build/linux/tes2730,
COM1 pointed at the meter through the environment) or "windows"
(build/windows/tes2730.exe under Wine, with a private prefix whose COM1 is
a symlink that each meter re-points at its own pseudo-terminal).
"""

import atexit
import fcntl
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LINUX_BUILD = os.environ.get("TES2730_LINUX_BUILD", os.path.join(ROOT, "build", "linux"))
WINDOWS_BUILD = os.environ.get("TES2730_WINDOWS_BUILD", os.path.join(ROOT, "build", "windows"))
TARGET = os.environ.get("TES2730_TARGET", "linux")
SIM = os.path.join(LINUX_BUILD, "tes2730-sim")

CRLF = b"\r\n"

# What the driver is held to on every build.
DEADLINE = 1.0  # seconds the driver waits for a reply
# The same, on the virtual meter's clock (ms): from the request to the
# driver's close of the port. A busy machine may wake either side late: the
# close by up to WIRE_SLACK_MS, the meter's reading of the request by up to
# EARLY_MS (the close then looks early).
DEADLINE_MS = 1000
WIRE_SLACK_MS = 250
EARLY_MS = 100
# Programs under qemu-user run their own timers late, the more so on a busy
# machine: there the bounds on a program's own pace keep only their lower
# side, which no slowness can break, and a hang guard.
EMULATED = os.environ.get("TES2730_EMULATED") == "1"
TITLE = b"TES2730 en Com1:"
DETAIL = (b"pilote ex\xe9cutable pour multim\xe8tre TES2730 en com1:, par Orvandel,"
          b" le 3 juillet 2003")
TEXT_WORDS = {"titre", "detail", "stdtitre", "stddetail"}
READING_WORDS = {"ea", "ead", "stdea", "stdead", "stdeas"}

# The Windows build's programs run under Wine, quietly and without a
# display, with a prefix whose COM1 and COM2 are the links wine-com1 and
# wine-com2 beside it. Each suite run by CTest has a folder of its own
# (scripts/wine-prefix FOLDER copies the build's prefix there), so that
# suites run side by side; by hand, the build's own prefix.
WINE_FOLDER = os.environ.get("TES2730_WINE_FOLDER", WINDOWS_BUILD)
WINE_ENVIRONMENT = {"WINEPREFIX": os.path.join(WINE_FOLDER, "wine-prefix"),
                    "WINEDEBUG": "-all", "WINEARCH": "win32", "DISPLAY": "",
                    "WINEDLLOVERRIDES": "mscoree,mshtml="}


def clock_ms():
    """Now on the virtual meter's clock: the system's monotonic clock, in ms."""
    return time.monotonic() * 1000


class Result:
    def __init__(self, stdout, status, seconds):
        self.stdout = stdout
        self.status = status
        self.seconds = seconds  # wall time of the whole run: for hang guards only
        self.ended_ms = clock_ms()  # when the run was seen to end

    def __repr__(self):
        return "Result(%r, status=%d, %.3f s)" % (self.stdout, self.status, self.seconds)


# Runs a program as a user without privileges: root opens what users cannot.
AS_USER = (["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
           if os.geteuid() == 0 else [])


class Event:
    """One line of the meter's record: what happened (kind: open, close,
    request, byte, reply, echo, extra, on-open, flood, sent, dropped,
    hangup), when (ms on the meter's monotonic clock), and its bytes
    (request, byte, reply, echo, extra, on-open) or count (flood, sent,
    dropped). The meter sees an open or a close when it next wakes, which a
    busy machine delays: for those, `after` is a time they came after, which
    that delay cannot move later."""

    BYTE_KINDS = {"request", "byte", "reply", "echo", "extra", "on-open"}
    TEXT_KINDS = {"mark"}
    AFTER_KINDS = {"open", "close"}

    def __init__(self, line):
        words = line.split()
        if len(words) < 4 or words[-3] != "at" or words[-1] != "ms":
            raise ValueError("not a line of the meter's record: %r" % line)
        self.kind, self.ms = words[0], float(words[-2])
        values = words[1:-3]
        self.after = self.ms
        if self.kind in self.AFTER_KINDS and values[:1] == ["after"]:
            self.after, values = float(values[1]), values[2:]
        self.data = (bytes(int(value, 16) for value in values) if self.kind in self.BYTE_KINDS
                     else " ".join(values) if self.kind in self.TEXT_KINDS
                     else int(values[0]) if values else None)

    def __repr__(self):
        return "%s %r at %.3f ms" % (self.kind, self.data, self.ms)


class Meter:
    """A running virtual meter and its record: what it received and sent,
    and when the other side opened and closed its terminal, all on the
    meter's own clock. Times are in milliseconds; a test asks how long
    after the request the port closed, not how long a process took."""

    SEND_KINDS = ("reply", "echo", "extra", "on-open")

    def __init__(self, link, *options, sim=SIM, prefix=()):
        self.link = link
        self.process = subprocess.Popen(
            [*prefix, sim, "--link", link, *options], stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self._marks = 0
        first = self.process.stdout.readline()
        if not first:
            raise RuntimeError("virtual meter did not start: %r" % self.process.stderr.read())
        self.slave = first.decode().strip()
        self.lines = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.decode().strip())

    # The record.

    def events(self, *kinds):
        """The record so far (without the harness's own marks), or only the
        events of these kinds."""
        events = [Event(line) for line in list(self.lines)]
        return [event for event in events
                if event.kind in kinds or (not kinds and event.kind != "mark")]

    def settle(self, timeout=30.0):
        """Waits until the record holds all that happened before now: a line
        on the meter's standard input comes back as a mark after everything
        the meter had been sent by then (a run that has ended has closed
        the port; the meter has only to read it)."""
        self._marks += 1
        mark = "mark %d" % self._marks
        try:
            self.process.stdin.write(b"%d\n" % self._marks)
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            # The meter has ended: its record is whole once read to the end.
            self._reader.join(timeout)
            return self.events()
        deadline = time.monotonic() + timeout
        while not any(line.startswith(mark + " at ") for line in list(self.lines)):
            if self.process.poll() is not None:
                self._reader.join(timeout)  # its last lines, up to the end
                break
            if time.monotonic() > deadline:
                raise AssertionError("the meter's record did not settle: %r" % self.lines)
            time.sleep(0.005)
        return self.events()

    def settled(self, *kinds):
        """The events of these kinds, once the record holds all that
        happened before now."""
        self.settle()
        return self.events(*kinds)

    def requests(self, settle=None):
        """The request bytes seen so far, once the record has settled (or
        after `settle` seconds)."""
        if settle is None:
            self.settle()
        else:
            time.sleep(settle)
        return len(self.events("request"))

    def bytes_received(self, settle=None):
        """Every byte the meter received, in order."""
        if settle is None:
            self.settle()
        else:
            time.sleep(settle)
        return b"".join(event.data for event in self.events("request", "byte"))

    def wait_for(self, count, prefix, timeout=5.0):
        """Waits until count lines starting with prefix have come."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if sum(1 for line in list(self.lines) if line.startswith(prefix)) >= count:
                return
            time.sleep(0.01)
        raise AssertionError("meter printed no %d x %r: %r" % (count, prefix, self.lines))

    def times(self, kind):
        """When each event of this kind came, in ms."""
        return [event.ms for event in self.settled(kind)]

    def request_time(self, k=0):
        """When request k (0 first) came."""
        requests = self.times("request")
        if len(requests) <= k:
            raise AssertionError("no request %d: %r" % (k, self.lines))
        return requests[k]

    def close_after_request(self, k=0, earliest=False):
        """How long after request k the other side closed the port, as the
        meter saw it; with earliest, from the time the close came after,
        for a bound that a meter woken late must not fail."""
        request = self.request_time(k)
        closes = [event for event in self.events("close") if event.ms >= request]
        if not closes:
            raise AssertionError("no close after request %d: %r" % (k, self.lines))
        return (closes[0].after if earliest else closes[0].ms) - request

    def request_after_open(self, k=0):
        """How long after the port's last open request k came, counted from
        the time the open came after: a meter woken late to the open makes
        this no shorter, so a lower bound fails only on a short wait."""
        request = self.request_time(k)
        opens = [event.after for event in self.events("open") if event.ms <= request]
        if not opens:
            raise AssertionError("no open before request %d: %r" % (k, self.lines))
        return request - opens[-1]

    def open_time(self, k=0):
        """When the port's open k (0 first) came."""
        opens = self.times("open")
        if len(opens) <= k:
            raise AssertionError("no open %d: %r" % (k, self.lines))
        return opens[k]

    def sent(self, after=None, before=None, kinds=SEND_KINDS):
        """The bytes the meter sent between two times (ms), in order."""
        return b"".join(event.data for event in self.settle()
                        if event.kind in kinds and (after is None or event.ms >= after)
                        and (before is None or event.ms < before))

    def sent_before_request(self, k=0):
        """The bytes the meter sent before request k came."""
        return self.sent(before=self.request_time(k))

    def sent_after_request(self, k=0):
        """The bytes the meter sent after request k came (its answer, and
        what followed)."""
        return self.sent(after=self.request_time(k))

    def first_requests(self):
        """When the first request after each open came: one a run, or one a
        reading of a watch, which reopens the port for each."""
        firsts, opened = [], False
        for event in self.settle():
            if event.kind == "open":
                opened = True
            elif event.kind == "request" and opened:
                firsts.append(event.ms)
                opened = False
        return firsts

    def reading_gaps(self):
        """The times between one open's first request and the next's, in ms."""
        firsts = self.first_requests()
        return [b - a for a, b in zip(firsts, firsts[1:])]

    def request_gaps(self):
        """The times between one request and the next, in ms."""
        requests = self.times("request")
        return [b - a for a, b in zip(requests, requests[1:])]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(timeout=10)
        self._reader.join(timeout=5)
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass  # a meter that hung up and ended
        self.process.stdout.close()
        self.process.stderr.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class Driver:
    """What the two builds share: a run of the driver with the environment
    its build needs. A build gives command(), env() and its constants."""

    name = None
    module_name = None
    timeout = 20  # seconds a run may take before the test gives up

    def command(self, *words):
        raise NotImplementedError

    def env(self, extra=None, locale="C.UTF-8"):
        raise NotImplementedError

    def run(self, *words, locale="C.UTF-8", stdout=subprocess.PIPE, env=None, timeout=None,
            **popen):
        start = time.monotonic()
        done = subprocess.run(self.command(*words), stdout=stdout, stderr=subprocess.PIPE,
                              env=self.env(env, locale), timeout=timeout or self.timeout,
                              **popen)
        return Result(done.stdout, done.returncode, time.monotonic() - start)

    def start(self, *words):
        """Starts a run without waiting for it."""
        return subprocess.Popen(self.command(*words), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, env=self.env())

    def close(self):
        pass


class LinuxDriver(Driver):
    name = "linux"
    module_name = b"tes2730"

    def __init__(self):
        self.exe = os.path.join(LINUX_BUILD, "tes2730")
        self.workdir = tempfile.mkdtemp(prefix="tes2730-e2e-")
        self.link = os.path.join(self.workdir, "com1")

    def env(self, extra=None, locale="C.UTF-8"):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "COM1": self.link,
               "LC_ALL": locale}
        env.update(extra or {})
        return env

    def command(self, *words):
        return [self.exe, *words]

    def close(self):
        shutil.rmtree(self.workdir, ignore_errors=True)


class UnprivilegedLinuxDriver(LinuxDriver):
    """The Linux build run by a user without privileges, with its own copies
    of the programs in a folder that user owns, wherever the checkout is."""

    def __init__(self):
        super().__init__()
        os.chmod(self.workdir, 0o755)
        for program in ("tes2730", "tes2730-sim"):
            shutil.copy(os.path.join(LINUX_BUILD, program), self.workdir)
        self.exe = os.path.join(self.workdir, "tes2730")
        self.sim = os.path.join(self.workdir, "tes2730-sim")
        self.run_as = AS_USER
        if AS_USER:
            nobody = int(subprocess.check_output(["id", "-u", "nobody"]))
            os.chown(self.workdir, nobody, -1)

    def command(self, *words):
        return [*AS_USER, self.exe, *words]


class WineDriver(Driver):
    name = "windows"
    module_name = b"tes2730.exe"
    timeout = 30  # Wine starts more slowly
    _prefix_ready = False

    def __init__(self):
        self.exe = os.path.join(WINDOWS_BUILD, "tes2730.exe")
        self.launcher = os.path.join(WINDOWS_BUILD, "tests", "launch_raw.exe")
        self.link = os.path.join(WINE_FOLDER, "wine-com1")
        self._ensure_prefix()

    def env(self, extra=None, locale="C.UTF-8"):
        # Wine hands the Unix environment to the program, whose COMn then
        # name its ports: only a test's own may.
        env = {name: value for name, value in os.environ.items()
               if not re.fullmatch(r"COM[0-9]+", name, re.IGNORECASE)}
        env.update(WINE_ENVIRONMENT)
        env["LC_ALL"] = locale
        env.update(extra or {})
        return env

    def _ensure_prefix(self):
        if not WineDriver._prefix_ready:
            subprocess.run([os.path.join(ROOT, "scripts", "wine-prefix"), WINE_FOLDER],
                           check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           timeout=600)
            WineDriver._prefix_ready = True
            # The script leaves the prefix's server running for quick starts;
            # it ends with the suite.
            atexit.register(subprocess.run, ["wineserver", "-k"], env=self.env(),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def command(self, *words):
        return ["wine", self.exe, *words]

    def run_raw(self, raw_words, locale="C.UTF-8", timeout=30):
        """Runs with the raw command line '"tes2730.exe" ' + raw_words."""
        line = '"Z:%s" %s' % (self.exe.replace("/", "\\"), raw_words)
        start = time.monotonic()
        done = subprocess.run(["wine", self.launcher], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=timeout,
                              env=self.env({"TES2730_RAW_LINE": line}, locale))
        return Result(done.stdout, done.returncode, time.monotonic() - start)


def make_driver(unprivileged=False):
    if TARGET == "windows":
        return WineDriver()
    return UnprivilegedLinuxDriver() if unprivileged else LinuxDriver()


class WireChecks:
    """Assertions on the virtual meter's clock, for a TestCase."""

    def assertClosedWithin(self, meter, low_ms, high_ms, k=0):
        """The port closed between low_ms and high_ms after request k. The
        upper bound is judged from the time the close came after, which a
        meter woken late to the close cannot move later."""
        closed = meter.close_after_request(k)
        earliest = meter.close_after_request(k, earliest=True)
        self.assertTrue(low_ms <= closed and earliest < high_ms,
                        "closed %.1f ms (after %.1f ms) after request %d, not in [%d, %d): %r"
                        % (closed, earliest, k, low_ms, high_ms, meter.lines))

    def assertClosedQuickly(self, meter, k=0):
        """The port closed as soon as the reply was in, far before the deadline."""
        self.assertClosedWithin(meter, 0, WIRE_SLACK_MS, k)

    def assertClosedAtDeadline(self, meter, k=0, after_ms=0):
        """The port closed at the deadline (plus after_ms) after request k."""
        self.assertClosedWithin(meter, DEADLINE_MS + after_ms - EARLY_MS,
                                DEADLINE_MS + after_ms + WIRE_SLACK_MS, k)


class DriverTest(WireChecks, unittest.TestCase):
    """Base: self.driver runs the build under test; self.meter() starts a meter.
    With unprivileged set, the Linux build and its meter run as a user
    without privileges."""

    unprivileged = False

    @classmethod
    def setUpClass(cls):
        cls.driver = make_driver(cls.unprivileged)

    @classmethod
    def tearDownClass(cls):
        cls.driver.close()

    def meter(self, *options):
        meter = Meter(self.driver.link, *options, sim=getattr(self.driver, "sim", SIM),
                      prefix=getattr(self.driver, "run_as", ()))
        self.addCleanup(meter.stop)
        return meter

    def report(self, kind, position, message):
        return (b"Exception " + kind + b" dans le module " + self.driver.module_name +
                b" \xe0 " + position + b".\n" + message + CRLF)

    def assertAnswers(self, result, stdout, status=0):
        self.assertEqual((result.stdout, result.status), (stdout, status), result)


def hold_port(path):
    """Opens and locks a device as another program holding the port would."""
    fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    return fd


def real_line(x, separator="."):
    """The expected text of a real line, worked out with exact decimals."""
    from decimal import Decimal, ROUND_HALF_EVEN, localcontext
    if x == 0:
        return "0"
    with localcontext() as context:
        context.prec = 2000
        magnitude = Decimal(abs(x))
        digits = magnitude.as_tuple().digits
        exponent = len(digits) + magnitude.as_tuple().exponent
        rounded = str(magnitude.scaleb(18 - exponent).quantize(Decimal(1), ROUND_HALF_EVEN))
    if len(rounded) > 18:
        rounded, exponent = rounded[:18], exponent + 1
    rounded = rounded.rstrip("0")
    n = len(rounded)
    if exponent > 18 or exponent < -3:
        text = rounded[0] + (separator + rounded[1:] if n > 1 else "") + "E" + str(exponent - 1)
    elif exponent <= 0:
        text = "0" + separator + "0" * -exponent + rounded
    elif n <= exponent:
        text = rounded + "0" * (exponent - n)
    else:
        text = rounded[:exponent] + separator + rounded[exponent:]
    return ("-" if x < 0 else "") + text
