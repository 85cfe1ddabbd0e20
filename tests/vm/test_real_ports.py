"""The driver and the probe on the Linux kernel's own serial drivers: one
guest, booted once, runs every case, and each answer is checked here. The
virtual meters run on this host; ttyS0 is a 16550 UART (8250 driver) and
ttyUSB0 an FTDI FT232 adapter (ftdi_sio) on an xHCI controller. The guest's
user "tech" is a lab technician in the group dialout."""

import csv
import io
import itertools
import os
import re
import shlex
import shutil
import sys
import tempfile
import termios
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from harness import CRLF, Meter  # noqa: E402
from machine import Machine  # noqa: E402

KERNEL = os.environ.get("TES2730_VM_KERNEL", "")
INITRAMFS = os.environ.get("TES2730_VM_INITRAMFS", "")

DEADLINE = 1.0
# The guest runs under software emulation on a shared machine.
SLACK = 0.6
FRENCH = "fr_FR.UTF-8"

UART, ADAPTER = "/dev/ttyS0", "/dev/ttyUSB0"
# How the scan names each, with COM1 unset: the UART is the driver's com1:.
SCANNED = {UART: '"com1:" = /dev/ttyS0', ADAPTER: '"/dev/ttyUSB0"'}
TEMPERATURE = ("--range", "0x42", "--display", "19.9")
# The meter answers these in turn, so a stale reply shows as the other one.
IN_TURN = ("--range", "1", "--display", "1.234", "--display", "0.567")

# (locale, words, line) on the 200 °C range showing 19.9.
READINGS = [
    ("C.UTF-8", ("ea", "0"), b"20"),
    ("C.UTF-8", ("ead", "0"), b"19.8999999999999986"),
    ("C.UTF-8", ("stdeas", "0"), b"19.8999996185302734"),
    (FRENCH, ("ea", "0"), b"20"),
    (FRENCH, ("ead", "0"), b"19,8999999999999986"),
    (FRENCH, ("stdeas", "0"), b"19,8999996185302734"),
]

machine = None
meters = {}
workdir = None
boot_traffic = None


def start_meter(where, *options):
    """Puts a new virtual meter behind ttyS0 ("uart") or the adapter."""
    old = meters.pop(where, None)
    meter = Meter(os.path.join(workdir, "%s-%d" % (where, time.monotonic_ns())), *options)
    if machine is not None:
        if where == "uart":
            machine.wire_uart(meter.slave)
        else:
            machine.unplug_adapter()
            machine.plug_adapter(meter.slave)
            wait_for_adapter()
    if old is not None:
        old.stop()
    meters[where] = meter
    return meter


def wait_for_adapter():
    """Waits until the adapter's node is there and given to dialout."""
    answer = machine.run("i=0; while [ $i -lt 200 ]; do "
                         "ls -l %s 2>/dev/null | grep -q dialout && exit 0; "
                         "sleep 0.05; i=$((i + 1)); done; exit 1" % ADAPTER)
    if answer.status != 0:
        raise AssertionError("the adapter did not come back")


def setUpModule():
    global machine, workdir, boot_traffic
    if not (KERNEL and INITRAMFS):
        raise unittest.SkipTest("run through tests/vm/run")
    workdir = tempfile.mkdtemp(prefix="tes2730-vm-meters-")
    try:
        start_meter("uart", *TEMPERATURE)
        start_meter("adapter", *TEMPERATURE)
        machine = Machine(KERNEL, INITRAMFS, meters["uart"].slave, meters["adapter"].slave)
    except Exception:
        tearDownModule()
        raise
    note("guest booted in %.1f s" % machine.boot_seconds)
    boot_traffic = meters["uart"].bytes_received(settle=0.3)


def tearDownModule():
    if machine is not None:
        machine.close()
    for meter in meters.values():
        meter.stop()
    meters.clear()
    shutil.rmtree(workdir, ignore_errors=True)


def note(text):
    """A figure for the reader of the run; no test depends on it."""
    print("  (%s)" % text, file=sys.stderr)


def as_tech(command, locale="C.UTF-8", com1=None):
    """A shell line that runs command as the user tech, in a locale, with COM1
    set or (None) unset."""
    setting = "env -u COM1" if com1 is None else "env COM1=%s" % shlex.quote(com1)
    inner = "%s LC_ALL=%s %s" % (setting, locale, command)
    return "su tech -s /bin/sh -c %s" % shlex.quote(inner)


def run(command, **how):
    return machine.run(as_tech(command, **how))


def start(name, command, **how):
    """Starts command in the background as tech; see finish()."""
    machine.run("rm -f /tmp/%s.*; %s >/dev/null 2>&1 &" %
                (name, as_tech("timed %s %s" % (name, command), **how)))


def finish(name, seconds=20):
    """(output, status, seconds) of a run that start() began."""
    answer = machine.run(
        "i=0; while [ ! -e /tmp/{0}.end ] && [ $i -lt {1} ]; do sleep 0.05; "
        "i=$((i + 1)); done; cat /tmp/{0}.end && cat /tmp/{0}.out".format(
            name, int(seconds * 20)))
    if answer.status != 0:
        raise AssertionError("%s did not end: %r" % (name, answer))
    end, _, output = answer.stdout.partition(b"\n")
    status, centiseconds = end.split()
    return output, int(status), int(centiseconds) / 100


def host_line_settings(meter):
    """The host terminal's settings, as QEMU set them for the guest's line."""
    fd = os.open(meter.slave, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        return termios.tcgetattr(fd)
    finally:
        os.close(fd)


class RealPorts(unittest.TestCase):
    maxDiff = None

    def test_0_the_machine_start_sends_nothing_to_the_uart(self):
        self.assertEqual(boot_traffic, b"")

    def test_1_com1_opens_the_uart_and_gives_the_exact_lines(self):
        meter = start_meter("uart", *TEMPERATURE)
        for locale, words, line in READINGS:
            with self.subTest(locale=locale, words=words):
                before = meter.requests(settle=0)
                answer = run("tes2730 " + " ".join(words), locale=locale)
                self.assertEqual((answer.stdout, answer.status), (line + CRLF, 0))
                self.assertEqual(meter.requests(), before + 1)
        # Nothing but the request bytes went out on the line.
        self.assertEqual(meter.bytes_received(), b"\x20" * len(READINGS))

    def test_2_the_driver_sets_the_real_line_up(self):
        for device, where in ((UART, "uart"), (ADAPTER, "adapter")):
            with self.subTest(device=device):
                meter = start_meter(where, *TEMPERATURE)
                # Settings the driver must change, left by some other program.
                machine.run("stty -F %s 1200 cs7 parenb cstopb icanon echo opost "
                            "icrnl ixon 2>/dev/null" % device)
                answer = run("tes2730 ea 0", com1=device)
                self.assertEqual(answer.stdout, b"20" + CRLF)
                answer = machine.run("stty -a -F %s" % device)
                settings = set(re.split(r"[;\s]+", answer.text))
                self.assertIn("9600", settings, answer.text)
                self.assertLessEqual({"cs8", "-parenb", "-cstopb", "cread", "clocal",
                                      "-crtscts", "-icanon", "-echo", "-isig", "-iexten",
                                      "-opost", "-icrnl", "-ixon", "-istrip"},
                                     settings, answer.text)
                self.assertIn("min = 0; time = 0", answer.text)
                # QEMU passes the guest's line settings on to the meter's terminal.
                iflag, oflag, cflag, lflag, ispeed, ospeed, cc = host_line_settings(meter)
                self.assertEqual((ispeed, ospeed), (termios.B9600, termios.B9600))
                self.assertEqual(cflag & termios.CSIZE, termios.CS8)
                self.assertEqual(cflag & (termios.PARENB | termios.CSTOPB), 0)

    def test_3_the_ftdi_adapter_gives_the_same_lines(self):
        meter = start_meter("adapter", *TEMPERATURE)
        for locale, words, line in READINGS:
            with self.subTest(locale=locale, words=words):
                before = meter.requests(settle=0)
                answer = run("tes2730 " + " ".join(words), locale=locale, com1=ADAPTER)
                self.assertEqual((answer.stdout, answer.status), (line + CRLF, 0))
                self.assertEqual(meter.requests(), before + 1)
        # Nothing but the request bytes went out on the line.
        self.assertEqual(meter.bytes_received(), b"\x20" * len(READINGS))

    def test_4_the_diagnosis_shows_what_sysfs_says(self):
        start_meter("uart", *TEMPERATURE)
        start_meter("adapter", *TEMPERATURE)
        # The kernel resolves ".." past the symlink: the port, its interface,
        # then the USB device.
        ids = machine.run("cat /sys/class/tty/ttyUSB0/device/../../idVendor "
                          "/sys/class/tty/ttyUSB0/device/../../idProduct")
        self.assertEqual(ids.stdout.split(), [b"0403", b"6001"])
        adapter = run("tes2730-probe --lang en", com1=ADAPTER)
        self.assertEqual(adapter.status, 0, adapter)
        self.assertIn("USB 0403:6001", adapter.text)
        uart = run("tes2730-probe --lang en")
        self.assertEqual(uart.status, 0, uart)
        self.assertIn("UART 16550A (0x3F8, IRQ 4)", uart.text)
        self.assertNotIn("USB", uart.text)

    def test_5_the_scan_finds_the_meter_on_the_adapter(self):
        silent = start_meter("uart", "--silent")
        start_meter("adapter", *TEMPERATURE)
        for locale in ("C.UTF-8", FRENCH):
            with self.subTest(locale=locale):
                answer = run("tes2730-probe --scan", locale=locale)
                self.assertEqual(answer.status, 0, answer)
                lines = answer.text.splitlines()
                port_lines = {device: [line for line in lines if SCANNED[device] in line]
                              for device in (UART, ADAPTER)}
                self.assertEqual(len(port_lines[UART]), 1, answer.text)
                self.assertEqual(len(port_lines[ADAPTER]), 1, answer.text)
                self.assertIn("19", port_lines[ADAPTER][0])
                self.assertIn("COM1=/dev/ttyUSB0", lines[-1])
                # The kernel's three names without a UART behind them.
                no_uart = [line for line in lines if "ttyS1" in line]
                self.assertEqual(len(no_uart), 1, answer.text)
                for name in ("/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"):
                    self.assertIn(name, no_uart[0])
                self.assertIn("UART", no_uart[0])
        self.assertEqual(silent.requests(), 2)

    def test_5b_a_name_with_no_uart_is_not_a_port(self):
        for name in ("/dev/ttyS1", "/dev/ttyS3"):
            with self.subTest(name=name):
                start("no_uart", "tes2730 ea 0", com1=name)
                output, status, seconds = finish("no_uart")
                self.assertEqual((output, status), (b"777" + CRLF, 0))
                note("driver on %s: %.2f s" % (name, seconds))
                # Status 1: the port did not open.
                probe = run("tes2730-probe --brief --lang en --port " + name)
                self.assertEqual(probe.status, 1, probe)
                self.assertIn(name, probe.text)

    def test_5c_a_virtual_console_is_not_a_port(self):
        # As root, who may open it: the driver must still leave it alone, as
        # it leaves a file. What the console shows cannot be read back here;
        # its settings can.
        console = "/dev/tty1"
        if machine.run("test -c %s" % console).status != 0:
            self.skipTest("the guest has no virtual console")
        before = machine.run("stty -F %s -g" % console)
        self.assertEqual(before.status, 0, before)
        answer = machine.run("COM1=%s tes2730 ea 0" % console)
        self.assertEqual((answer.stdout, answer.status), (b"777" + CRLF, 0))
        self.assertEqual(machine.run("stty -F %s -g" % console).stdout, before.stdout)
        probe = machine.run("tes2730-probe --brief --lang en --port %s" % console)
        self.assertEqual(probe.status, 1, probe)
        self.assertIn(b"is not a serial device", probe.stdout)

    def test_6_a_user_outside_dialout_is_told_how_to_join(self):
        meter = start_meter("uart", *TEMPERATURE)
        machine.run("sed -i 's/^dialout:x:20:tech$/dialout:x:20:/' /etc/group")
        try:
            answer = run("tes2730 ea 0")
            self.assertEqual((answer.stdout, answer.status), (b"777" + CRLF, 0))
            self.assertEqual(meter.requests(), 0)
            for locale in ("C.UTF-8", FRENCH):
                with self.subTest(locale=locale):
                    probe = run("tes2730-probe", locale=locale)
                    self.assertEqual(probe.status, 1, probe)
                    self.assertIn("EACCES", probe.text)
                    self.assertIn("dialout", probe.text)
                    self.assertIn("sudo usermod -aG dialout $USER", probe.text)
                    # The scan opens nothing, and says why for each port.
                    scan = run("tes2730-probe --scan", locale=locale)
                    self.assertEqual(scan.status, 3, scan)
                    for device in (UART, ADAPTER):
                        line = [line for line in scan.text.splitlines()
                                if SCANNED[device] in line and "EACCES" in line]
                        self.assertEqual(len(line), 1, scan.text)
                        self.assertIn("dialout", line[0])
        finally:
            machine.run("sed -i 's/^dialout:x:20:$/dialout:x:20:tech/' /etc/group")
        answer = run("tes2730 ea 0")
        self.assertEqual((answer.stdout, answer.status), (b"20" + CRLF, 0))
        self.assertEqual(meter.requests(), 1)

    def test_7a_unplugged_mid_reading(self):
        meter = start_meter("adapter", "--range", "1", "--display", "0.500", "--delay", "500")
        start("unplug", "tes2730 ea 0", com1=ADAPTER)
        meter.wait_for(1, "request", timeout=10)
        machine.unplug_adapter()
        output, status, seconds = finish("unplug")
        self.assertEqual((output, status), (b"777" + CRLF, 0))
        self.assertLess(seconds, DEADLINE + SLACK)
        note("driver run unplugged mid-reading: %.2f s" % seconds)
        # The probe unplugged mid-exchange: the line ended, no meter is blamed.
        machine.plug_adapter()
        wait_for_adapter()
        start("probe_unplug", "tes2730-probe --lang en", com1=ADAPTER)
        meter.wait_for(2, "request", timeout=10)
        machine.unplug_adapter()
        output, status, seconds = finish("probe_unplug")
        self.assertEqual(status, 3, output)
        self.assertIn("unplugged", output.decode())
        self.assertLess(seconds, DEADLINE + SLACK)
        # The adapter is gone: the diagnosis says so.
        answer = run("tes2730-probe --lang en", com1=ADAPTER)
        self.assertEqual(answer.status, 1, answer)
        self.assertRegex(answer.text, "ENOENT|ENODEV|ENXIO")
        machine.plug_adapter()
        wait_for_adapter()

    def test_7b_a_watch_goes_on_across_an_unplug(self):
        meter = start_meter("adapter", *TEMPERATURE, "--delay", "300")
        count = 16
        start("watch", "tes2730-probe --lang en --watch --port %s --interval 0.4 "
              "--count %d --csv /tmp/watch.csv" % (ADAPTER, count))
        # Unplugged while the third reading waits for its reply.
        meter.wait_for(3, "request", timeout=20)
        machine.unplug_adapter()
        time.sleep(2.0)
        machine.plug_adapter()
        output, status, _ = finish("watch", seconds=60)
        self.assertEqual(status, 0)
        table = machine.run("cat /tmp/watch.csv").stdout.decode("utf-8")
        rows = list(csv.DictReader(io.StringIO(table, newline="")))
        self.assertEqual(len(rows), count, table)
        # The reading in flight, the first that failed (a reading may make
        # more than one request, so not the third), says the line ended,
        # not that a meter is silent.
        failed = [n for n, row in enumerate(rows) if not row["value"]]
        self.assertTrue(failed, table)
        self.assertIn("unplugged", output.decode().splitlines()[failed[0]], output)
        header = table.splitlines()[0].split(",")
        self.assertTrue(all(None not in row and len(row) == len(header) for row in rows),
                        table)
        # Good rows, failed rows while the adapter is away, good rows again.
        kinds = "".join("g" if row["value"] else "f" for row in rows)
        self.assertRegex(kinds, "^g+f+g+$", table)
        self.assertTrue(all(row["port"] == ADAPTER for row in rows), table)

    def test_8_run_after_run_on_the_same_port(self):
        # (what run 1 meets, meter options, how run 1 ends)
        cases = [
            ("a reply after the deadline", ("--delay", "1500", "--faulty", "1"), "late"),
            ("bytes beyond the reply", ("--extra", "FF", "--faulty", "1"), "late"),
            ("a kill during the reading", ("--delay", "500", "--faulty", "1"), "kill"),
        ]
        # With another open that does not read, the late bytes wait in the
        # tty and only the driver's discard keeps them from run 2. With the
        # port closed, ftdi_sio resets the chip's buffer at the next open. A
        # real UART loses what comes while it is closed, but QEMU's holds it
        # back (it stops reading its terminal once the receive register is
        # full) and hands it over just after the next open, past any discard:
        # the UART runs only with the port held open.
        ports = ((UART, "uart", True), (ADAPTER, "adapter", False), (ADAPTER, "adapter", True))
        for (what, options, ending), (device, where, held) in itertools.product(cases, ports):
            with self.subTest(run_1=what, device=device, held_open=held):
                meter = start_meter(where, *IN_TURN, *options)
                if held:
                    machine.run("sleep 600 < %s > /dev/null 2>&1 &" % device)
                try:
                    self.run_after_run(meter, device, ending)
                finally:
                    # Before the adapter is unplugged: an open node would
                    # come back as ttyUSB1.
                    machine.run("kill $(pidof sleep) 2>/dev/null")

    def run_after_run(self, meter, device, ending):
        if ending == "late":
            first = run("tes2730 ea 0", com1=device)
            self.assertEqual(first.status, 0)
        else:
            start("killed", "tes2730 ea 0", com1=device)
            meter.wait_for(1, "request", timeout=10)
            machine.run("kill -9 $(pidof tes2730)")
            self.assertEqual(finish("killed")[1], 137)
        meter.wait_for(1, "sent", timeout=10)
        start("second", "tes2730 ea 0", com1=device)
        output, status, _ = finish("second")
        self.assertEqual((output, status), (b"567" + CRLF, 0))
        self.assertEqual(meter.requests(), 2)

    def test_9_two_runs_at_once_one_waits_out_the_lock(self):
        meter = start_meter("uart", "--range", "1", "--display", "1.234", "--delay", "300")
        machine.run("rm -f /tmp/twin*; " + " ".join(
            "%s >/dev/null 2>&1 &" % as_tech("timed twin%d tes2730 ea 0" % n) for n in (1, 2)))
        results = sorted([finish("twin1"), finish("twin2")])
        self.assertEqual([(output, status) for output, status, _ in results],
                         [(b"1234" + CRLF, 0), (b"777" + CRLF, 0)])
        note("runs at once: %.2f s and %.2f s" % (results[0][2], results[1][2]))
        self.assertGreaterEqual(results[1][2], DEADLINE - 0.05)
        self.assertLess(results[1][2], DEADLINE + SLACK)
        self.assertEqual(meter.requests(), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
