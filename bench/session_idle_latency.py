#!/usr/bin/env python3
"""KORVAN's session measured from outside: the CPU it takes while the line is
open and quiet, and the time from a byte written on its serial line (a pty we
own, given as KORVAN_COM1) to the first screen output that shows it.

Usage: bench/session_idle_latency.py [build/src/korvan] [idle seconds]
Not run in CI: it takes real time and wants a quiet machine.
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

KORVAN = sys.argv[1] if len(sys.argv) > 1 else "build/src/korvan"
IDLE_SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
CHAR_TIME_MS = 10 * 1000.0 / 1200  # 1200 bit/s, 7E1: ten bits a character


class Terminal:
    """korvan on a pty of our own, 80 x 25, its output collected."""

    def __init__(self, line_path):
        self.output = b""
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            env = dict(os.environ, TERM="xterm", KORVAN_COM1=line_path)
            # /SIL: nobody answers the local Minitel's probe on our bare pty.
            os.execve(KORVAN, [KORVAN, "/COM1", "/SIL"], env)

    def read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return b""
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return b""
        self.output += data
        return data

    def wait_for(self, text, timeout=10.0):
        end = time.monotonic() + timeout
        while text not in self.output:
            if time.monotonic() > end:
                raise SystemExit("timed out waiting for %r" % text)
            self.read(0.05)

    def drain(self, quiet=0.3):
        while self.read(quiet):
            pass


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    line_master, line_slave = pty.openpty()
    term = Terminal(os.ttyname(line_slave))
    term.wait_for(b"Tapez une touche")
    os.write(term.fd, b"\r")
    term.wait_for(b"Pause/Reprise")
    term.drain()

    start_cpu, start = cpu_seconds(term.pid), time.monotonic()
    while time.monotonic() - start < IDLE_SECONDS:
        term.read(0.5)
    idle = (cpu_seconds(term.pid) - start_cpu) / (time.monotonic() - start) * 100
    print("idle CPU, line open and quiet: %.2f%% of a core over %.0f s" % (idle, IDLE_SECONDS))

    samples = []
    for letter in b"ABCDEFGHIJKLMNOPQRST":
        term.drain(0.2)
        sent = time.monotonic()
        os.write(line_master, bytes([letter]))
        seen = None
        while time.monotonic() - sent < 2.0:
            data = term.read(0.5)
            if bytes([letter]) in data:
                seen = time.monotonic()
                break
        if seen is None:
            print("byte %c never shown" % letter)
            continue
        samples.append((seen - sent) * 1000)
    if samples:
        samples.sort()
        print("byte on the line to the screen: median %.1f ms, worst %.1f ms over %d bytes "
              "(goal: under %.1f ms, one character time plus 20 ms)"
              % (samples[len(samples) // 2], samples[-1], len(samples), CHAR_TIME_MS + 20))

    os.write(term.fd, b"\x1b")
    term.wait_for(b"Quitter KORVAN")
    os.write(term.fd, b"c")
    _, status = os.waitpid(term.pid, 0)
    print("korvan ended with status %d" % os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
