#!/usr/bin/env python3
"""End-to-end sessions of the real program: e2e.py SESSION CODELARK CODELARK_CLI ARTIFACT_DIR.

Every session starts its own display, drives the program with real keys and the real clipboard,
closes it and checks the library with `codelark-cli tree` and the files beside the program.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Display, Failure, Pinger, Program, ReadOnlyPlace, check, code_matches,  # noqa: E402
                     fill_disk, fnv1a, gb, is_panel_grey, small_tmpfs, wait_until)

SUBROUTINE = (".版本 2\n\n.子程序 取文本长度, 整数型, 公开\n.参数 文本, 文本型\n"
              ".局部变量 长度, 整数型\n\n长度 ＝ 取文本长度 (文本)\n"
              "' 注释\n返回 (长度)\n")
MODULE = (".版本 2\n\n.程序集 窗口程序集_启动窗口\n.程序集变量 计数, 整数型\n\n"
          ".子程序 __启动窗口_创建完毕\n\n计数 ＝ 0\n\n.子程序 _按钮1_被单击\n\n计数 ＝ 计数 ＋ 1\n")
DLL = (".版本 2\n\n.DLL命令 MessageBoxA, 整数型, \"user32\", \"MessageBoxA\"\n"
       "    .参数 窗口句柄, 整数型\n    .参数 内容, 文本型\n")
DATATYPE = ".版本 2\n\n.数据类型 坐标, 公开\n    .成员 横, 整数型\n    .成员 纵, 整数型\n"

ARGS = {}


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def names(program):
    return [(level, kind, name) for level, kind, name in program.names()]


def session(function):
    SESSIONS[function.__name__] = function
    return function


SESSIONS = {}


PROGRAMS = []


def new_program(display, directory=None):
    program = Program(display, ARGS["program"], ARGS["cli"], directory)
    PROGRAMS.append(program)
    return program


def select(display, index):
    """Selects the item at a display position: Home, then Down, all folders being open."""
    display.key("Home")
    for _ in range(index):
        display.key("Down")


def expect(program, expected, what):
    got = names(program)
    check(got == expected, "%s: %r" % (what, got))


@session
def tree_editing(d):
    # Each step ends with a close and a look at the library, then a fresh start.
    root = (1, 0, "易语言代码")
    p = new_program(d).start()
    d.key("Home", "1")
    d.type("F")
    d.key("Return")
    for kind, name in ((1, "G"), (3, "S1"), (3, "S2")):
        # The label edit of a node made inside a folder may take the selection: pick F again.
        select(d, 1)
        d.key(str(kind))
        d.type(name)
        d.key("Return")
    p.close()
    expect(p, [root, (2, 0, "F"), (3, 0, "G"), (3, 2, "S1"), (3, 2, "S2")], "created")
    # One move a run: select, move, close, and the library as the next start will show it.
    moves = [
        (4, "shift+Up", [(3, 2, "S2"), (3, 2, "S1")], "moved up"),
        (3, "shift+Right", [(4, 2, "S2"), (3, 2, "S1")], "moved right"),
        (3, "shift+Left", [(3, 2, "S1"), (3, 2, "S2")], "moved left"),
    ]
    for index, key, leaves, what in moves:
        p.start()
        select(d, index)
        d.key(key)
        p.close()
        expect(p, [root, (2, 0, "F"), (3, 0, "G")] + leaves, what)
    p.start()
    select(d, 3)
    d.key("shift+Down")
    select(d, 2)
    d.key("shift+Up")  # the first child stays where it is
    select(d, 4)
    d.key("F2")
    d.type("Renamed")
    d.key("Return")
    p.close()
    expect(p, [root, (2, 0, "F"), (3, 0, "G"), (3, 2, "S2"), (3, 2, "Renamed")],
           "moved down and renamed")
    # The other kinds under the root, one left at its default name; converts, one refused.
    p.start()
    for kind in (2, 5, 6, 7, 8):
        d.key("Home", str(kind))
        d.type("N%d" % kind)
        d.key("Return")
    d.key("Home", "4", "Escape")
    d.key("ctrl+7")  # the DLL command left at its default name becomes a constant
    select(d, 1)
    d.key("ctrl+3")  # a folder with children is refused
    p.settle()
    d.screenshot("tree_editing")
    p.close()
    expect(p, [root, (2, 0, "F"), (3, 0, "G"), (3, 2, "S2"), (3, 2, "Renamed"),
               (2, 1, "N2"), (2, 4, "N5"), (2, 5, "N6"), (2, 6, "N7"), (2, 7, "N8"),
               (2, 6, "新接口")], "all kinds")


@session
def delete_answers(d):
    p = new_program(d).start()
    d.key("Home", "1")
    d.type("F")
    d.key("Return")
    for name in ("A", "B"):
        d.key("3")
        d.type(name)
        d.key("Return")
    d.key("Home", "3")
    d.type("Leaf")
    d.key("Return")
    d.key("Home", "1")
    d.type("Empty")
    d.key("Return")
    # root, F, A, B, Leaf, Empty: a leaf and an empty folder go without a question.
    select(d, 5)
    d.key("Delete")
    select(d, 4)
    d.key("Delete")
    select(d, 1)
    d.key("Delete")
    p.answer("Escape", "dialog_delete_question")
    d.key("Home", "Delete")
    p.answer("Escape")
    p.close()
    check(names(p) == [(1, 0, "易语言代码"), (2, 0, "F"), (3, 2, "A"), (3, 2, "B")],
          "after the refused deletes: %r" % names(p))
    p.start()
    select(d, 1)
    d.key("Delete")
    p.answer("Return")
    d.key("Home", "3")
    d.type("Kept")
    d.key("Return")
    p.close()
    check(names(p) == [(1, 0, "易语言代码"), (2, 2, "Kept")],
          "after deleting the folder: %r" % names(p))
    # Fewer nodes than the start-up copy holds, by the user's own deletes: no question.
    p.start()
    check(p.others() == [], "a question at the start after the user's own deletes")
    d.key("Home", "Delete")
    p.answer("Return")
    p.close()
    check(names(p) == [(1, 0, "易语言代码")], "after emptying: %r" % names(p))


@session
def paste_new_nodes(d):
    p = new_program(d).start()
    d.key("Home")
    cases = [(SUBROUTINE, "alt+0"), (crlf(SUBROUTINE), "alt+0"), (MODULE, "alt+0"),
             (crlf(DLL), "alt+0"), (DATATYPE, "alt+0"), (crlf(SUBROUTINE), "alt+5")]
    for text, key in cases:
        d.set_clipboard(text.encode("utf-8"))
        d.key("Home", key)
        p.settle(0.5)
    # Without a declaration, and empty: nothing is created.
    d.set_clipboard("just words".encode("utf-8"))
    d.key("Home", "alt+0")
    p.settle()
    p.close()
    items = p.tree()
    got = [(i["level"], i["kind"], i["name"]) for i in items]
    # A declaration line without a comma gives the rest of the line, without its line end.
    expected = [(1, 0, "易语言代码"), (2, 2, "取文本长度"), (2, 2, "取文本长度"),
                (2, 1, "窗口程序集_启动窗口"), (2, 3, "MessageBoxA"), (2, 7, "坐标"),
                (2, 4, "取文本长度")]
    check(got == expected, "pasted nodes: %r" % got)
    # The code is the whole clipboard text, in GB18030 with CR LF line ends.
    for item, (text, _) in zip(items[1:], cases):
        check(code_matches(item, gb(crlf(text))), "code of %s: %r" % (item["name"], item["code"]))


@session
def batch_paste_and_clip_area(d):
    p = new_program(d).start()
    subs = "".join(".子程序 子程序%d, 整数型\n.参数 甲, 整数型\n\n返回 (%d)\n\n" % (i, i)
                   for i in range(1, 6))
    d.set_clipboard((".版本 2\n\n" + subs).encode("utf-8"))
    d.key("Home")
    # Tool-bar button 14 runs the batch paste of subroutines; find it by its position.
    x, y, w, h = p.geometry()
    d.click(x + 401 - 52, y + 85 - 90)
    p.settle(1.5)
    box = [w for w in d.visible_windows(p.proc.pid) if w != p.window]
    if box:  # a confirmation or result message
        p.answer("Return")
    p.settle()
    # Copy two nodes out through the clip area.
    select(d, 1)
    d.key("ctrl+t")
    select(d, 2)
    d.key("ctrl+t")
    p.settle()
    # The clip list's own keys: 1 selects every entry, 0 copies their code.
    x, y, w, h = p.geometry()
    d.click(x + 406 - 52, y + 114 - 90)
    p.click_at(0.7, 0.5)
    d.set_clipboard(b"before")
    d.key("1", "0")
    p.settle()
    copied = d.clipboard()
    d.screenshot("batch_paste_and_clip_area")
    p.close()
    got = names(p)
    check(got[0] == (1, 0, "易语言代码") and len(got) >= 6,
          "batch paste made %r" % got)
    check([n for _, _, n in got[1:6]] == ["子程序%d" % i for i in range(1, 6)],
          "batch paste names: %r" % got)
    check(all(k == 2 for _, k, _ in got[1:6]), "batch paste kinds: %r" % got)
    check("子程序1".encode() in copied and "子程序2".encode() in copied,
          "clip area copy gave %r" % copied[:200])


def pasted_subroutine(d):
    """A new program with one subroutine pasted from the clipboard."""
    p = new_program(d).start()
    d.set_clipboard(SUBROUTINE.encode("utf-8"))
    d.key("Home", "alt+0")
    return p


def subroutine_and_other(d):
    """A new program with a pasted subroutine and, after it, a subroutine named Other."""
    p = pasted_subroutine(d)
    d.key("Home", "3")
    d.type("Other")
    d.key("Return")
    return p


@session
def code_edit_and_page(d):
    p = subroutine_and_other(d)
    select(d, 1)
    p.settle()
    check(os.path.exists(p.file("$ide.Html")), "no page file while a node is shown")
    page = open(p.file("$ide.Html"), "rb").read()
    check("取文本长度".encode("gb18030") in page, "the page does not show the subroutine")
    # Edit the code: click into the text view, add a line at the end, select another node.
    p.click_at(0.7, 0.5)
    d.key("ctrl+End")
    d.type("X=1")
    p.settle()
    p.click_at(0.15, 0.2)
    select(d, 2)
    select(d, 1)
    p.settle()
    # The page tab, for a look at the rendered page.
    x, y, w, h = p.geometry()
    d.click(x + 340 - 52, y + 114 - 90)
    p.settle(3)
    d.screenshot("main_window_page")
    p.close()
    check(not os.path.exists(p.file("$ide.Html")), "the page file outlived the program")
    items = p.tree()
    check(code_matches(items[1], gb(crlf(SUBROUTINE) + "X=1")),
          "edited code not stored: %r" % items[1]["code"])


def remark_of(item):
    return item["remark"]["bytes"], item["remark"]["fnv1a64"]


def remark(text):
    data = gb(crlf(text))
    return len(data), fnv1a(data)


INPUT_TITLE = "输入："
MESSAGE_TITLE = "信息："


@session
def remark_edit(d):
    p = subroutine_and_other(d)
    # By the key: a two-line remark, its second line pasted in Chinese, confirmed by Ctrl+Enter.
    p.take_keys()
    select(d, 1)
    box = p.open_window(INPUT_TITLE, lambda: d.key("ctrl+b"))
    d.type("line one")
    d.key("Return")
    d.set_clipboard("第二行备注".encode("utf-8"))
    p.window_named(INPUT_TITLE)
    d.key("ctrl+v")
    p.settle(0.5)
    d.screenshot("dialog_remark_input")
    d.key("ctrl+Return")
    p.gone(box)
    # The next keys go to the tree: on a loaded machine the focus comes back a moment later.
    p.take_keys()
    # By the menu "&B.备注..." on a right-clicked row, confirmed by the button's key.
    select(d, 2)
    box = p.open_window(INPUT_TITLE, lambda: p.menu(["b"]))
    d.type("menu remark")
    d.key("alt+1")
    p.gone(box)
    # The top node has no remark: no window opens.
    d.key("Home", "ctrl+b")
    p.settle(1.5)
    check(not p.others(), "a window opened for the top node: %r" % p.others())
    p.close()
    items = p.tree()
    check(remark_of(items[1]) == remark("line one\n第二行备注"), "remark 1: %r" % items[1])
    check(remark_of(items[2]) == remark("menu remark"), "remark 2: %r" % items[2])
    check(code_matches(items[1], gb(crlf(SUBROUTINE))), "the code changed: %r" % items[1])

    # After a restart the window shows the stored remark; cancel and a declined close keep it.
    p.start()
    p.take_keys()
    select(d, 1)
    box = p.open_window(INPUT_TITLE, lambda: d.key("ctrl+b"))
    d.set_clipboard(b"before")
    p.window_named(INPUT_TITLE)
    d.key("ctrl+a", "ctrl+c")
    shown = wait_until(lambda: d.clipboard() if d.clipboard() != b"before" else None,
                       "the remark on the clipboard")
    check(shown == "line one\n第二行备注".encode("utf-8"), "the window showed %r" % shown)
    d.type("junk")
    d.key("alt+2")
    p.gone(box)
    box = p.open_window(INPUT_TITLE, lambda: d.key("ctrl+b"))
    d.type("more junk")
    d.key("alt+F4")
    question = p.window_named(MESSAGE_TITLE)
    d.screenshot("dialog_discard_question")
    d.key("Escape")  # No: the window stays open with the edit
    p.gone(question, "the question to close")
    check(box in d.visible_windows(p.proc.pid), "the text window closed on No")
    p.window_named(INPUT_TITLE)
    d.key("alt+F4")
    p.window_named(MESSAGE_TITLE)
    d.key("Return")  # Yes: the changes are given up
    p.gone(box)
    # Emptied and confirmed: the remark becomes empty.
    p.take_keys()
    select(d, 2)
    box = p.open_window(INPUT_TITLE, lambda: d.key("ctrl+b"))
    d.key("ctrl+a", "Delete", "ctrl+Return")
    p.gone(box)
    p.close()
    items = p.tree()
    check(remark_of(items[1]) == remark("line one\n第二行备注"), "remark 1 after: %r" % items[1])
    check(remark_of(items[2]) == (0, fnv1a(b"")), "remark 2 not emptied: %r" % items[2])


# The submenu "&Q.扩展" / "&S.数据库": the second Q of the menu, then S, then the item's letter.
DATABASE_MENU = ["q", "q", "s"]


def library_of(directory, cli):
    """The library kept in a directory, as codelark-cli sees it (names, kinds, code, remarks)."""
    r = subprocess.run([cli, "tree", directory, "--json"], capture_output=True, timeout=60)
    check(r.returncode == 0, "codelark-cli tree failed: " + r.stderr.decode(errors="replace"))
    items = json.loads(r.stdout.decode("utf-8"))["items"]
    return [(i["level"], i["kind"], i["name"], i["code"]["fnv1a64"], i["remark"]["fnv1a64"])
            for i in items]


def library_of_copies(p):
    """The library that the start-up copies hold, read through a directory of its own."""
    directory = tempfile.mkdtemp(prefix="codelark-e2e-copy-")
    for live, copy in (("Codelark.edb", "Codelark.edb.bak"), ("Codelark.edt", "Codelark.edt.bak")):
        with open(p.file(copy), "rb") as f, open(os.path.join(directory, live), "wb") as g:
            g.write(f.read())
    return library_of(directory, ARGS["cli"])


def read(path):
    with open(path, "rb") as f:
        return f.read()


def answer_box(p, key, shot=None):
    box = p.window_named(MESSAGE_TITLE)
    if shot:
        p.display.screenshot(shot)
    p.display.key(key)
    p.gone(box, "the message box to close")


@session
def restore_backup(d):
    p = pasted_subroutine(d)
    for name in ("Keep1", "Keep2"):
        d.key("Home", "3")
        d.type(name)
        d.key("Return")
    p.close()
    check(not os.path.exists(p.file("Codelark.edb.bak")), "a copy was made at the first start")
    at_close = library_of(p.dir, ARGS["cli"])
    files = {name: read(p.file(name)) for name in ("Codelark.edb", "Codelark.edt")}

    # The start takes the copies: the files as the last run left them.
    p.start()
    check(read(p.file("Codelark.edb.bak")) == files["Codelark.edb"], "the .edb copy differs")
    check(read(p.file("Codelark.edt.bak")) == files["Codelark.edt"], "the .edt copy differs")
    # Change the library: a new node, a deleted leaf, an edited remark.
    d.key("Home", "3")
    d.type("Added")
    d.key("Return")
    select(d, 2)
    d.key("Delete")
    select(d, 1)
    d.key("ctrl+b")
    box = p.window_named(INPUT_TITLE)
    d.type("changed")
    d.key("ctrl+Return")
    p.gone(box)
    # The two explanations, then the restore itself, refused once and then done.
    p.menu(DATABASE_MENU + ["g"])
    answer_box(p, "Return", "dialog_about_restore")
    p.menu(DATABASE_MENU + ["s"])
    answer_box(p, "Return", "dialog_manual_backup")
    p.menu(DATABASE_MENU + ["z"])
    answer_box(p, "Escape", "dialog_restore_question")
    check(library_of(p.dir, ARGS["cli"]) != at_close, "the refused restore restored")
    p.menu(DATABASE_MENU + ["z"])
    answer_box(p, "Return")
    answer_box(p, "Return", "dialog_restore_done")
    # The program goes on with the restored library, which equals the copy.
    check(p.proc.poll() is None, "the program ended at the restore")
    restored = library_of(p.dir, ARGS["cli"])
    check(restored == at_close, "restored %r, the copy held %r" % (restored, at_close))
    check(library_of_copies(p) == at_close, "the copies changed: %r" % library_of_copies(p))
    d.key("Home", "3")
    d.type("AfterRestore")
    d.key("Return")
    p.settle()
    # Without the copies the restore fails with its warning, and the library stays as it was.
    before_failure = library_of(p.dir, ARGS["cli"])
    check(before_failure[-1][2] == "AfterRestore", "no node after the restore: %r" % before_failure)
    os.remove(p.file("Codelark.edb.bak"))
    os.remove(p.file("Codelark.edt.bak"))
    p.menu(DATABASE_MENU + ["z"])
    answer_box(p, "Return")
    answer_box(p, "Return", "dialog_restore_failed")
    p.close()
    check(library_of(p.dir, ARGS["cli"]) == before_failure,
          "after the failed restore: %r" % library_of(p.dir, ARGS["cli"]))


def window_size(p, window):
    out = p.display.run("xwininfo", "-id", str(window)).decode()
    values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return int(values["Width"]), int(values["Height"])


def file_dialog(p, title, path, shot):
    """Names a file in a file dialog by typing its path, as a user can."""
    window = p.window_named(title)
    p.settle(0.5)
    p.display.screenshot(shot)
    p.display.key("ctrl+a")
    p.display.type(path)
    p.settle(0.3)
    p.display.key("Return")
    p.gone(window, "the file dialog to close")


@session
def dialogs_gallery(d):
    """Every window the program opens, each used once and saved as a picture."""
    p = pasted_subroutine(d)
    p.settle()
    d.key("Home", "F1")
    answer_box(p, "Return", "dialog_about")

    # The find window, its hint, and a search that finds nothing.
    d.key("ctrl+f")
    find = p.window_named("查找")
    p.settle(0.5)
    d.screenshot("dialog_find")
    p.click_in(find, 320, 125)  # the link "关于查找位置"
    answer_box(p, "Return", "dialog_find_hint")
    p.window_named("查找")
    p.click_in(find, 168, 70)  # the search text box
    d.type("nothing-here")
    d.key("alt+k")
    answer_box(p, "Return", "dialog_find_not_found")
    p.window_named("查找")
    d.key("alt+F4")
    p.gone(find, "the find window to close")
    check("查找内容=nothing-here" in p.ini().decode("gb18030"), "find text not saved")

    # The text input window with its file dialogs: save, read back, pick names.
    files = tempfile.mkdtemp(prefix="codelark-e2e-files-")
    saved = os.path.join(files, "saved.txt")
    source = os.path.join(files, "source.txt")
    with open(source, "wb") as f:
        f.write(gb("读入的备注\r\n第二行") + b"\x00after the zero byte")
    select(d, 1)
    d.key("ctrl+b")
    box = p.window_named(INPUT_TITLE)
    d.type("saved text")
    d.key("ctrl+s")
    file_dialog(p, "另存编辑框中的文本数据到文件：", saved, "dialog_save_file")
    answer_box(p, "Return", "dialog_write_result")
    check(read(saved) == b"saved text", "saved file: %r" % read(saved))
    p.window_named(INPUT_TITLE)
    d.key("ctrl+o")
    file_dialog(p, "读入文本：", source, "dialog_open_file")
    width, height = window_size(p, box)
    p.window_named(INPUT_TITLE)
    p.click_in(box, 40, height - 17, 3)  # the open button's other action
    file_dialog(p, "请选择文件名（允许多个连选）：", source, "dialog_pick_file_names")
    p.window_named(INPUT_TITLE)
    d.key("alt+1")  # the focus is on the open button now: its confirm button's key
    p.gone(box)
    p.close()
    items = p.tree()
    # The file's text up to its zero byte, then the picked name on a line of its own.
    check(remark_of(items[1]) == remark("读入的备注\n第二行\n" + source),
          "remark read: %r" % items[1])


FREEZE_LIMIT = 2.0


def big_text(size):
    """A subroutine of `size` UTF-8 bytes, as a user might copy a huge generated source."""
    head = ".版本 2\n\n.子程序 大文本, 整数型\n.局部变量 计数, 整数型\n\n"
    parts, total, i = [head], len(head.encode()), 0
    while total < size:
        line = "计数 ＝ 计数 ＋ %d  ' 第%d行的注释 abcdefghij\n" % (i, i)
        parts.append(line)
        total += len(line.encode())
        i += 1
    return "".join(parts)


def many_subroutines(size):
    """Subroutines of about 500 bytes each, `size` UTF-8 bytes in all, for a batch paste."""
    parts, total, i = [".版本 2\n\n"], 0, 0
    body = "".join("计数 ＝ 计数 ＋ %d  ' 注释\n" % k for k in range(12))
    while total < size:
        sub = ".子程序 子程序%d, 整数型\n.局部变量 计数, 整数型\n\n%s返回 (计数)\n\n" % (i, body)
        parts.append(sub)
        total += len(sub.encode())
        i += 1
    return "".join(parts)


def longest_freeze(p, act, done, limit=600):
    """Pings the main window without pause while `act` runs and until `done` holds with the
    window answering again; returns the longest time the window left unanswered (seconds)."""
    pinger = Pinger(p.display.name)
    state = {"stop": False, "last": time.monotonic(), "worst": 0.0, "lost": False}

    def probe():
        while not state["stop"]:
            answered = pinger.ping(p.window, limit)
            now = time.monotonic()
            if answered is None:
                state["lost"] = True
                return
            state["worst"] = max(state["worst"], now - state["last"])
            state["last"] = now
            time.sleep(0.02)

    thread = threading.Thread(target=probe, daemon=True)
    thread.start()
    try:
        time.sleep(0.5)
        act()
        wait_until(lambda: done() and time.monotonic() - state["last"] < 0.2, "the work to end",
                   timeout=limit)
        time.sleep(1.0)
    finally:
        state["stop"] = True
        thread.join(limit)
        pinger.close()
    check(not state["lost"], "the window did not answer for %d s" % limit)
    return state["worst"]


@session
def paste_50mb_responsive(d):
    text = big_text(50 * 1024 * 1024)
    stored = gb(crlf(text))
    p = new_program(d).start()
    page = p.file("$ide.Html")

    def page_size():
        return os.path.getsize(page) if os.path.exists(page) else 0

    figures = []
    # Pasted as a new node (Alt+0), then into the text view of another node (Ctrl+V).
    d.set_clipboard(text.encode("utf-8"))
    before = page_size()
    figures.append(("Alt+0 paste as a new node", longest_freeze(
        p, lambda: d.key("Home", "alt+0"), lambda: page_size() > before + len(stored))))
    d.key("Home", "3")
    d.type("Small")
    d.key("Return")
    wait_until(lambda: 0 < page_size() < 100000, "the small node's page")
    figures.append(("Ctrl+V paste into the text view", longest_freeze(
        p, lambda: d.key("ctrl+v"), lambda: page_size() > len(stored))))
    # Batch paste (tool-bar button 14) of as many subroutines under the root.
    batch = many_subroutines(50 * 1024 * 1024)
    d.set_clipboard(batch.encode("utf-8"))
    d.key("Home")
    edt = p.file("Codelark.edt")
    edt_before = os.path.getsize(edt)
    x, y, w, h = p.geometry()

    def batch_stored():
        journals = [n for n in os.listdir(p.dir) if n.endswith("-journal")]
        return not journals and os.path.getsize(edt) > edt_before + len(batch) // 2

    figures.append(("batch paste of %d subroutines" % batch.count(".子程序 "), longest_freeze(
        p, lambda: d.click(x + 401 - 52, y + 85 - 90), batch_stored)))
    for what, seconds in figures:
        print("longest unanswered time of the window, %s of %d bytes: %.2f s (limit %.1f s)"
              % (what, len(text.encode()), seconds, FREEZE_LIMIT))
    d.key("Home")
    p.close()
    items = p.tree()
    check([i["code"]["bytes"] for i in items[1:3]] == [len(stored), len(stored)],
          "stored sizes %r, pasted %d" % ([i["code"]["bytes"] for i in items[1:3]], len(stored)))
    check(len(items) == 3 + batch.count(".子程序 ") and items[-1]["level"] == 2,
          "batch paste kept %d nodes" % (len(items) - 3))
    slow = [(w, round(s, 2)) for w, s in figures if s > FREEZE_LIMIT]
    check(not slow, "the window froze longer than %.1f s: %r" % (FREEZE_LIMIT, slow))


@session
def search_catastrophic_responsive(d):
    """Regexes that backtrack to the engine's work cap on every one of many codes: the search
    takes seconds, and the window keeps answering all along. (a+)+$ runs away at the first
    starting position; (a|aa)+$ stays under the cap at each of the many positions of the short
    runs, so only a budget for the whole call stops it."""
    p = new_program(d).start()
    count = 60
    code = ("a" * 27 + "!") * 45 + "a" * 3000 + "!"
    subs = "".join(".子程序 慢%d\n%s\n\n" % (i, code) for i in range(count))
    d.set_clipboard((".版本 2\n\n" + subs).encode("utf-8"))
    d.key("Home")
    x, y, w, h = p.geometry()
    d.click(x + 401 - 52, y + 85 - 90)  # tool-bar button 14: batch paste of subroutines
    p.settle(1.5)
    p.close()
    check(len(p.tree()) == 1 + count, "batch paste made %d nodes" % (len(p.tree()) - 1))
    for pattern in ("(a+)+$", "(a|aa)+$"):
        with open(p.file("Codelark.ini"), "wb") as f:
            f.write(("[查找]\r\n查找对象=1\r\n查找模式=2\r\n查找内容=%s\r\n" % pattern)
                    .encode("gb18030"))
        p.start()
        d.key("Home")
        started = time.monotonic()

        def answered():
            return any(w != p.window for w in d.visible_windows(p.proc.pid))

        freeze = longest_freeze(p, lambda: d.key("F3"), answered)
        took = time.monotonic() - started
        p.answer("Return")
        p.close()
        print("search %s of %d codes that each reach the work cap: %.1f s, longest unanswered "
              "time of the window %.2f s (limit %.1f s)"
              % (pattern, count, took, freeze, FREEZE_LIMIT))
        check(freeze <= FREEZE_LIMIT, "%s: the window froze for %.2f s during the search"
              % (pattern, freeze))
    SLOW_LIBRARY[0] = p.dir


SLOW_LIBRARY = [None]


def run_find(d, options, selected_before, expected):
    p = new_program(d, FIND_DIR[0])
    with open(p.file("Codelark.ini"), "wb") as f:
        f.write(("[树型框]\r\n现行选中项=%d\r\n[查找]\r\n" % selected_before).encode("gb18030"))
        for key, value in options.items():
            f.write(("%s=%s\r\n" % (key, value)).encode("gb18030"))
    p.start()
    d.key("F3")
    p.settle()
    if expected == 0:
        p.answer("Return")
    p.close()
    ini = p.ini().decode("gb18030")
    check("现行选中项=%d" % expected in ini, "find %r selected: %s" % (options, ini))


FIND_DIR = [None]


@session
def find_modes(d):
    p = pasted_subroutine(d)
    for name in ("alpha", "Beta", "gamma.x"):
        d.key("Home", "3")
        d.type(name)
        d.key("Return")
    p.close()
    FIND_DIR[0] = p.dir
    # root, 取文本长度, alpha, Beta, gamma.x
    run_find(d, {"查找对象": 0, "查找模式": 0, "查找内容": "beta"}, 0, 3)
    run_find(d, {"查找对象": 0, "查找模式": 1, "查找内容": "g*.x", "精确匹配": "真"}, 0, 4)
    run_find(d, {"查找对象": 1, "查找模式": 2, "查找内容": "返回 \\(长度\\)"}, 0, 1)
    run_find(d, {"查找对象": 0, "查找模式": 0, "查找内容": "nothing"}, 0, 0)


TOOL_BAR_MENU = ["z", "Left", "z", "Left", "z", "g"]  # the third Z: "&Z.组件显示", then G
STATUS_BAR_MENU = ["z", "Left", "z", "Left", "z", "z"]
KEEP_ON_TOP_MENU = ["d", "d", "Return"]  # the second D of the menu


def bars(p):
    """Whether the tool bar and the status bar show: plain panel grey along the top and the
    bottom edge of the tree's column, where the tree itself is white."""
    image = p.capture()
    top = image.share(0, 2, 180, 28, is_panel_grey) > 0.6
    bottom = image.share(0, image.height - 18, 180, image.height - 4, is_panel_grey) > 0.6
    return top, bottom


def kept_on_top(p):
    return "_NET_WM_STATE_ABOVE" in p.display.window_state(p.window)


def wait_layout(p, tool_bar, status_bar, on_top, what):
    def matches():
        p.find_main_window()
        return bars(p) == (tool_bar, status_bar) and kept_on_top(p) == on_top
    try:
        wait_until(matches, what, timeout=20)
    except Failure:
        raise Failure("%s: bars %r, on top %r" % (what, bars(p), kept_on_top(p)))


def client_geometry(p):
    out = p.display.run("xwininfo", "-id", p.window).decode()
    values = {}
    for line in out.splitlines():
        if ":" in line:
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def layout_keys(p):
    ini = p.ini().decode("gb18030")
    return dict(line.split("=", 1) for line in ini.split("\r\n") if "=" in line)


@session
def layout_comes_back(d):
    p = new_program(d).start()
    wait_layout(p, True, True, False, "the first layout")
    # The popup menu with its view switches, for the record.
    menu = p.menu(["z", "Left", "z", "Left", "z"])
    p.settle(0.5)
    d.screenshot("menu_view_switches")
    d.key("Escape", "Escape")
    p.gone(menu, "the menu to close")
    # Every view switch through the menu, each seen at once.
    p.menu(TOOL_BAR_MENU)
    wait_layout(p, False, True, False, "tool bar hidden")
    p.menu(STATUS_BAR_MENU)
    wait_layout(p, False, False, False, "status bar hidden")
    p.menu(KEEP_ON_TOP_MENU)
    wait_layout(p, False, False, True, "kept on top")
    # Moved and resized as a user drags it.
    d.run("xdotool", "windowsize", p.window, "900", "600")
    d.run("xdotool", "windowmove", p.window, "200", "150")
    wait_until(lambda: client_geometry(p)[2:] == (900, 600), "the new window size")
    placed = wait_until(lambda: (lambda g: g if g[0] >= 150 else None)(client_geometry(p)),
                        "the new window place")
    p.close()
    keys = layout_keys(p)
    for key, value in (("工具栏", "假"), ("状态栏", "假"), ("保持前端", "真"), ("位置", "0")):
        check(keys.get(key) == value, "%s=%r saved: %r" % (key, keys.get(key), keys))
    check(900 <= int(keys["宽度"]) <= 940 and 600 <= int(keys["高度"]) <= 660,
          "size saved: %r" % keys)

    p.start()
    wait_layout(p, False, False, True, "the layout after the restart")
    again = client_geometry(p)
    d.screenshot("layout_restored")
    check(again[2:] == (900, 600), "window size not restored: %r" % (again,))
    check(abs(again[0] - placed[0]) <= 2 and abs(again[1] - placed[1]) <= 2,
          "window place not restored: %r, was %r" % (again, placed))
    # And back through the menu again.
    p.menu(TOOL_BAR_MENU)
    p.menu(STATUS_BAR_MENU)
    p.menu(KEEP_ON_TOP_MENU)
    wait_layout(p, True, True, False, "all switched back")
    p.close()
    keys = layout_keys(p)
    for key, value in (("工具栏", "真"), ("状态栏", "真"), ("保持前端", "假")):
        check(keys.get(key) == value, "%s=%r saved: %r" % (key, keys.get(key), keys))
    p.start()
    wait_layout(p, True, True, False, "the form's layout after the second restart")
    check(client_geometry(p)[2:] == (900, 600), "size lost: %r" % (client_geometry(p),))
    p.close()


def start_through_message(p, shot=None):
    """Starts a program that is expected to greet with a message box before its window."""
    p.proc = p.launch()
    first = wait_until(lambda: p._main_window(), "the first window")
    time.sleep(1.5)
    windows = p.display.visible_windows(p.proc.pid)
    title = p.display.run("xdotool", "getwindowname", windows[-1], check_rc=False)
    check("信息".encode() in title, "no message at start, only %r" % title)
    p.display.run("xdotool", "windowactivate", "--sync", windows[-1], check_rc=False)
    time.sleep(0.3)
    if shot:
        p.display.screenshot(shot)
    p.display.key("Return")
    p.window = None
    p.window = wait_until(
        lambda: ([w for w in p.display.visible_windows(p.proc.pid)
                  if "Codelark".encode() in p.display.run("xdotool", "getwindowname", w,
                                                        check_rc=False)] or [None])[0],
        "the main window after the message")
    p.display.run("xdotool", "windowactivate", "--sync", p.window, check_rc=False)
    time.sleep(1.0)
    p.click_at(0.2, 0.058)  # the root item: the tree takes the keys again after the message
    return p


def make_library(d, names_):
    p = new_program(d).start()
    for name in names_:
        d.key("Home", "3")
        d.type(name)
        d.key("Return")
    p.close()
    return p


def moved_aside(p, name):
    return sorted(f for f in os.listdir(p.dir) if f.startswith(name + ".unreadable-"))


@session
def fault_damaged_store(d):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "e2e.py"), "rb") as f:
        other = f.read()
    for damage in ("truncated", "zeroed", "swapped"):
        p = make_library(d, ["One", "Two"])
        edb = p.file("Codelark.edb")
        original = open(edb, "rb").read()
        if damage == "truncated":
            data = original[: len(original) // 3]
        elif damage == "zeroed":
            data = bytes(len(original))
        else:
            data = other
        with open(edb, "wb") as f:
            f.write(data)
        start_through_message(p, "dialog_damaged_store_" + damage)
        d.key("Home", "3")
        d.type("Fresh")
        d.key("Return")
        p.close()
        aside = moved_aside(p, "Codelark.edb")
        check(len(aside) == 1, "%s: moved aside %r in %r" % (damage, aside, os.listdir(p.dir)))
        check(open(p.file(aside[0]), "rb").read() == data, damage + ": the damaged file changed")
        check(names(p) == [(1, 0, "易语言代码"), (2, 2, "Fresh")],
              "%s: new library %r" % (damage, names(p)))


@session
def fault_missing_edt(d):
    p = make_library(d, ["One"])
    edb_bytes = open(p.file("Codelark.edb"), "rb").read()
    os.remove(p.file("Codelark.edt"))
    p.proc = p.launch()
    wait_until(lambda: p._main_window(), "a window")
    time.sleep(1.5)
    for w in d.visible_windows(p.proc.pid):
        if "信息".encode() in d.run("xdotool", "getwindowname", w, check_rc=False):
            d.run("xdotool", "windowactivate", "--sync", w, check_rc=False)
            d.key("Return")
    p.window = wait_until(
        lambda: ([w for w in d.visible_windows(p.proc.pid)
                  if "Codelark".encode() in d.run("xdotool", "getwindowname", w,
                                                  check_rc=False)] or [None])[0],
        "the main window")
    p.close()
    # The library either opened with its node or was kept aside untouched.
    aside = moved_aside(p, "Codelark.edb")
    if aside:
        check(open(p.file(aside[0]), "rb").read() == edb_bytes, "the kept .edb changed")
    else:
        check(names(p) == [(1, 0, "易语言代码"), (2, 2, "One")], "library %r" % names(p))


@session
def fault_garbage_settings(d):
    p = new_program(d)
    with open(p.file("Codelark.ini"), "wb") as f:
        f.write(bytes((i * 37 + 11) % 256 for i in range(4096)) + b"\x00[\xff]\r\n=\x00")
    p.start()
    d.key("Home", "3")
    d.type("Works")
    d.key("Return")
    p.close()
    check(names(p) == [(1, 0, "易语言代码"), (2, 2, "Works")], "library %r" % names(p))


@session
def fault_page_file(d):
    p = new_program(d)
    os.mkdir(p.file("$ide.Html"))  # a directory where the page should be written
    p.start()
    d.set_clipboard(SUBROUTINE.encode("utf-8"))
    d.key("Home", "alt+0")
    d.key("Home", "3")
    d.type("Other")
    d.key("Return")
    select(d, 1)
    p.settle()
    p.close()
    got = names(p)
    check(got == [(1, 0, "易语言代码"), (2, 2, "取文本长度"), (2, 2, "Other")], "library %r" % got)


@session
def fault_two_instances(d):
    p = make_library(d, ["One"])
    p.start()
    second = p.launch()
    try:
        rc = second.wait(timeout=60)
    except Exception:
        second.kill()
        raise Failure("the second instance did not end")
    check(rc == 0, "the second instance ended with %s" % rc)
    check(p.proc.poll() is None, "the first instance ended")
    d.key("Home", "3")
    d.type("Two")
    d.key("Return")
    p.close()
    check(names(p) == [(1, 0, "易语言代码"), (2, 2, "One"), (2, 2, "Two")], "library %r" % names(p))


@session
def fault_read_only_directory(d):
    p = make_library(d, ["One"])
    before = sorted(os.listdir(p.dir))
    with ReadOnlyPlace(p.dir) as program_dir:
        if program_dir is None:
            print("skipped: no read-only bind mount here")
            return
        q = new_program(d, program_dir).start()
        d.key("Home", "3")
        d.type("Elsewhere")
        d.key("Return")
        q.close()
    check(sorted(os.listdir(p.dir)) == before, "the read-only directory changed")
    check(names(p) == [(1, 0, "易语言代码"), (2, 2, "One")], "library %r" % names(p))


@session
def fault_full_disk(d):
    with small_tmpfs("codelark-full-", "size=160m") as mount:
        if mount is None:
            return
        p = new_program(d, mount)
        p.start()
        d.key("Home", "3")
        d.type("Before")
        d.key("Return")
        p.settle()
        # Fill the disk, then paste a text larger than what is left.
        fill_disk(os.path.join(mount, "filler"), piece=65536)
        d.set_clipboard((SUBROUTINE + "' " + "x" * 400000 + "\n").encode("utf-8"))
        d.key("Home", "alt+0")
        p.answer("Return")  # the paste is reported as not saved
        check(p.proc.poll() is None, "the program ended on a full disk: " + p.log())
        os.remove(os.path.join(mount, "filler"))
        p.close()
        got = names(p)
        check(got[:2] == [(1, 0, "易语言代码"), (2, 2, "Before")], "library %r" % got)


@session
def fault_sigkill_rounds(d):
    import random
    rng = random.Random(int(os.environ.get("CODELARK_E2E_SEED", "9")))
    p = new_program(d)
    done = []
    for round_ in range(6):
        p.start()
        name = "R%d" % round_
        d.key("Home", "3")
        d.type(name)
        d.key("Return")
        p.settle(1.0)
        done.append(name)
        # A second command, killed at a random moment of it.
        d.key("Home", "3")
        time.sleep(rng.uniform(0.0, 0.4))
        p.kill()
        got = [n for _, _, n in p.names()]
        check(got[1:len(done) + 1] == done, "round %d: %r" % (round_, got))
        check(len(got) - 1 - len(done) in (0, 1), "round %d: extra nodes %r" % (round_, got))
        if len(got) - 1 > len(done):
            done.append(got[-1])


import sessions_store_faults  # noqa: E402

sessions_store_faults.register(session, new_program, lambda: ARGS["program"], select, SUBROUTINE)

import sessions_stop  # noqa: E402

sessions_stop.register(sys.modules[__name__])


def main():
    # Sessions kept in modules of their own register themselves when imported.
    import sessions_pages  # noqa: F401
    import sessions_everyday  # noqa: F401
    import sessions_folder  # noqa: F401
    import sessions_undo  # noqa: F401
    import sessions_quick_find  # noqa: F401
    import sessions_editor  # noqa: F401
    import sessions_editor_remarks  # noqa: F401
    import sessions_read_only  # noqa: F401
    import sessions_hostile_files  # noqa: F401
    import sessions_store_lock  # noqa: F401
    import sessions_startup_copy  # noqa: F401
    import sessions_seams  # noqa: F401
    import sessions_single_instance  # noqa: F401
    name, ARGS["program"], ARGS["cli"], artifacts = sys.argv[1:5]
    if name not in SESSIONS:
        print("unknown session " + name)
        return 2
    # Every temporary folder of the session (program folders, homes, libraries of hundreds of
    # megabytes) is made inside one, which goes when the session ends, passed or failed: what a
    # failure leaves to look at is in the artifacts.
    tempfile.tempdir = tempfile.mkdtemp(prefix="codelark-e2e-session-")
    display = Display(artifacts)
    try:
        SESSIONS[name](display)
    except Failure as failure:
        display.screenshot(name + "-failure")
        print("FAILED: %s" % failure)
        return 1
    finally:
        for program in PROGRAMS:
            program.kill()
        display.close()
        shutil.rmtree(tempfile.tempdir, ignore_errors=True)
    print("passed: " + name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
