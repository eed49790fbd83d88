"""Sessions of the store's faults: a disk that fills up, a damaged store at start.

Imported by e2e.py, which registers the sessions; run them as e2e.py SESSION ...
"""
import os
import time

from harness import check, fill_disk, small_tmpfs, wait_until


def _tree_pixels(program):
    """The tree view's part of the window: the left third, without tool bar and status bar."""
    image = program.capture()
    x1, y0, y1 = image.width // 3, image.height // 6, image.height * 5 // 6
    return bytes(b for y in range(y0, y1) for b in image.data[(y * image.width) * 3:
                                                               (y * image.width + x1) * 3])


def register(session, new_program, program_file, select, subroutine):

    @session
    def fault_full_disk_commands(d):
        """Every command on a full 2 MB disk: one message each, the tree as stored, nothing lost."""
        # The program is copied beside its files: 2 MB besides it.
        size_kb = (os.path.getsize(program_file()) >> 10) + 2048
        with small_tmpfs("codelark-2mb-", "size=%dk,nr_inodes=1000" % size_kb) as mount:
            if mount is None:
                return
            p = new_program(d, mount)
            _run_full_disk(d, p, mount, select, subroutine)

    @session
    def fault_damaged_store_restore(d):
        """A damaged store found at start: the message offers the start-up copy, and Yes brings
        back the library of the last good start; the copies are never overwritten."""
        p = new_program(d).start()
        d.key("Home", "3")
        d.type("Kept")
        d.key("Return")
        p.settle()
        p.close()
        p.start()  # this start copies the good store
        p.close()
        good = [open(p.file(n), "rb").read() for n in ("Codelark.edb.bak", "Codelark.edt.bak")]
        edb = p.file("Codelark.edb")
        data = open(edb, "rb").read()
        with open(edb, "wb") as f:
            f.write(data[: len(data) // 3])
        p.proc = p.launch()
        wait_until(lambda: p._main_window(), "the first window")
        p.window = None
        p.answer("y", shot="fault_damaged_store_restore-question")  # Yes: restore
        p.answer("Return", shot="fault_damaged_store_restore-restored")
        p.find_main_window()
        p.settle()
        check([open(p.file(n), "rb").read() for n in ("Codelark.edb.bak", "Codelark.edt.bak")]
              == good, "the start-up copies changed")
        p.display.screenshot("fault_damaged_store_restore-window")
        p.close()
        got = [n for _, _, n in p.names()]
        check(got == ["易语言代码", "Kept"], "library %r" % got)


def _run_full_disk(d, p, mount, select, subroutine):
    p.start()
    for name in ("Keep", "Other"):
        d.key("Home", "3")
        d.type(name)
        d.key("Return")
    p.settle()
    select(d, 1)
    p.settle()
    stored = p.names()
    fill_disk(os.path.join(mount, "filler"))
    big = (subroutine + "' " + "x" * 400000 + "\n").encode("utf-8")
    actions = [
        ("new", lambda: d.key("3")),
        ("rename", lambda: (d.key("F2"), d.type("Renamed"), d.key("Return"))),
        ("delete", lambda: d.key("Delete")),
        ("move", lambda: d.key("shift+Down")),
        ("convert", lambda: d.key("ctrl+4")),
        ("paste", lambda: (d.set_clipboard(big), d.key("alt+0"))),
    ]
    for what, act in actions:
        before = _tree_pixels(p)
        act()
        p.answer("Return", shot="fault_full_disk_commands-" + what)
        p.settle()
        check(p.proc.poll() is None, what + ": the program ended: " + p.log())
        check(p.names() == stored, "%s: the store changed: %r" % (what, p.names()))
        after = _tree_pixels(p)
        check(after == before, what + ": the tree on screen is not what is stored")
    os.remove(os.path.join(mount, "filler"))
    d.key("Home", "3")
    d.type("After")
    d.key("Return")
    p.settle()
    p.close()
    got = [n for _, _, n in p.names()]
    check(got == ["易语言代码", "Keep", "Other", "After"], "library %r" % got)
