"""The start-up copy of a large library: a small window with the share done comes before the main
window, and the main window only once the copies are whole."""
import filecmp
import os
import shutil
import subprocess
import tempfile
import time

from __main__ import new_program, session
from harness import (STARTUP_PROGRESS_TITLE, WAIT, Failure, Image, check, is_selection_blue,
                     wait_until)

LIBRARY_MB = 300


def make_large_library(program, megabytes):
    """A library of `megabytes` MB of code, one node per MB, imported with codelark-cli."""
    sources = tempfile.mkdtemp(prefix="codelark-e2e-sources-")
    try:
        # Varied lines, so that nothing along the way makes the library smaller than its code.
        lines = "".join("' %s\n" % os.urandom(24).hex() for _ in range(20000))
        for i in range(megabytes):
            with open(os.path.join(sources, "子程序%03d.txt" % i), "w", encoding="utf-8") as f:
                f.write(".版本 2\n\n.子程序 子程序%03d\n" % i)
                f.write(lines)
        r = subprocess.run([program.cli, "import-sources", sources, program.dir],
                           capture_output=True, timeout=WAIT * 5)
        check(r.returncode == 0, "import-sources failed: " + r.stderr.decode(errors="replace"))
    finally:
        shutil.rmtree(sources, ignore_errors=True)


def forget_cached_pages(path):
    """Drops a file's pages from the system's cache, so that copying it reads the disk, as the
    first start of the day does."""
    fd = os.open(path, os.O_RDONLY)
    try:
        os.fsync(fd)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    finally:
        os.close(fd)


def window_geometry(d, window):
    out = d.run("xdotool", "getwindowgeometry", "--shell", str(window)).decode()
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def plain_copy_seconds(p):
    """How long this machine takes to copy the store files from the disk, as a yardstick: where
    that takes well under a second, the program's copy may end before its window is due."""
    started = time.monotonic()
    for name in ("Codelark.edb", "Codelark.edt"):
        forget_cached_pages(p.file(name))
        shutil.copyfile(p.file(name), p.file(name + ".yardstick"))
        os.remove(p.file(name + ".yardstick"))
    return time.monotonic() - started


class MainWindowFirst(Exception):
    def __init__(self, seconds):
        super().__init__()
        self.seconds = seconds


def copies_whole_and_library_complete(p):
    """The start-up copies equal the store byte for byte, and the closed library holds the root,
    the imported folder and one node per file."""
    for live, copy in (("Codelark.edb", "Codelark.edb.bak"), ("Codelark.edt", "Codelark.edt.bak")):
        check(filecmp.cmp(p.file(live), p.file(copy), shallow=False),
              "%s is not a whole copy of %s" % (copy, live))
    p.close()
    check(len(p.names()) == LIBRARY_MB + 2, "the library has %d nodes" % len(p.names()))


@session
def startup_copy_of_a_large_library_shows_progress(d):
    p = new_program(d)
    make_large_library(p, LIBRARY_MB)
    check(os.path.getsize(p.file("Codelark.edt")) > LIBRARY_MB * 1000 * 1000,
          "the library is not large")
    yardstick = plain_copy_seconds(p)
    for name in ("Codelark.edb", "Codelark.edt"):
        forget_cached_pages(p.file(name))
    if yardstick < 1.0:
        # The window comes only after half a second: on a disk this fast it may rightly not come.
        print("the disk copies the library in %.2f s: the copy's window may not be needed" %
              yardstick)
        p.start()
        copies_whole_and_library_complete(p)
        return

    started = time.monotonic()
    p.proc = p.launch()

    def progress_window():
        for w in d.visible_windows(p.proc.pid):
            if d.window_name(w) == STARTUP_PROGRESS_TITLE:
                return w
        if p._main_window() is not None:
            raise MainWindowFirst(time.monotonic() - started)
        return None
    try:
        window = wait_until(progress_window, "the start-up copy's window", step=0.05)
    except MainWindowFirst as first:
        # A disk shared with other work copies at a speed that changes from one second to the
        # next: the yardstick again tells whether the copy may have ended within half a second.
        again = plain_copy_seconds(p)
        check(again < 1.0, "the main window came without the copy's window, %.1f s after the "
              "launch (the disk copies the library in %.2f s)" % (first.seconds, again))
        print("the disk now copies the library in %.2f s: the copy's window may not be needed" %
              again)
        p.window = p._main_window()
        copies_whole_and_library_complete(p)
        return
    x, y, width, height = window_geometry(d, window)
    check(width < 600 and height < 200, "the copy's window is no small window: %dx%d" %
          (width, height))

    # Screenshots of the whole screen: a capture of the window itself waits for ever when the
    # window goes meanwhile.
    def bar_filled():
        shot = d.screenshot("startup_copy_progress")
        screen = Image(1280, 1024, d.run("convert", shot, "-depth", "8", "rgb:-"))
        if screen.share(x, y, x + width, y + height, is_selection_blue) > 0.002:
            return True
        if window not in d.visible_windows(p.proc.pid):
            raise Failure("the copy's window went without a share done in its bar")
        return False
    wait_until(bar_filled, "the share done to show in the bar", step=0.05)

    # The main window comes once the copies are whole, and the copy's window is gone.
    p.window = wait_until(p._main_window, "the main window")
    check(STARTUP_PROGRESS_TITLE not in [d.window_name(w) for w in d.visible_windows(p.proc.pid)],
          "the copy's window stays beside the main window")
    d.run("xdotool", "windowactivate", "--sync", p.window, check_rc=False)
    p.settle()
    d.screenshot("startup_copy_main_window")
    copies_whole_and_library_complete(p)
