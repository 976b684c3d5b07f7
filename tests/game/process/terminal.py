#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal and types at it as a user would.

    terminal.py PROGRAM ARG... -- STEP...

Steps, in order:
    wait:TEXT    until the output holds TEXT (after what earlier waits matched)
    type:TEXT    sends TEXT; escapes such as \\r, \\x03 (Ctrl+C), \\x04 (Ctrl+D), \\x7f
    alive        the program has not ended half a second later

Then waits for the program to end and prints its output, "exit N" (or "signal N"), and
"terminal restored" when the terminal is back in line mode with echo. Exits 1 when a
step or the end does not come in time.
"""
import os
import pty
import re
import select
import signal
import sys
import termios
import time

TIMEOUT = 60


class Session:
    def __init__(self, command):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            # A terminal's foreground job gets the interrupt key whatever its parent ignored.
            signal.signal(signal.SIGINT, signal.SIG_DFL)
            os.execvp(command[0], command)
        self.output = bytearray()
        self.seen = 0
        self.status = None

    def read_for(self, seconds):
        """Collects output for a while; False once the terminal is closed."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return True
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 4096)
                except OSError:
                    return False
                if not chunk:
                    return False
                self.output.extend(chunk)

    def ended(self):
        if self.status is None:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.status = status
        return self.status is not None

    def fail(self, why):
        sys.stdout.write(self.text())
        print(why)
        if not self.ended():
            os.kill(self.pid, signal.SIGKILL)
        sys.exit(1)

    def text(self):
        """The output as the terminal shows it: carriage returns, backspaces and line
        clears applied, other escape sequences dropped."""
        raw = re.sub(r"\x1b\[[0-9;]*[A-JL-Za-z]|\x1b\][^\x07]*\x07", "", self.output.decode(errors="replace"))
        lines = []
        for row in raw.split("\n"):
            shown, cursor = [], 0
            for part in re.split(r"(\r|\x08|\x1b\[K)", row):
                if part == "\r":
                    cursor = 0
                elif part == "\x08":
                    cursor = max(0, cursor - 1)
                elif part == "\x1b[K":
                    del shown[cursor:]
                else:
                    for c in part:
                        shown[cursor:cursor + 1] = c
                        cursor += 1
            lines.append("".join(shown))
        return "\n".join(lines)

    def wait_for(self, text):
        deadline = time.monotonic() + TIMEOUT
        while self.output.find(text.encode(), self.seen) < 0:
            if time.monotonic() > deadline or not self.read_for(0.1):
                self.fail("TIMEOUT: waiting for " + text)
        self.seen = self.output.find(text.encode(), self.seen) + len(text)

    def type(self, text):
        os.write(self.master, text.encode().decode("unicode_escape").encode("latin-1"))

    def finish(self):
        deadline = time.monotonic() + TIMEOUT
        while not self.ended():
            if time.monotonic() > deadline:
                self.fail("TIMEOUT: waiting for the end")
            self.read_for(0.1)
        self.read_for(0.2)
        try:
            restored = termios.tcgetattr(self.master)[3] & (termios.ICANON | termios.ECHO)
        except termios.error:
            restored = 0
        os.close(self.master)
        sys.stdout.write(self.text() + "\n")
        if os.WIFEXITED(self.status):
            print("exit %d" % os.WEXITSTATUS(self.status))
        else:
            print("signal %d" % os.WTERMSIG(self.status))
        if restored == termios.ICANON | termios.ECHO:
            print("terminal restored")


def main():
    split = sys.argv.index("--")
    session = Session(sys.argv[1:split])
    for step in sys.argv[split + 1:]:
        kind, _, text = step.partition(":")
        if kind == "wait":
            session.wait_for(text)
        elif kind == "type":
            session.type(text)
        elif kind == "alive":
            session.read_for(0.5)
            if session.ended():
                session.fail("ENDED: the program ended too early")
        else:
            session.fail("unknown step " + step)
    session.finish()


main()
