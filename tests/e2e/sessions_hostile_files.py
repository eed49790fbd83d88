"""Files changed under the program: bytes of a stored code damaged inside the memo file, and
hostile settings (made-up window sizes and places, a 50 MB settings file)."""
import os
import time

from __main__ import crlf, names, new_program, select, session
from harness import check, code_matches, gb, wait_until

ROOT = (1, 0, "易语言代码")
DAMAGED = ".版本 2\n\n.子程序 Damaged\n\n' MARKER-AAAA\n返回 ()\n"
INTACT = ".版本 2\n\n.子程序 Intact\n\n' MARKER-BBBB\n返回 ()\n"


def status_text_end(program):
    """How far right dark text reaches along the status bar (the window's last rows)."""
    image = program.capture()
    right = 0
    for y in range(image.height - 18, image.height - 3):
        for x in range(image.width):
            if sum(image.pixel(x, y)) < 300:
                right = max(right, x)
    return right


@session
def damaged_code_warns_in_status_bar(d):
    p = new_program(d).start()
    for code in (DAMAGED, INTACT):
        d.set_clipboard(code.encode("utf-8"))
        d.key("Home", "alt+0")
    p.settle()
    p.close()
    check(names(p) == [ROOT, (2, 2, "Damaged"), (2, 2, "Intact")], "library %r" % names(p))

    # A stray write inside the memo file, below the database: the file still opens.
    edt = p.file("Codelark.edt")
    data = open(edt, "rb").read()
    check(data.count(b"MARKER-AAAA") == 1, "the marker is not in the memo file once")
    with open(edt, "wb") as f:
        f.write(data.replace(b"MARKER-AAAA", b"MARKER-AAAB"))

    # The start finds the memo that no longer matches its checksum and says so (the library was
    # made in this session's first start, so there is no copy to offer); the node then warns when
    # it is shown.
    p.proc = p.launch()
    wait_until(lambda: p._main_window(), "the first window")
    p.window = None
    p.answer("Return", "damaged_code_start_message")
    p.find_main_window()
    select(d, 2)
    p.settle()
    intact_end = status_text_end(p)
    d.screenshot("damaged_code_intact_node")
    select(d, 1)
    p.settle()
    damaged_end = status_text_end(p)
    d.screenshot("damaged_code_warning")
    check(damaged_end > intact_end + 150,
          "no warning in the status bar: text ends at %d, %d for an intact node"
          % (damaged_end, intact_end))
    p.close()
    # Shown, not repaired or lost: the node keeps the bytes the file now holds.
    damaged = gb(crlf(DAMAGED)).replace(b"MARKER-AAAA", b"MARKER-AAAB")
    check(code_matches(p.tree()[1], damaged), "the damaged code changed: %r" % p.tree()[1])


SCREEN = (1280, 1024)


def layout_ini(left, top, width, height, splitter):
    keys = (("左边", left), ("顶边", top), ("宽度", width), ("高度", height),
            ("分隔条左边", splitter))
    return gb("[布局]\r\n" + "".join("%s=%s\r\n" % kv for kv in keys))


def check_usable(p, what):
    """The window is on the screen at a usable size, and takes keys: a new node by keyboard."""
    x, y, w, h = p.geometry()
    check(320 <= w <= SCREEN[0] and 200 <= h <= SCREEN[1], "%s: size %dx%d" % (what, w, h))
    check(x + w // 3 <= SCREEN[0] and x + w * 2 // 3 >= 0 and 0 <= y <= SCREEN[1] - h // 3,
          "%s: placed at %d,%d (%dx%d)" % (what, x, y, w, h))


@session
def hostile_settings_give_a_usable_window(d):
    # The last column: the tree view's width the close saves (None: not looked at). A tree view
    # with no width, or one that is no number, takes the form's 180 and is saved so.
    cases = [
        ("not numbers", ("abc", "abc", "abc", "abc", "abc"), "180"),
        ("zero", ("0", "0", "0", "0", "0"), "180"),
        ("NaN", ("nan", "NaN", "nan", "nan", "nan"), "180"),
        ("negative sizes", ("10", "10", "-640", "-480", "-5"), "180"),
        ("off the screen", ("-3000", "-3000", "800", "600", "200"), "200"),
        ("huge", ("99999999", "99999999", "99999999", "99999999", "99999999"), None),
        ("huge splitter", ("20", "20", "700", "500", "99999999"), None),
    ]
    p = new_program(d)
    made = []
    for number, (what, values, splitter) in enumerate(cases):
        with open(p.file("Codelark.ini"), "wb") as f:
            f.write(layout_ini(*values))
        p.start()
        check_usable(p, what)
        name = "N%d" % number
        d.key("Home", "3")
        d.type(name)
        d.key("Return")
        made.append((2, 2, name))
        p.settle()
        d.screenshot("hostile_settings_%d" % number)
        p.close()  # Alt+F4
        check(names(p) == [ROOT] + made, "%s: library %r" % (what, names(p)))
        saved = p.ini_value("布局", "分隔条左边")
        check(splitter is None or saved == splitter,
              "%s: the tree view's width saved as %r" % (what, saved))


@session
def huge_settings_file_starts_and_keeps_its_bytes(d):
    """A 50 MB settings file: the program starts, a selection change writes only its key."""
    p = new_program(d)
    junk = b"[junk]\r\n" + b"".join(b"key%d=some value nobody reads\r\n" % i
                                      for i in range(1_600_000))
    junk += b"long=" + b"x" * (2 << 20) + b"\r\n"
    tail = gb("[树型框]\r\n现行选中项=1\r\n")
    with open(p.file("Codelark.ini"), "wb") as f:
        f.write(junk + tail)
    check(os.path.getsize(p.file("Codelark.ini")) > 50 << 20, "the file is not 50 MB")
    os.link(p.file("Codelark.ini"), p.file("alias.ini"))
    started = time.monotonic()
    p.start()
    print("started in %.1f s (with the second of settling)" % (time.monotonic() - started))
    d.key("Home", "3")
    d.type("Node")
    d.key("Return")
    select(d, 0)
    select(d, 1)
    p.settle()
    d.screenshot("huge_settings_file")
    p.close()
    with open(p.file("Codelark.ini"), "rb") as f:
        now = f.read()
    check(now.startswith(junk), "the bytes before the program's keys changed")
    check(gb("现行选中项=1\r\n") in now[len(junk):], "the selection was not written")
    # Once the selection keeps its length it is written where it stands.
    with open(p.file("alias.ini"), "rb") as f:
        check(f.read(len(junk)) == junk, "the file was replaced")
