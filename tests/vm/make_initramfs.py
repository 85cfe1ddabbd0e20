"""Writes the guest's initramfs: busybox, the kernel modules, the Linux
programs with the shared libraries they load, the French locale's data,
the users and the device rules. Usage: make_initramfs.py MODULES PROGRAMS OUT.

The archive is written here, in the kernel's "newc" cpio format, so that
every file is owned by root (and the user's home by the user) whoever
builds it."""

import gzip
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BUSYBOX = "/bin/busybox"
LOCALES = "/usr/lib/locale"
USER_ID = 1000

# A lab technician's machine as Debian and udev leave it: serial devices
# root:dialout 0660, and one user who is in dialout until a case takes the
# user out.
PASSWD = "root:x:0:0:root:/root:/bin/sh\ntech:x:1000:1000:Technicien:/home/tech:/bin/sh\n"
GROUP = "root:x:0:\ndialout:x:20:tech\ntech:x:1000:\n"
MDEV = "ttyS[0-9]* root:dialout 660\nttyUSB[0-9]* root:dialout 660\n"


class Archive:
    def __init__(self):
        self.data = bytearray()
        self.inode = 1
        self.names = set()

    def _entry(self, name, mode, body=b"", uid=0, gid=0):
        if name in self.names:
            return
        self.names.add(name)
        fields = [self.inode, mode, uid, gid, 1, 0, len(body), 0, 0, 0, 0,
                  len(name) + 1, 0]
        self.inode += 1
        header = b"070701" + b"".join(b"%08X" % field for field in fields)
        self.data += header + name.encode() + b"\0"
        self.data += b"\0" * (-len(self.data) % 4)
        self.data += body
        self.data += b"\0" * (-len(self.data) % 4)

    def directory(self, name, mode=0o755, uid=0, gid=0):
        parent = os.path.dirname(name)
        if parent:
            self.directory(parent)
        self._entry(name, 0o040000 | mode, uid=uid, gid=gid)

    def file(self, name, body, mode=0o644):
        self.directory(os.path.dirname(name))
        self._entry(name, 0o100000 | mode, body)

    def copy(self, source, name, mode=None):
        with open(source, "rb") as source_file:
            body = source_file.read()
        self.file(name, body, mode if mode is not None else os.stat(source).st_mode & 0o777)

    def tree(self, source, name):
        for folder, _, files in os.walk(source):
            relative = os.path.relpath(folder, source)
            target = name if relative == "." else os.path.join(name, relative)
            self.directory(target)
            for file_name in files:
                self.copy(os.path.join(folder, file_name), os.path.join(target, file_name))

    def close(self):
        self._entry("TRAILER!!!", 0)
        return bytes(self.data)


def shared_libraries(program):
    """The libraries the dynamic loader maps for a program, the loader too."""
    listing = subprocess.run(["ldd", program], stdout=subprocess.PIPE, check=True,
                             text=True).stdout
    paths = []
    for line in listing.splitlines():
        found = re.search(r"(?:=>\s*)?(/\S+)\s+\(0x", line)
        if found:
            paths.append(found.group(1))
    return paths


def main(modules, programs, out):
    archive = Archive()
    for folder in ("dev", "proc", "sys", "root", "run", "etc"):
        archive.directory(folder)
    archive.directory("tmp", 0o1777)
    archive.directory("home/tech", 0o755, USER_ID, USER_ID)
    archive.copy(BUSYBOX, "bin/busybox", 0o755)
    archive.copy(os.path.join(HERE, "guest_init"), "init", 0o755)
    archive.copy(os.path.join(HERE, "timed"), "usr/local/bin/timed", 0o755)
    order = [line.split("#")[0].strip() for line in open(os.path.join(HERE, "modules"))]
    order = [module for module in order if module]
    for module in order:
        archive.copy(os.path.join(modules, module + ".ko"), "lib/modules/%s.ko" % module, 0o644)
    archive.file("lib/modules/order", "".join(module + "\n" for module in order).encode())
    for program in ("tes2730", "tes2730-probe"):
        path = os.path.join(programs, program)
        archive.copy(path, "usr/local/bin/" + program, 0o755)
        for library in shared_libraries(path):
            archive.copy(os.path.realpath(library), library.lstrip("/"), 0o755)
    # The locale archive holds fr_FR.UTF-8 wherever scripts/setup ran.
    archive.copy(os.path.join(LOCALES, "locale-archive"), "usr/lib/locale/locale-archive")
    if os.path.isdir(os.path.join(LOCALES, "C.utf8")):
        archive.tree(os.path.join(LOCALES, "C.utf8"), "usr/lib/locale/C.utf8")
    archive.file("etc/passwd", PASSWD.encode())
    archive.file("etc/group", GROUP.encode())
    archive.file("etc/mdev.conf", MDEV.encode())
    # Written aside and renamed, so that a run at the same time never boots half an image.
    partial = "%s.%d.tmp" % (out, os.getpid())
    with open(partial, "wb") as image:
        image.write(gzip.compress(archive.close(), compresslevel=1))
    os.replace(partial, out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
