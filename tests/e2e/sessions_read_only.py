"""Sessions of a library in a folder that cannot be written: opened read-only, never replaced.

A real read-only bind mount of a program folder that holds a library (as root; a folder without
write permission otherwise). Imported by e2e.py, which registers the sessions.
"""
import os
import time

from __main__ import make_library, names, new_program, select, session
from harness import ReadOnlyPlace, check, wait_until

ROOT = (1, 0, "易语言代码")


def _files(directory):
    return {name: open(os.path.join(directory, name), "rb").read()
            for name in sorted(os.listdir(directory))
            if os.path.isfile(os.path.join(directory, name))}


def _status_strip(program):
    """The status bar's pixels: the bottom rows of the window."""
    image = program.capture()
    y0 = image.height - 22
    return image.data[y0 * image.width * 3:]


@session
def read_only_folder_keeps_its_library(d):
    """Started from a read-only folder that holds a library: that library, read-only, with one
    message and the title saying so; Delete, a new node, a rename and typing are refused with
    the status bar's word, and nothing in the folder changes."""
    p = make_library(d, ["One", "Two"])
    library = [ROOT, (2, 2, "One"), (2, 2, "Two")]
    before = _files(p.dir)
    with ReadOnlyPlace(p.dir) as place:
        if place is None:
            print("skipped: no read-only bind mount here")
            return
        q = new_program(d, place)
        q.proc = q.launch()
        wait_until(lambda: q._main_window(), "a first window")
        q.window = None
        q.answer("Return", shot="read_only_1_message")  # the one word at start
        q.find_main_window()
        d.run("xdotool", "windowactivate", "--sync", q.window, check_rc=False)
        q.settle(1.5)
        title = d.window_name(q.window)
        check("只读" in title, "the title does not say read-only: %r" % title)
        check(q.others() == [], "more than one message at start")
        d.screenshot("read_only_2_window")

        select(d, 1)
        q.settle()
        for what, keys in (("Delete", ["Delete"]), ("a new node", ["3"]),
                           ("a rename", ["F2", "x", "Return"]), ("a move", ["shift+Up"]),
                           ("undo", ["ctrl+z"])):
            select(d, 1)
            q.settle(0.5)
            shown = _status_strip(q)
            for key in keys:
                d.key(key)
            q.settle()
            check(q.others() == [], "%s asked something or opened a window" % what)
            check(_status_strip(q) != shown, "%s: the status bar said nothing" % what)
            d.screenshot("read_only_3_refused_" + what.replace(" ", "_"))
        # Typing into the text view of a node is refused as it is typed.
        select(d, 2)
        q.settle(0.5)
        d.key("Tab")
        q.settle(0.5)
        select_shown = _status_strip(q)
        d.type("typed")
        d.key("Return", "BackSpace")
        q.settle()
        d.screenshot("read_only_4_typing_refused")
        check(_status_strip(q) != select_shown, "typing: the status bar said nothing")
        d.key("shift+Tab")
        select(d, 1)
        q.settle()
        q.close()
        check(_files(place) == before, "the read-only folder's files changed")
    check(_files(p.dir) == before, "the folder changed")
    check(names(p) == library, "library %r" % names(p))
    data = os.path.join(q.home, "data", "Codelark")
    check(not os.path.exists(os.path.join(data, "Codelark.edb")),
          "a second library was made in the user's folder")
    # Writable again, the same folder opens read-write with the same library.
    p.start()
    title = d.window_name(p.window)
    check("只读" not in title, "the title still says read-only: %r" % title)
    d.key("Home", "3")
    d.type("Three")
    d.key("Return")
    p.close()
    check(names(p) == library + [(2, 2, "Three")], "library %r" % names(p))


@session
def foreign_memo_file_opens_the_tree_read_only(d):
    """The .edt of another library put beside this one's .edb: the tree of this library with
    empty codes, read-only, one message naming both files; nothing moved aside or changed."""
    p = make_library(d, ["One", "Two"])
    other = make_library(d, ["Other"])
    with open(other.file("Codelark.edt"), "rb") as f:
        foreign = f.read()
    with open(p.file("Codelark.edt"), "rb") as f:
        original = f.read()
    with open(p.file("Codelark.edt"), "wb") as f:
        f.write(foreign)
    store = ("Codelark.edb", "Codelark.edt")
    before = {name: data for name, data in _files(p.dir).items() if name in store}
    listing = sorted(os.listdir(p.dir))
    p.proc = p.launch()
    wait_until(lambda: p._main_window(), "a first window")
    p.window = None
    p.answer("Return", shot="foreign_memo_1_message")
    p.find_main_window()
    d.run("xdotool", "windowactivate", "--sync", p.window, check_rc=False)
    p.settle(1.5)
    title = d.window_name(p.window)
    check("只读" in title, "the title does not say read-only: %r" % title)
    select(d, 1)
    p.settle(0.5)
    shown = _status_strip(p)
    d.key("Delete")
    p.settle()
    check(p.others() == [], "Delete asked something")
    check(_status_strip(p) != shown, "Delete: the status bar said nothing")
    d.screenshot("foreign_memo_2_window")
    p.close()
    check({n: d for n, d in _files(p.dir).items() if n in store} == before,
          "the library's files changed")
    check([n for n in sorted(os.listdir(p.dir)) if n not in listing] in ([], ["Codelark.ini"]),
          "files were made beside the library: %r" % sorted(os.listdir(p.dir)))
    # The command line lists the nodes too.
    check(names(p) == [ROOT, (2, 2, "One"), (2, 2, "Two")], "library %r" % names(p))
    # Its own memo file back: the whole library again, read-write.
    with open(p.file("Codelark.edt"), "wb") as f:
        f.write(original)
    check(names(p) == [ROOT, (2, 2, "One"), (2, 2, "Two")], "library %r" % names(p))
