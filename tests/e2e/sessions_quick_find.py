"""Quick find: Ctrl+P anywhere in the main window, type, move with the arrow keys, Enter selects
the node in the tree, Esc leaves the selection alone. Registered into e2e.py's sessions."""

import os

import __main__ as e2e

from harness import check, wait_until


def selected_item(p):
    """The selected ItemIndex as the program last stored it."""
    ini = p.ini().decode("gb18030")
    section = ini.split("[树型框]", 1)[1] if "[树型框]" in ini else ""
    for line in section.split("\r\n"):
        if line.startswith("现行选中项="):
            return int(line.split("=", 1)[1])
    return None


def quick_find_library(d):
    """root, 取文本长度 (pasted), MessageBoxA (pasted DLL command), alpha, Beta. Each step waits
    for the one before: a paste reads the clipboard only when its key is handled."""
    p = e2e.pasted_subroutine(d)
    made = [(1, 0, "易语言代码"), (2, 2, "取文本长度")]
    expect_library(p, made, "the pasted subroutine")
    d.set_clipboard(e2e.DLL.encode("utf-8"))
    d.key("Home", "alt+0")
    made.append((2, 3, "MessageBoxA"))
    expect_library(p, made, "the pasted DLL command")
    for name in ("alpha", "Beta"):
        d.key("Home", "3")
        p.settle()
        d.type(name)
        d.key("Return")
        made.append((2, 2, name))
        expect_library(p, made, "the new subroutine " + name)
    p.settle()
    return p


def expect_library(p, expected, what):
    """Waits for the library to hold `expected`: on a busy machine the keys that make it may
    still be on their way, and the store may be in the middle of a write."""
    seen = {}

    def holds():
        try:
            seen["names"] = e2e.names(p)
        except Exception as error:  # the store is being written: look again
            seen["names"] = error
        return seen["names"] == expected

    try:
        wait_until(holds, what)
    except Exception:
        check(False, "%s: %r" % (what, seen.get("names")))


def expect_selected(p, item, what):
    wait_until(lambda: selected_item(p) == item, "%s: item %d selected (now %r)"
               % (what, item, selected_item(p)))


@e2e.session
def quick_find_keys(d):
    p = quick_find_library(d)
    # A fresh start: the index is built in the background beside the library.
    p.close()
    p = e2e.new_program(d, p.dir).start()
    wait_until(lambda: os.path.exists(p.file("Codelark.edx")), "the index file")

    # One letter: names starting with it, names holding it, then names whose pinyin holds it.
    e2e.select(d, 1)
    d.key("ctrl+p")
    d.type("a")
    p.settle()
    d.screenshot("quick_find_one_letter")
    d.key("Down", "Return")
    expect_selected(p, 2, "a, Down, Enter")  # alpha, MessageBoxA, Beta, 取文本长度

    # Pinyin initials of 取文本长度 (长 has two readings: only the part before it).
    d.key("ctrl+p")
    d.type("qwb")
    p.settle()
    d.screenshot("quick_find_pinyin")
    d.key("Return")
    expect_selected(p, 1, "qwb, Enter")

    # A word of the DLL command's code: the row shows the line with the hit marked.
    d.key("ctrl+p")
    d.set_clipboard("窗口句柄".encode("utf-8"))
    d.key("ctrl+v")
    p.settle()
    d.screenshot("quick_find_code_hit")
    d.key("Return")
    expect_selected(p, 2, "窗口句柄, Enter")

    # Esc closes the box and leaves the selection as it was.
    e2e.select(d, 4)
    expect_selected(p, 4, "Beta selected")
    d.key("ctrl+p")
    d.type("alpha")
    p.settle()
    d.key("Down", "Escape")
    p.settle()
    d.screenshot("quick_find_after_escape")
    check(selected_item(p) == 4, "Esc changed the selection to %r" % selected_item(p))

    # Ctrl+P from the text view as well.
    p.click_at(0.7, 0.5)
    d.key("ctrl+p")
    d.type("alp")
    d.key("Return")
    expect_selected(p, 3, "Ctrl+P in the text view, alp, Enter")

    # The code view still holds what it showed: Enter went through the normal selection.
    got = [item["name"] for item in p.tree()]
    check(got == ["易语言代码", "取文本长度", "MessageBoxA", "alpha", "Beta"], "names %r" % got)
    p.close()
    r = p.display.run(p.cli, "search", p.dir, "窗口句柄", "--json")
    check(b'"tier": "code"' in r and b'"name": "MessageBoxA"' in r, "codelark-cli search: %r" % r)


@e2e.session
def quick_find_more_rows(d):
    """A word in every node's code: the box lists a first screenful of rows and says more follow;
    paging down to the end lists the rest, in order, and Enter selects the last node."""
    p = e2e.new_program(d).start()
    batch = e2e.many_subroutines(230 * 1024)
    count = batch.count(".子程序 ")
    check(count > 2 * 200, "the batch holds only %d subroutines" % count)
    d.set_clipboard(batch.encode("utf-8"))
    d.key("Home")
    # Tool-bar button 14 runs the batch paste of subroutines.
    x, y, w, h = p.geometry()
    d.click(x + 401 - 52, y + 85 - 90)
    p.settle(2.5)
    if [w for w in d.visible_windows(p.proc.pid) if w != p.window]:
        p.answer("Return")
    p.settle(2)
    e2e.select(d, 1)
    p.settle()
    d.key("ctrl+p")
    p.settle()
    d.set_clipboard("局部变量".encode("utf-8"))
    d.key("ctrl+v")
    p.settle(1.5)
    d.screenshot("quick_find_first_rows")
    for _ in range(12):
        d.key(*(["Next"] * 10), delay=40)
        p.settle(0.3)
    p.settle()
    d.screenshot("quick_find_every_row")
    d.key("Return")
    expect_selected(p, count, "the last row after paging down, Enter")
    p.close()


TASK_MANAGER = (".版本 2\n\n.子程序 弹出任务管理窗口\n\n' 打开系统的任务管理器\n"
                "运行 (“taskmgr.exe”, 假, )\n返回 ()\n")


def selected_code_text(d, p):
    """What the text view has selected, as the user gets it: Tab from the tree into the text
    view, Ctrl+C, and the clipboard's text; then back to the tree through its popup menu."""
    d.set_clipboard(b"nothing selected")
    d.key("Tab", "ctrl+c")
    p.settle(0.3)
    text = d.clipboard()
    row = wait_until(p.selected_row, "the selected row")
    menu = p.popup_menu(*row)
    d.key("Escape")
    p.gone(menu, "the popup menu to close")
    return text


@e2e.session
def quick_find_code_line_and_readings(d):
    """Enter on a code hit selects the node and the hit's line in the text view; a character of
    two readings (弹: dan, tan) is found by either."""
    p = e2e.new_program(d).start()
    made = [(1, 0, "易语言代码")]
    for source, node in ((e2e.DLL, (2, 3, "MessageBoxA")),
                         (TASK_MANAGER, (2, 2, "弹出任务管理窗口"))):
        d.set_clipboard(source.encode("utf-8"))
        d.key("Home", "alt+0")
        made.append(node)
        expect_library(p, made, "the pasted " + node[2])
    p.settle()

    # The customary reading and the other one find the same node.
    for typed in ("dcrw", "tcrw"):
        d.key("Home")
        expect_selected(p, 0, "the root before " + typed)
        d.key("ctrl+p")
        d.type(typed)
        p.settle()
        d.screenshot("quick_find_reading_" + typed)
        d.key("Return")
        expect_selected(p, 2, typed + ", Enter")

    # A word of the code on its sixth line: Enter shows that line, selected.
    d.key("Home")
    expect_selected(p, 0, "the root before the code hit")
    d.key("ctrl+p")
    d.type("TASKMGR")
    p.settle()
    d.screenshot("quick_find_code_row")
    d.key("Return")
    expect_selected(p, 2, "TASKMGR, Enter")
    p.settle()
    d.screenshot("quick_find_code_line_selected")
    got = selected_code_text(d, p).decode("utf-8", errors="replace")
    check(got == "运行 (“taskmgr.exe”, 假, )", "the text view's selection: %r" % got)

    # The same for a line that is not the last: the DLL command's declaration, its third line.
    d.key("Home")
    d.key("ctrl+p")
    d.type("user32")
    p.settle()
    d.key("Return")
    expect_selected(p, 1, "user32, Enter")
    p.settle()
    got = selected_code_text(d, p).decode("utf-8", errors="replace")
    check(got == '.DLL命令 MessageBoxA, 整数型, "user32", "MessageBoxA"',
          "the text view's selection: %r" % got)
    p.close()
