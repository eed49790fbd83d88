"""Sessions of the store's faults: a disk that fills up, a damaged store at start, damage that
only a check of the whole store finds, a start without a display, who may read the files, the
command line on a read-only folder.

Imported by e2e.py, which registers the sessions; run them as e2e.py SESSION ...
"""
import glob
import os
import sqlite3
import stat
import subprocess
import tempfile
import time

from harness import ReadOnlyPlace, WAIT, check, fill_disk, small_tmpfs, wait_until

MARKER = "markerAAAA"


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


    def build_library(d, p):
        """Two nodes by name and one pasted with code that carries MARKER."""
        p.start()
        for name in ("Kept", "Also"):
            d.key("Home", "3")
            d.type(name)
            d.key("Return")
        d.set_clipboard((subroutine + "' " + MARKER + "\n").encode("utf-8"))
        d.key("Home", "alt+0")
        p.settle()
        p.close()

    def start_and_close(p):
        p.start()
        p.close()

    def start_with_question(p, key, shot=None):
        """A start whose first window is a question: `key` answers it."""
        p.proc = p.launch()
        wait_until(lambda: p._main_window(), "the first window")
        p.window = None
        p.answer(key, shot=shot)

    @session
    def fault_damage_found_before_the_copy(d):
        """Damage that SQLite does not notice by itself, and a record file gone: the start asks
        to put the start-up copy back, the copy is still the good one, and Yes restores it."""
        for what, damage in (("index_page", _corrupt_index_page),
                             ("memo_bytes", _change_memo_bytes),
                             ("memo_sql", _change_memo_through_sql),
                             ("older_edb", None),
                             ("missing_edb", _remove_record_file)):
            p = new_program(d)
            build_library(d, p)
            start_and_close(p)  # this start copies the good library
            if damage is None:
                older = _read(p.file("Codelark.edb"))
                p.start()
                for name in ("Third", "Fourth"):
                    d.key("Home", "3")
                    d.type(name)
                    d.key("Return")
                p.settle()
                p.close()
                start_and_close(p)  # the copies now hold the four nodes
                damage = lambda program, older=older: _write(program.file("Codelark.edb"), older)
            good_names = p.names()
            good = [_read(p.file(n)) for n in ("Codelark.edb.bak", "Codelark.edt.bak")]
            damage(p)
            start_with_question(p, "y", shot="fault_damage_found-%s-question" % what)
            check(p.proc.poll() is None, what + ": the program ended: " + p.log())
            check([_read(p.file(n)) for n in ("Codelark.edb.bak", "Codelark.edt.bak")] == good,
                  what + ": the start-up copies changed")
            p.answer("Return", shot="fault_damage_found-%s-restored" % what)
            p.find_main_window()
            p.settle()
            p.close()
            check(p.names() == good_names, "%s: library %r" % (what, p.names()))
            if what != "missing_edb":
                kept = glob.glob(p.file("Codelark.ed[bt].before-restore-*"))
                check(len(kept) == 2, "%s: the store given up is not kept: %r" % (what, kept))

    @session
    def fault_fewer_nodes_than_the_copy(d):
        """An older pair of library files put back by hand, with fewer nodes than the start-up
        copy, makes the start ask before the copy is replaced: No keeps the library and makes it
        the copy, and the start after that asks nothing. Nodes deleted in the program ask
        nothing."""
        p = new_program(d)
        build_library(d, p)
        start_and_close(p)
        p.start()
        d.key("Home", "Down", "Delete")
        p.settle()
        p.close()
        kept = p.names()
        check(len(kept) == 3, "the delete did not land: %r" % kept)
        older = [_read(p.file(n)) for n in ("Codelark.edb", "Codelark.edt")]
        p.start()
        check(p.others() == [], "a question at the start after the user's own delete")
        d.key("Home", "2")
        d.type("Added")
        d.key("Return")
        p.settle()
        p.close()
        start_and_close(p)  # the copy now holds the added node
        copy = _read(p.file("Codelark.edb.bak"))
        for name, data in zip(("Codelark.edb", "Codelark.edt"), older):
            with open(p.file(name), "wb") as f:
                f.write(data)
        start_with_question(p, "n", shot="fault_fewer_nodes-question")
        p.find_main_window()
        p.settle()
        check(_read(p.file("Codelark.edb.bak")) != copy, "the kept library was not copied")
        p.close()
        check(p.names() == kept, "library %r" % p.names())
        p.start()
        check(p.others() == [], "a question at the start after the library was kept")
        p.close()

    @session
    def fault_start_without_display(d):
        """A start that finds no display to show its window on ends with a message, and leaves
        neither its lock file nor a half-made copy behind."""
        p = new_program(d)
        build_library(d, p)
        for what, display in (("no DISPLAY", None), ("no server at DISPLAY", ":97")):
            env = p.env()
            env.pop("QT_QPA_PLATFORM", None)
            env.pop("WAYLAND_DISPLAY", None)
            env.pop("DISPLAY", None)
            if display:
                env["DISPLAY"] = display
            r = subprocess.run([p.exe], cwd=p.home, env=env, capture_output=True, timeout=WAIT)
            check(r.returncode != 0, what + ": the program ended with 0")
            check("图形界面" in r.stderr.decode("utf-8", "replace"),
                  what + ": no word of the missing display: %r" % r.stderr[-400:])
            left = sorted(os.path.basename(f) for f in glob.glob(p.file("*"))
                          if f.endswith((".lock", ".copying", ".restoring")))
            check(left == [], "%s: left behind: %r" % (what, left))
        p.start()  # the library is as it was
        check(p.others() == [], "a message at the next start")
        p.close()
        check([n for _, _, n in p.names()][:3] == ["易语言代码", "Kept", "Also"],
              "library %r" % p.names())

    @session
    def files_follow_the_umask(d):
        """The library's files get the user's umask but never more than 0644; the page file is
        the user's alone."""
        for umask, library_mode in ((0o022, 0o644), (0o077, 0o600), (0o002, 0o644)):
            p = new_program(d)
            launch = p.launch

            def with_umask(launch=launch, umask=umask):
                old = os.umask(umask)
                try:
                    return launch()
                finally:
                    os.umask(old)
            p.launch = with_umask
            build_library(d, p)
            p.start()  # the copies, the settings file, the page of the selected node
            d.key("Home", "End")
            p.settle(1.5)
            pages = glob.glob(p.file("$ide*.Html"))
            check(pages, "%o: no page file while the program runs" % umask)
            for page in pages:
                mode = stat.S_IMODE(os.stat(page).st_mode)
                check(mode == 0o600, "%o: the page file is %o" % (umask, mode))
            p.close()
            for name in ("Codelark.edb", "Codelark.edt", "Codelark.edb.bak", "Codelark.edt.bak",
                         "Codelark.ini"):
                mode = stat.S_IMODE(os.stat(p.file(name)).st_mode)
                check(mode == library_mode, "%o: %s is %o, not %o" % (umask, name, mode,
                                                                      library_mode))

    @session
    def cli_read_only_folder_says_why(d):
        """The command line on a library folder that cannot be written names that reason, not a
        running program."""
        p = new_program(d)
        build_library(d, p)
        sources = tempfile.mkdtemp(prefix="codelark-e2e-sources-")
        with open(os.path.join(sources, "one.e.txt"), "w", encoding="utf-8") as f:
            f.write(subroutine)
        folder = tempfile.mkdtemp(prefix="codelark-e2e-folder-")
        with ReadOnlyPlace(p.dir) as place:
            if place is None:
                print("skipped: no read-only bind mount here")
                return
            for args in (["sync", place, folder], ["import", folder, place],
                         ["import-sources", sources, place]):
                r = subprocess.run([p.cli] + args, capture_output=True, timeout=WAIT)
                err = r.stderr.decode("utf-8", "replace")
                check(r.returncode != 0, "%s: exit 0" % args[0])
                check("不能写入" in err and "正在使用" not in err,
                      "%s: %r" % (args[0], err))


def _read(path):
    with open(path, "rb") as f:
        return f.read()


def _write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def _corrupt_index_page(p):
    """Garbage over the page of an index of the record file, which opening never reads."""
    edb = p.file("Codelark.edb")
    db = sqlite3.connect("file:%s?mode=ro" % edb, uri=True)
    page = db.execute("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND "
                      "tbl_name = 'codelark_node_ids'").fetchone()[0]
    size = db.execute("PRAGMA page_size").fetchone()[0]
    db.close()
    data = bytearray(_read(edb))
    data[(page - 1) * size:page * size] = b"\xa5" * size
    _write(edb, bytes(data))


def _change_memo_bytes(p):
    """Other bytes of the same length where the code is stored in the memo file."""
    edt = p.file("Codelark.edt")
    data = _read(edt)
    check(MARKER.encode() in data, "the code is not in the memo file")
    _write(edt, data.replace(MARKER.encode(), b"markerBBBB"))


def _change_memo_through_sql(p):
    db = sqlite3.connect(p.file("Codelark.edt"))
    changed = db.execute("UPDATE memos SET f4 = CAST('changed through SQL' AS BLOB) "
                         "WHERE instr(f4, CAST(? AS BLOB)) > 0", (MARKER,)).rowcount
    db.commit()
    db.close()
    check(changed == 1, "no memo changed through SQL")


def _remove_record_file(p):
    os.remove(p.file("Codelark.edb"))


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
