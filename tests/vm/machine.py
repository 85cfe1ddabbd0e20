"""A QEMU guest (software emulation) whose first UART and FTDI USB adapter
are wired to virtual meters on the host, and which runs shell scripts sent
over a virtio port. The monitor (QMP) re-wires the UART and unplugs and
plugs the adapter while the guest runs."""

import binascii
import ctypes
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time


class GuestError(RuntimeError):
    pass


class Answer:
    def __init__(self, status, stdout, stderr):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr

    @property
    def text(self):
        return self.stdout.decode("utf-8", "replace")

    def __repr__(self):
        return "Answer(status=%d, stdout=%r, stderr=%r)" % (self.status, self.stdout,
                                                          self.stderr)


class Monitor:
    """QMP: one command at a time; events are kept apart from the replies."""

    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX)
        self.socket.connect(path)
        self.file = self.socket.makefile("rwb")
        self.events = []
        self._read()  # the greeting
        self.command("qmp_capabilities")

    def _read(self):
        line = self.file.readline()
        if not line:
            raise GuestError("the monitor closed")
        return json.loads(line)

    def command(self, name, **arguments):
        message = {"execute": name}
        if arguments:
            message["arguments"] = arguments
        self.file.write(json.dumps(message).encode() + b"\n")
        self.file.flush()
        while True:
            reply = self._read()
            if "event" in reply:
                self.events.append(reply)
                continue
            if "error" in reply:
                raise GuestError("%s: %s" % (name, reply["error"]))
            return reply.get("return")

    def close(self):
        self.file.close()
        self.socket.close()


def _wait_for_path(path, process, seconds):
    deadline = time.monotonic() + seconds
    while not os.path.exists(path):
        if process.poll() is not None:
            raise GuestError("qemu ended with status %d" % process.returncode)
        if time.monotonic() > deadline:
            raise GuestError("qemu made no %s" % path)
        time.sleep(0.02)


def _die_with_parent():
    # PR_SET_PDEATHSIG, SIGKILL: a test run that is killed takes its guest along.
    ctypes.CDLL(None, use_errno=True).prctl(1, 9, 0, 0, 0)


def _serial_backend(path):
    return {"type": "serial", "data": {"device": path}}


class Machine:
    def __init__(self, kernel, initramfs, uart_terminal, usb_terminal):
        self.workdir = tempfile.mkdtemp(prefix="tes2730-vm-")
        control = os.path.join(self.workdir, "control")
        qmp = os.path.join(self.workdir, "qmp")
        self.usb_chardev = 0
        command = [
            "qemu-system-x86_64", "-machine", "q35", "-accel", "tcg", "-m", "256",
            "-display", "none", "-vga", "none", "-no-reboot", "-nodefaults",
            "-kernel", kernel, "-initrd", initramfs,
            # No console on any UART: the meter on ttyS0 would answer it.
            "-append", "console=tty0 loglevel=1 panic=-1",
            "-chardev", "serial,id=uart,path=" + uart_terminal,
            "-serial", "chardev:uart",
            "-device", "qemu-xhci,id=xhci",
            "-chardev", "serial,id=usb0,path=" + usb_terminal,
            "-device", "usb-serial,id=adapter,bus=xhci.0,chardev=usb0",
            "-device", "virtio-serial-pci",
            "-chardev", "socket,id=control,path=%s,server=on,wait=on" % control,
            "-device", "virtserialport,chardev=control,name=control",
            "-qmp", "unix:%s,server=on,wait=off" % qmp,
        ]
        self.started = time.monotonic()
        self.log = open(os.path.join(self.workdir, "qemu.log"), "w+b")
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log,
                                        preexec_fn=_die_with_parent)
        self.control = self.reader = self.monitor = None
        try:
            _wait_for_path(control, self.process, 30)
            self.control = socket.socket(socket.AF_UNIX)
            self.control.connect(control)
            self.reader = self.control.makefile("rb")
            _wait_for_path(qmp, self.process, 30)
            self.monitor = Monitor(qmp)
            self.next_id = 0
            self._answer("ready", timeout=120)
        except Exception as error:
            self.close()
            raise GuestError("the guest did not start (%s); qemu said: %s" %
                             (error, self.qemu_output())) from None
        self.boot_seconds = time.monotonic() - self.started

    def qemu_output(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def _answer(self, wanted, timeout):
        self.control.settimeout(timeout)
        try:
            while True:
                line = self.reader.readline()
                if not line:
                    raise GuestError("the guest closed its port")
                fields = line.split()
                if len(fields) == 5 and fields[0] == b"@@" and fields[1] == wanted.encode():
                    return Answer(int(fields[2]), binascii.unhexlify(fields[3][1:]),
                                  binascii.unhexlify(fields[4][1:]))
        except socket.timeout:
            raise GuestError("no answer from the guest in %s s" % timeout) from None

    def run(self, script, timeout=60):
        """Runs a shell script in the guest as root; its status and output."""
        self.next_id += 1
        wanted = str(self.next_id)
        self.control.sendall(b"%s %s\n" % (wanted.encode(),
                                          binascii.hexlify(script.encode())))
        return self._answer(wanted, timeout)

    def wire_uart(self, terminal):
        """Puts another terminal behind ttyS0 while the guest runs."""
        self.monitor.command("chardev-change", id="uart", backend=_serial_backend(terminal))

    def unplug_adapter(self):
        self.monitor.command("device_del", id="adapter")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if any(event.get("event") == "DEVICE_DELETED" and
                   event.get("data", {}).get("device") == "adapter"
                   for event in self.monitor.events):
                self.monitor.events.clear()
                return
            self.monitor.command("query-status")  # lets events in
            time.sleep(0.02)
        raise GuestError("the adapter was not unplugged")

    def plug_adapter(self, terminal=None):
        """Plugs the adapter back in, on another terminal if given one."""
        if terminal is not None:
            self.monitor.command("chardev-remove", id="usb%d" % self.usb_chardev)
            self.usb_chardev += 1
            self.monitor.command("chardev-add", id="usb%d" % self.usb_chardev,
                                 backend=_serial_backend(terminal))
        self.monitor.command("device_add", driver="usb-serial", id="adapter", bus="xhci.0",
                             chardev="usb%d" % self.usb_chardev)

    def close(self):
        if self.control is not None:
            try:
                self.control.sendall(b"poweroff %s\n" % binascii.hexlify(b"poweroff -f"))
            except OSError:
                pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for channel in (self.reader, self.control, self.monitor):
            if channel is not None:
                channel.close()
        self.log.close()
        shutil.rmtree(self.workdir, ignore_errors=True)
