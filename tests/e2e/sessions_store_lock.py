"""Sessions of the system's lock on the store: two real programs on one library.

Imported by e2e.py, which registers the sessions.
"""
import os
import subprocess

from __main__ import make_library, names, session
from harness import check, wait_until

ROOT = (1, 0, "易语言代码")


@session
def store_lock_outlives_the_lock_file(d):
    """The lock file deleted under a running program: a second start still only brings the first
    to the front, and a command-line sync is refused; the first goes on storing its edits."""
    p = make_library(d, ["One"])
    p.start()
    lock = p.file("Codelark.lock")
    check(os.path.exists(lock), "no lock file while the program runs")
    os.remove(lock)
    second = p.launch()
    try:
        rc = second.wait(timeout=60)
    except subprocess.TimeoutExpired:
        second.kill()
        check(False, "the second program did not end: it opened the library a second time")
    check(rc == 0, "the second program ended with %s" % rc)
    check(p.proc.poll() is None, "the first program ended")
    check(d.visible_windows(second.pid) == [], "the second program showed a window")
    r = subprocess.run([p.cli, "sync", p.dir, os.path.join(p.home, "folder")],
                       capture_output=True, timeout=60)
    check(r.returncode != 0, "a sync wrote the library under the running program")
    check("正在使用这个库".encode() in r.stderr, "the sync's refusal: %r" % r.stderr)
    wait_until(lambda: p.window in d.visible_windows(p.proc.pid), "the first window")
    d.run("xdotool", "windowactivate", "--sync", p.window, check_rc=False)
    p.settle()
    d.key("Home", "3")
    d.type("Two")
    d.key("Return")
    p.settle()
    d.screenshot("store_lock_first_program_goes_on")
    p.close()
    check(names(p) == [ROOT, (2, 2, "One"), (2, 2, "Two")], "library %r" % names(p))
