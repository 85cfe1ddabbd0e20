"""Runs the real driver against the virtual meter on a pseudo-terminal.

TES2730_TARGET picks the build under test: "linux" (build/linux/tes2730,
COM1 pointed at the meter through the environment) or "windows"
(build/windows/tes2730.exe under Wine, with a private prefix whose COM1 is
a symlink that each meter re-points at its own pseudo-terminal).
"""

import fcntl
import os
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
TITLE = b"TES2730 en Com1:"
DETAIL = (b"pilote ex\xe9cutable pour multim\xe8tre TES2730 en com1:, par Orvandel,"
          b" le 3 juillet 2003")
TEXT_WORDS = {"titre", "detail", "stdtitre", "stddetail"}
READING_WORDS = {"ea", "ead", "stdea", "stdead", "stdeas"}

# The Windows build's programs run under Wine with the build's own prefix
# (scripts/wine-prefix makes it), quietly and without a display.
WINE_ENVIRONMENT = {"WINEPREFIX": os.path.join(WINDOWS_BUILD, "wine-prefix"),
                    "WINEDEBUG": "-all", "WINEARCH": "win32", "DISPLAY": "",
                    "WINEDLLOVERRIDES": "mscoree,mshtml="}


class Result:
    def __init__(self, stdout, status, seconds):
        self.stdout = stdout
        self.status = status
        self.seconds = seconds

    def __repr__(self):
        return "Result(%r, status=%d, %.3f s)" % (self.stdout, self.status, self.seconds)


# Runs a program as a user without privileges: root opens what users cannot.
AS_USER = (["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
           if os.geteuid() == 0 else [])


class Meter:
    """A running virtual meter; counts the request bytes it receives."""

    def __init__(self, link, *options, sim=SIM, prefix=()):
        self.link = link
        self.process = subprocess.Popen(
            [*prefix, sim, "--link", link, *options], stdout=subprocess.PIPE,
            stderr=subprocess.PIPE)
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

    def requests(self, settle=0.15):
        """The request bytes seen so far, after letting the last line in."""
        time.sleep(settle)
        return sum(1 for line in self.lines if line == "request 20")

    def bytes_received(self, settle=0.15):
        """Every byte the meter received, in order."""
        time.sleep(settle)
        return bytes(0x20 if line == "request 20" else int(line[5:], 16)
                     for line in self.lines
                     if line == "request 20" or line.startswith("byte "))

    def wait_for(self, count, prefix, timeout=5.0):
        """Waits until count lines starting with prefix have come."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if sum(1 for line in list(self.lines) if line.startswith(prefix)) >= count:
                return
            time.sleep(0.01)
        raise AssertionError("meter printed no %d x %r: %r" % (count, prefix, self.lines))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(timeout=10)
        self._reader.join(timeout=5)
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
        self.link = os.path.join(WINDOWS_BUILD, "wine-com1")
        self._ensure_prefix()

    def env(self, extra=None, locale="C.UTF-8"):
        env = dict(os.environ)
        env.update(WINE_ENVIRONMENT)
        env["LC_ALL"] = locale
        env.update(extra or {})
        return env

    def _ensure_prefix(self):
        if not WineDriver._prefix_ready:
            subprocess.run([os.path.join(ROOT, "scripts", "wine-prefix")], check=True,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=600)
            WineDriver._prefix_ready = True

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


class DriverTest(unittest.TestCase):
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
