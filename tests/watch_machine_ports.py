#!/usr/bin/env python3
"""Watches the machine's serial devices while the end-to-end suites run, and
fails when a program of this checkout opened one.

  watch_machine_ports.py start FOLDER MARK...   (a CTest fixture's set-up)
  watch_machine_ports.py check FOLDER           (its clean-up)

start puts a fanotify watch on every serial device of the machine
(/dev/ttyS*, ttyUSB*, ttyACM*, ttyAMA*) before it returns, so that no open
after it goes unseen, and leaves a watcher that notes each open: the
opener's command line, and whether the program, its command line or its
environment names one of the MARKs (the checkout and its builds; a Wine
server by its prefix). In file-id mode the watch opens no device itself.
check ends the watcher and exits 1 when an open was this checkout's. Opens
by other programs of the machine (another checkout's tests, a getty) are
listed and do not count. A watch needs root: without it, both exit 77
(skipped)."""

import ctypes
import glob
import os
import select
import signal
import stat
import struct
import sys
import time

SKIPPED = 77
FAN_CLASS_NOTIF, FAN_REPORT_FID, FAN_MARK_ADD, FAN_OPEN = 0x0, 0x200, 0x1, 0x20
AT_FDCWD = -100
EVENT = struct.Struct("IBBHQii")  # struct fanotify_event_metadata
# The watcher outlives the suites only when their run was cut short: it ends
# when the CTest that started it has, or after this long at most.
LONGEST = 6 * 3600


def devices():
    found = set()
    for pattern in ("/dev/ttyS*", "/dev/ttyUSB*", "/dev/ttyACM*", "/dev/ttyAMA*"):
        for path in glob.glob(pattern):
            try:
                if stat.S_ISCHR(os.stat(path).st_mode):
                    found.add(path)
            except OSError:
                pass
    return sorted(found)


def read(path, limit=4096):
    try:
        with open(path, "rb") as file:
            return file.read(limit)
    except OSError:
        return None


def opener(pid, marks):
    """The opener's command line, and whether it is this checkout's; None
    when it has gone already."""
    command = read("/proc/%d/cmdline" % pid)
    if command is None:
        return None, False
    try:
        program = os.readlink("/proc/%d/exe" % pid).encode()
    except OSError:
        program = b""
    environment = read("/proc/%d/environ" % pid, 1 << 20) or b""
    ours = any(mark in text for mark in marks for text in (program, command, environment))
    return command.replace(b"\0", b" ").strip().decode("utf-8", "replace"), ours


def ended(pid):
    """Gone, or a zombie that its parent has not reaped yet."""
    stat_line = read("/proc/%d/stat" % pid)
    return stat_line is None or stat_line.rsplit(b")", 1)[1].split()[0] == b"Z"


def alive(pid, started):
    stat_line = read("/proc/%d/stat" % pid)
    return stat_line is not None and stat_line.rsplit(b")", 1)[1].split()[19] == started


def watch(fd, log, marks, parent, started):
    deadline = time.monotonic() + LONGEST
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while time.monotonic() < deadline and alive(parent, started):
        if not select.select([fd], [], [], 2)[0]:
            continue
        data = os.read(fd, 65536)
        at = 0
        while at + EVENT.size <= len(data):
            length, _, _, _, _, _, pid = EVENT.unpack_from(data, at)
            at += length
            command, ours = opener(pid, marks)
            log.write("%s pid %d: %s\n" % ("OURS" if ours else "other", pid,
                                            "(gone)" if command is None else command))
            log.flush()


def start(folder, marks):
    os.makedirs(folder, exist_ok=True)
    if os.geteuid() != 0:
        print("a watch of the machine's devices needs root")
        return SKIPPED
    libc = ctypes.CDLL(None, use_errno=True)
    libc.fanotify_mark.argtypes = [ctypes.c_int, ctypes.c_uint, ctypes.c_uint64, ctypes.c_int,
                                   ctypes.c_char_p]
    # -1 and errno on failure: an older kernel, or no CAP_SYS_ADMIN here.
    fd = libc.fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_FID, os.O_RDONLY | os.O_CLOEXEC)
    if fd < 0:
        print("no fanotify watch: %s" % os.strerror(ctypes.get_errno()))
        return SKIPPED
    watched = devices()
    for path in watched:
        if libc.fanotify_mark(fd, FAN_MARK_ADD, FAN_OPEN, AT_FDCWD, path.encode()) != 0:
            print("no watch on %s: %s" % (path, os.strerror(ctypes.get_errno())))
            return SKIPPED
    parent = os.getppid()
    started = read("/proc/%d/stat" % parent).rsplit(b")", 1)[1].split()[19]
    log = open(os.path.join(folder, "opens"), "w")
    log.write("watching: %s\n" % " ".join(watched))
    log.flush()
    pid = os.fork()
    if pid == 0:
        # The watcher, apart from the CTest test that started it, which
        # must be able to end with its output closed.
        os.setsid()
        null = os.open(os.devnull, os.O_RDWR)
        for standard in (0, 1, 2):
            os.dup2(null, standard)
        try:
            watch(fd, log, [mark.encode() for mark in marks], parent, started)
        finally:
            os._exit(0)
    with open(os.path.join(folder, "watcher"), "w") as file:
        file.write("%d\n" % pid)
    print("watching %d serial devices of the machine: %s" % (len(watched), " ".join(watched)))
    return 0


def check(folder):
    try:
        with open(os.path.join(folder, "watcher")) as file:
            pid = int(file.read())
    except OSError:
        print("no watch was started")
        return SKIPPED
    os.unlink(os.path.join(folder, "watcher"))
    try:
        os.kill(pid, signal.SIGTERM)  # the watcher start began: ours
    except ProcessLookupError:
        pass
    deadline = time.monotonic() + 30
    while not ended(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    with open(os.path.join(folder, "opens")) as file:
        lines = file.read().splitlines()
    ours = [line for line in lines if line.startswith("OURS ")]
    others = [line for line in lines if line.startswith("other ")]
    print("\n".join(lines[:1] + ours + others[:5] + (["..."] if len(others) > 5 else [])))
    print("%d opens of the machine's serial devices by this checkout's programs, %d by others"
          % (len(ours), len(others)))
    return 1 if ours else 0


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "start":
        sys.exit(start(sys.argv[2], sys.argv[3:]))
    if len(sys.argv) == 3 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2]))
    sys.exit(__doc__)
