"""Drives the real Codelark program on a private X display: Xvfb, openbox, xdotool and xclip.

Each session copies the program into a fresh program directory, so that the library, its
start-up copies and the settings file are the session's own.
"""
import contextlib
import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

WAIT = float(os.environ.get("CODELARK_E2E_WAIT", "60"))
# The window a slow start-up copy shows before the main window.
STARTUP_PROGRESS_TITLE = "正在启动 Codelark"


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


def real_source(name, fallback):
    """The text of a real source kept in CODELARK_REAL_SOURCES, or `fallback` without it."""
    directory = os.environ.get("CODELARK_REAL_SOURCES", "")
    path = os.path.join(directory, name)
    if directory and os.path.exists(path):
        with open(path, "rb") as f:
            return f.read().decode("gb18030")
    return fallback


def wait_until(predicate, what, timeout=WAIT, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise Failure("timed out waiting for " + what)


@contextlib.contextmanager
def small_tmpfs(prefix, options):
    """A tmpfs of its own (mount `options`, e.g. its size) at a new folder for the life of the
    `with`; None, with the reason printed as the session's skip, where none can be mounted."""
    if os.geteuid() != 0:
        print("skipped: mounting a small tmpfs needs root")
        yield None
        return
    mount = tempfile.mkdtemp(prefix=prefix)
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", mount],
                       capture_output=True)
    if r.returncode != 0:
        print("skipped: no tmpfs here")
        yield None
        return
    try:
        yield mount
    finally:
        subprocess.run(["umount", "-l", mount])


def fill_disk(path, piece=4096):
    """Writes zeros into a new file until the disk refuses more."""
    with open(path, "wb", buffering=0) as f:
        try:
            while True:
                f.write(bytes(piece))
        except OSError:
            pass


class ReadOnlyPlace:
    """The folder shown read-only for the life of the `with`: a read-only bind mount at another
    place (as root), else the folder itself without write permission. The `with` gives the place,
    or None where no bind mount can be made."""

    def __init__(self, directory):
        self.directory = directory
        self.place = None

    def __enter__(self):
        if os.geteuid() != 0:
            os.chmod(self.directory, 0o555)
            self.place = self.directory
            return self.place
        mount = tempfile.mkdtemp(prefix="codelark-ro-")
        r = subprocess.run(["mount", "--bind", self.directory, mount], capture_output=True)
        if r.returncode == 0:
            r = subprocess.run(["mount", "-o", "remount,bind,ro", mount], capture_output=True)
            self.place = mount
        return self.place if r.returncode == 0 else None

    def __exit__(self, *exc):
        if os.geteuid() != 0:
            os.chmod(self.directory, 0o755)
        elif self.place:
            subprocess.run(["umount", "-l", self.place])


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


class Pinger:
    """Asks a window's event loop for an answer with the _NET_WM_PING protocol.

    The answer comes from the program's GUI thread, so a window that takes long to answer is
    a window that does not react to the user for that long.
    """

    _CLIENT_MESSAGE = 33
    _STRUCTURE_NOTIFY = 1 << 17
    _SUBSTRUCTURE_NOTIFY = 1 << 19

    def __init__(self, display_name):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(_Event)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.dpy = x.XOpenDisplay(display_name.encode())
        check(self.dpy, "cannot open display " + display_name)
        self.root = x.XDefaultRootWindow(self.dpy)
        self.protocols = x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        self.ping_atom = x.XInternAtom(self.dpy, b"_NET_WM_PING", 0)
        # The answer goes to the root window, for the window manager (which holds the redirect);
        # toolkits send it with one notify mask or the other.
        x.XSelectInput(self.dpy, self.root, self._STRUCTURE_NOTIFY | self._SUBSTRUCTURE_NOTIFY)
        x.XFlush(self.dpy)
        self.serial = 1000

    def ping(self, window, timeout):
        """Seconds until `window` answered a ping, or None when it did not within `timeout`."""
        self.serial += 1
        event = _Event()
        event.client.type = self._CLIENT_MESSAGE
        event.client.window = int(window)
        event.client.message_type = self.protocols
        event.client.format = 32
        event.client.data[0] = self.ping_atom
        event.client.data[1] = self.serial
        event.client.data[2] = int(window)
        sent = time.monotonic()
        self.x.XSendEvent(self.dpy, int(window), 0, 0, ctypes.byref(event))
        self.x.XFlush(self.dpy)
        fd = self.x.XConnectionNumber(self.dpy)
        end = sent + timeout
        while True:
            while self.x.XPending(self.dpy):
                got = _Event()
                self.x.XNextEvent(self.dpy, ctypes.byref(got))
                c = got.client
                if (got.type == self._CLIENT_MESSAGE and c.message_type == self.protocols
                        and c.data[0] == self.ping_atom and c.data[1] == self.serial):
                    return time.monotonic() - sent
            left = end - time.monotonic()
            if left <= 0:
                return None
            select.select([fd], [], [], left)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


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

    def capture(self, window):
        """The window's pixels now: an Image of its client area."""
        out = self.run("import", "-window", str(window), "-depth", "8", "rgb:-")
        geometry = self.run("xdotool", "getwindowgeometry", "--shell", str(window)).decode()
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        return Image(int(values["WIDTH"]), int(values["HEIGHT"]), out)

    def window_name(self, window):
        return self.run("xdotool", "getwindowname", str(window), check_rc=False).decode(
            errors="replace").strip()

    def window_state(self, window):
        return self.run("xprop", "-id", str(window), "_NET_WM_STATE", check_rc=False).decode()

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


class Image:
    """Raw RGB pixels of a window's client area."""

    def __init__(self, width, height, data):
        check(len(data) >= width * height * 3, "short capture: %d bytes for %dx%d" %
              (len(data), width, height))
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def share(self, x0, y0, x1, y1, predicate):
        """The share of the pixels in [x0, x1) x [y0, y1) for which predicate(r, g, b) holds."""
        hits = total = 0
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                total += 1
                hits += bool(predicate(*self.pixel(x, y)))
        return hits / total if total else 0.0


def is_panel_grey(r, g, b):
    """The plain background of tool bars and status bars (not white, not coloured)."""
    return max(r, g, b) - min(r, g, b) <= 6 and 200 <= r <= 248


def is_selection_blue(r, g, b):
    return b > 150 and b - r > 80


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
        windows = [w for w in self.display.visible_windows(self.proc.pid)
                   if self.display.window_name(w) != STARTUP_PROGRESS_TITLE]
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

    def click_in(self, window, x, y, button=1):
        """Clicks at a point given relative to a window's own top left corner."""
        self.display.run("xdotool", "mousemove", "--window", str(window), str(x), str(y),
                         "click", str(button))
        time.sleep(0.3)

    def message_box(self, timeout=WAIT):
        """Waits for a second visible window of the program (a message box) and returns it."""
        def find():
            others = [w for w in self.display.visible_windows(self.proc.pid) if w != self.window]
            return others[-1] if others else None
        return wait_until(find, "a message box", timeout)

    def answer(self, key, shot=None):
        box = self.message_box()
        self.display.run("xdotool", "windowactivate", "--sync", box, check_rc=False)
        time.sleep(0.3)
        if shot:
            self.display.screenshot(shot)
        self.display.key(key)
        wait_until(lambda: box not in self.display.visible_windows(self.proc.pid),
                   "the message box to close")
        time.sleep(0.3)

    def others(self):
        return [w for w in self.display.visible_windows(self.proc.pid) if w != self.window]

    def window_named(self, title, timeout=WAIT):
        """Waits for a visible window of the program titled `title`, activates and returns it."""
        def find():
            for w in self.display.visible_windows(self.proc.pid):
                if self.display.window_name(w) == title:
                    return w
            return None
        window = wait_until(find, "a window titled " + title, timeout)
        self._activate(window, "the window %s" % title)
        return window

    def take_keys(self):
        """Gives the main window the focus and waits until it has it."""
        self._activate(self.window, "the main window")

    def _activate(self, window, what):
        self.display.run("xdotool", "windowactivate", "--sync", window, check_rc=False)
        wait_until(lambda: self.display.xdo("getactivewindow", check_rc=False) == [window],
                   what + " to take the keys")

    def open_window(self, title, act, tries=3, patience=15):
        """Does `act` on the main window until a window titled `title` opens, and returns it.
        On a loaded machine the window manager may hand the focus back to the main window
        only after keys were sent, and those keys are lost: then nothing opens, whatever
        else did (a menu) is closed with Escape, and the action is done again."""
        for attempt in range(tries):
            self.take_keys()
            act()
            try:
                return self.window_named(title, patience)
            except Failure:
                if attempt == tries - 1:
                    raise
            for _ in range(5):
                if not self.others():
                    break
                self.display.key("Escape")
                time.sleep(0.5)

    def gone(self, window, what="the window to close"):
        wait_until(lambda: window not in self.display.visible_windows(self.proc.pid), what)
        time.sleep(0.3)

    def find_main_window(self):
        """The main window again: switching keep-on-top makes the toolkit create a new one."""
        def find():
            for w in self.display.visible_windows(self.proc.pid):
                if self.display.window_name(w).startswith("Codelark"):
                    return w
            return None
        self.window = wait_until(find, "the main window")
        return self.window

    def capture(self):
        return self.display.capture(self.window)

    def selected_row(self):
        """The middle of the highlighted tree row, in window coordinates, or None."""
        image = self.capture()
        rows = [y for y in range(image.height) if is_selection_blue(*image.pixel(3, y))]
        return (60, (rows[0] + rows[-1]) // 2) if rows else None

    def popup_menu(self, x, y):
        """Right-clicks at window coordinates and waits for the popup menu."""
        before = set(self.display.visible_windows(self.proc.pid))
        self.click_in(self.window, x, y, 3)
        return wait_until(lambda: (set(self.display.visible_windows(self.proc.pid)) - before or
                                   [None]).pop(), "the popup menu")

    def menu(self, keys, at=None):
        """Runs a command of the popup menu with its mnemonic keys, opened on the selected row
        (or at `at`), as a user does with mouse and keyboard."""
        x, y = at or wait_until(self.selected_row, "a selected tree row")
        menu = self.popup_menu(x, y)
        for k in keys:
            self.display.key(k)
        return menu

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

    def ini_value(self, section, key):
        """A key of the settings file as the program wrote it; None when it is not there."""
        current = None
        for line in self.ini().decode("gb18030").split("\r\n"):
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1]
            elif current == section and line.startswith(key + "="):
                return line[len(key) + 1:]
        return None

    def file(self, name):
        return os.path.join(self.dir, name)


def code_matches(item, text: bytes):
    return item["code"]["bytes"] == len(text) and item["code"]["fnv1a64"] == fnv1a(text)
