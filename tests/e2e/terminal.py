"""A terminal of one test's own, as a person's: a tmux server on a socket in
a folder of the test's scratch, whose one pane runs one program and, once
that has ended, stays as it was left until the terminal ends. Nothing keeps
a session alive by sleeping, and nothing of the server is left behind."""

import os
import re
import shlex
import subprocess
import time

from harness import TARGET

# A guard against a hang only, far above any slow machine.
HANG = 120 if TARGET == "windows" else 30
# The shell's line after the program, behind the terminal's echo of a
# Ctrl-C when nothing ended the line.
STATUS = re.compile(r"^(?:\^C)?status=(\d+)$", re.M)


class Terminal:
    def __init__(self, folder, columns=100):
        self.folder = folder
        self.columns = columns
        self.socket = os.path.join(folder, "socket")
        self.pid_file = os.path.join(folder, "pid")
        self.server = None
        config = os.path.join(folder, "tmux.conf")
        with open(config, "w") as file:
            # An ended command's pane is kept, unchanged: no "Pane is dead"
            # line scrolls it.
            file.write("set-option -g remain-on-exit on\n"
                       "set-option -g remain-on-exit-format ''\n")
        self.base = ["tmux", "-S", self.socket, "-f", config]

    def tmux(self, *words):
        return subprocess.run(self.base + list(words), stdout=subprocess.PIPE, check=True,
                              timeout=HANG).stdout.decode("utf-8")

    def start(self, command):
        # The client returns once the server runs and the session is made.
        self.tmux("new-session", "-d", "-x", str(self.columns), "-y", "20", command)
        self.server = int(self.tmux("display-message", "-p", "#{pid}"))

    def run(self, env, command):
        """Runs a program with only this environment: a shell writes its PID
        and becomes the program; bash around it, which goes on after a
        Ctrl-C that the program took in hand, says its status after."""
        words = ["env", "-i"] + ["%s=%s" % item for item in env.items()] + list(command)
        program = "echo $$ > %s; exec %s" % (
            shlex.quote(self.pid_file), " ".join(shlex.quote(word) for word in words))
        around = "bash -c %s; echo status=$?" % shlex.quote(program)
        self.start("bash -c %s" % shlex.quote(around))

    def program_pid(self):
        with open(self.pid_file) as pid:
            return int(pid.read())

    def screen(self):
        return self.tmux("capture-pane", "-p")

    def wait_for_end(self, timeout=HANG):
        """Waits until the pane's command has ended."""
        deadline = time.monotonic() + timeout
        while self.tmux("display-message", "-p", "#{pane_dead}").strip() != "1":
            if time.monotonic() > deadline:
                raise AssertionError("the terminal's command did not end: %r" % self.screen())
            time.sleep(0.05)

    def wait_for_status(self):
        """The screen once the program has ended, and its exit status that
        the shell said."""
        self.wait_for_end()
        screen = self.screen()
        found = STATUS.search(screen)
        if not found:
            raise AssertionError("the program's status was not said: %r" % screen)
        return screen, int(found.group(1))

    def end(self):
        """Ends the server and waits until its process is gone, then
        removes its socket, which tmux leaves behind."""
        if self.server is None:
            return
        subprocess.run(self.base + ["kill-server"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=HANG)
        deadline = time.monotonic() + HANG
        while not ended(self.server):
            if time.monotonic() > deadline:
                raise AssertionError("tmux server %d did not end" % self.server)
            time.sleep(0.01)
        self.server = None
        if os.path.lexists(self.socket):
            os.unlink(self.socket)


def ended(pid):
    """Whether the process has ended: gone, or a zombie that nobody has
    reaped yet (the server is no child of ours)."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True
