"""Drives the real Codelark program on a private X display: Xvfb, openbox, xdotool and xclip.

Each session copies the program into a fresh program directory, so that the library, its
start-up copies and the settings file are the session's own.
"""
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

WAIT = float(os.environ.get("CODELARK_E2E_WAIT", "60"))


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def fnv1a(data: bytes) -> str:
    h = 0xCBF29CE484222325
    for b in data:
        h ^= b
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def gb(text: str) -> bytes:
    return text.encode("gb18030")


def wait_until(predicate, what, timeout=WAIT, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise Failure("timed out waiting for " + what)


class Display:
    """An Xvfb server on a display number it picks itself, with openbox managing windows."""

    def __init__(self, artifacts):
        self.artifacts = artifacts
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    break
                number += chunk
        check(number.strip(), "Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def run(self, *args, input=None, check_rc=True):
        r = subprocess.run(list(args), env=self.env, input=input, capture_output=True,
                           timeout=WAIT)
        if check_rc and r.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(args), r.stderr.decode(errors="replace")))
        return r.stdout

    def xdo(self, *args, check_rc=True):
        return self.run("xdotool", *args, check_rc=check_rc).decode().split()

    def key(self, *keys, delay=60):
        for k in keys:
            self.run("xdotool", "key", "--delay", str(delay), k)
            time.sleep(0.08)

    def type(self, text):
        self.run("xdotool", "type", "--delay", "40", text)

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button))

    def set_clipboard(self, data: bytes):
        # xclip stays behind to serve the selection until someone else owns it.
        p = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"],
                             env=self.env, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        p.communicate(data, timeout=WAIT)
        time.sleep(0.3)

    def clipboard(self) -> bytes:
        return self.run("xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING",
                        check_rc=False)

    def screenshot(self, name):
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, name + ".png")
        self.run("import", "-window", "root", path, check_rc=False)
        return path

    def visible_windows(self, pid):
        return self.xdo("search", "--onlyvisible", "--pid", str(pid), check_rc=False)

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


class Program:
    """One program directory with a copy of Codelark in it, started and closed on a display."""

    def __init__(self, display, program, cli, directory=None):
        self.display = display
        self.cli = cli
        self.home = tempfile.mkdtemp(prefix="codelark-e2e-home-")
        self.dir = directory or tempfile.mkdtemp(prefix="codelark-e2e-")
        self.exe = os.path.join(self.dir, "Codelark")
        if not os.path.exists(self.exe):
            shutil.copy2(program, self.exe)
        self.proc = None
        self.window = None

    def env(self):
        env = dict(self.display.env, HOME=self.home,
                   XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   XDG_RUNTIME_DIR=self.home,
                   QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu")
        env.pop("QT_QPA_PLATFORM", None)
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        return env

    def launch(self):
        log = open(os.path.join(self.home, "program.log"), "ab")
        return subprocess.Popen([self.exe], cwd=self.home, env=self.env(), stdout=log,
                                stderr=log)

    def start(self):
        self.proc = self.launch()
        self.window = wait_until(lambda: self._main_window(), "the main window")
        self.display.run("xdotool", "windowactivate", "--sync", self.window, check_rc=False)
        time.sleep(1.0)
        return self

    def _main_window(self):
        check(self.proc.poll() is None,
              "the program ended at start with %s: %s" % (self.proc.returncode, self.log()))
        windows = self.display.visible_windows(self.proc.pid)
        return windows[0] if windows else None

    def log(self):
        try:
            with open(os.path.join(self.home, "program.log"), "rb") as f:
                return f.read()[-4000:].decode(errors="replace")
        except OSError:
            return ""

    def geometry(self):
        out = self.display.run("xdotool", "getwindowgeometry", "--shell", self.window).decode()
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click_at(self, fx, fy, button=1):
        """Clicks at a fraction of the main window's width and height."""
        x, y, w, h = self.geometry()
        self.display.click(x + int(w * fx), y + int(h * fy), button)
        time.sleep(0.3)

    def message_box(self, timeout=WAIT):
        """Waits for a second visible window of the program (a message box) and returns it."""
        def find():
            others = [w for w in self.display.visible_windows(self.proc.pid) if w != self.window]
            return others[-1] if others else None
        return wait_until(find, "a message box", timeout)

    def answer(self, key):
        box = self.message_box()
        self.display.run("xdotool", "windowactivate", "--sync", box, check_rc=False)
        time.sleep(0.3)
        self.display.key(key)
        wait_until(lambda: box not in self.display.visible_windows(self.proc.pid),
                   "the message box to close")
        time.sleep(0.3)

    def settle(self, seconds=0.8):
        time.sleep(seconds)

    def close(self):
        check(self.proc.poll() is None, "the program ended early: " + self.log())
        self.display.run("xdotool", "windowactivate", "--sync", self.window, check_rc=False)
        self.display.key("alt+F4")
        try:
            rc = self.proc.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Failure("the program did not end after Alt+F4")
        check(rc == 0, "the program ended with %s: %s" % (rc, self.log()))

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()

    def tree(self):
        r = subprocess.run([self.cli, "tree", self.dir, "--json"], capture_output=True,
                           timeout=WAIT)
        check(r.returncode == 0, "codelark-cli tree failed: " + r.stderr.decode(errors="replace"))
        return json.loads(r.stdout.decode("utf-8"))["items"]

    def names(self):
        return [(item["level"], item["kind"], item["name"]) for item in self.tree()]

    def ini(self) -> bytes:
        with open(os.path.join(self.dir, "Codelark.ini"), "rb") as f:
            return f.read()

    def file(self, name):
        return os.path.join(self.dir, name)


def code_matches(item, text: bytes):
    return item["code"]["bytes"] == len(text) and item["code"]["fnv1a64"] == fnv1a(text)
