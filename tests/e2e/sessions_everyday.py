"""Everyday use: command keys in the tree and in its label editor, pasted names, and edits of
the text view kept at close and after a crash."""
import time

from __main__ import (KEEP_ON_TOP_MENU, SUBROUTINE, crlf, names, new_program, pasted_subroutine,
                      select, session)
from harness import check, code_matches, gb, wait_until

ROOT = (1, 0, "易语言代码")


def selected_item(p):
    value = p.ini_value("树型框", "现行选中项")
    return int(value) if value is not None else None


def folder_with_leaves(d, leaves):
    """A folder F under the root holding subroutines named `leaves`, in that order."""
    p = new_program(d).start()
    d.key("Home", "1")
    d.type("F")
    d.key("Return")
    for name in leaves:
        select(d, 1)
        d.key("3")
        d.type(name)
        d.key("Return")
    return p


def children_of_f(p):
    return [name for level, _, name in names(p) if level == 3]


@session
def command_keys_consumed(d):
    # Each row: keys, pressed where the row before left the selection; the order of F's
    # children and the selected item afterwards. Items: root 0, F 1, its children from 2.
    p = folder_with_leaves(d, ["A", "B", "C"])
    steps = [
        ("select C, Shift+Up twice", [4], ["shift+Up", "shift+Up"], ["C", "A", "B"], 2),
        ("Alt+Down, then Shift+Up", [], ["alt+Down", "shift+Up"], ["C", "B", "A"], 3),
        ("Ctrl+Down from the first child", [2], ["ctrl+Down"], ["C", "B", "A"], 3),
        ("Ctrl+Up", [], ["ctrl+Up"], ["C", "B", "A"], 2),
        ("Ctrl+Enter", [], ["ctrl+Return"], ["C", "B", "A"], 1),
        ("Alt+Up", [3], ["alt+Up"], ["C", "B", "A"], 0),
        ("Shift+Down", [2], ["shift+Down"], ["B", "C", "A"], 3),
        ("Shift+Down at the end", [4], ["shift+Down"], ["B", "C", "A"], 4),
        ("Shift+Right into B", [3], ["shift+Right"], ["B", "A"], 3),
    ]
    for what, at, keys, order, selected in steps:
        for index in at:
            select(d, index)
        p.settle(0.3)
        d.key(*keys)
        p.settle(0.5)
        got_order, got_selected = children_of_f(p), selected_item(p)
        check((got_order, got_selected) == (order, selected),
              "%s: children %r, selected %r; expected %r, %r" %
              (what, got_order, got_selected, order, selected))
    p.close()
    check(names(p) == [ROOT, (2, 0, "F"), (3, 0, "B"), (4, 2, "C"), (3, 2, "A")],
          "after the moves: %r" % names(p))


@session
def label_edit_then_command_key(d):
    # A command key with a modifier pressed while a name is being typed keeps the name as typed
    # so far, closes the editor and runs its command.
    p = new_program(d).start()
    for name in ("Keep", "Old"):
        d.key("Home", "3")
        d.type(name)
        d.key("Return")
    d.set_clipboard(SUBROUTINE.encode("utf-8"))
    # The editor opened by a click on the selected row, then Alt+0: paste as a new node.
    select(d, 1)
    p.settle(1.0)
    row = wait_until(p.selected_row, "the selected row")
    p.click_in(p.window, row[0], row[1])
    p.settle(1.5)
    d.screenshot("label_editor_open")
    d.key("alt+0")
    p.settle(1.0)
    # The editor opened by F2, a new name typed, then Alt+3: paste as a new subroutine.
    select(d, 2)
    d.key("F2")
    p.settle(0.5)
    d.type("New")
    d.key("alt+3")
    p.settle(1.0)
    p.close()
    got = names(p)
    check(got == [ROOT, (2, 2, "Keep"), (2, 2, "New"), (2, 2, "取文本长度"), (2, 2, "取文本长度")],
          "after the commands over the label editor: %r" % got)


@session
def pasted_names_without_line_ends(d):
    # Names come from the declaration line up to its comma or its end; the line end is no part
    # of a name, whether the clipboard text came with CR LF or with LF.
    module = ".版本 2\n\n.程序集 程序集1\n.程序集变量 计数, 整数型\n\n.子程序 甲\n\n.子程序 乙\n返回 ()\n"
    p = new_program(d)
    # Find next looks for a node named exactly 乙.
    with open(p.file("Codelark.ini"), "wb") as f:
        f.write("[查找]\r\n查找对象=0\r\n查找模式=0\r\n查找内容=乙\r\n精确匹配=真\r\n"
                .encode("gb18030"))
    p.start()
    for text in (module, crlf(module)):
        d.set_clipboard(text.encode("utf-8"))
        d.key("Home", "alt+0")
        p.settle(0.5)
        d.key("Home")
        x, y, _, _ = p.geometry()
        d.click(x + 401 - 52, y + 85 - 90)  # tool-bar button 14: batch paste of subroutines
        p.settle(0.8)
    # The name as the tree shows and searches it, before any restart.
    d.key("Home", "F3")
    p.settle()
    check(not p.others(), "the pasted name was not found by its exact text")
    check(selected_item(p) == 3, "find next selected item %r" % selected_item(p))
    p.close()
    got = names(p)
    expected = [ROOT] + [(2, 1, "程序集1"), (2, 2, "甲"), (2, 2, "乙")] * 2
    check(got == expected, "pasted names: %r" % got)


def edit_code(p, text):
    """Types `text` at the end of the text view's code."""
    p.click_at(0.7, 0.5)
    p.display.key("ctrl+End")
    p.display.type(text)


@session
def code_edits_kept(d):
    stored = gb(crlf(SUBROUTINE))
    # Alt+F4 right after typing.
    p = pasted_subroutine(d)
    p.settle()
    edit_code(p, "X=1")
    p.close()
    item = p.tree()[1]
    check(code_matches(item, stored + b"X=1"), "edit lost at close: %r" % item["code"])

    # A kill 1.5 s after the last keystroke.
    p.start()
    select(d, 1)
    p.settle()
    edit_code(p, "Y=2")
    time.sleep(1.5)
    p.kill()
    item = p.tree()[1]
    check(code_matches(item, stored + b"X=1Y=2"), "edit lost at the kill: %r" % item["code"])

    # An edit, then its node deleted and the program closed: the node stays deleted, and the
    # node shown after the delete keeps its own code.
    p.start()
    d.key("Home", "3")
    d.type("Other")
    d.key("Return")
    select(d, 1)
    p.settle()
    edit_code(p, "Z=3")
    p.menu(["d", "Return"])  # "&D.删除节点", on the row still selected
    p.settle(0.3)
    p.close()
    got = names(p)
    check(got == [ROOT, (2, 2, "Other")], "after the delete: %r" % got)
    check(code_matches(p.tree()[1], b""), "the other node's code: %r" % p.tree()[1]["code"])


def client_size(p):
    out = p.display.run("xwininfo", "-id", p.window).decode()
    values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return int(values["Width"]), int(values["Height"])


def maximised(p):
    state = p.display.window_state(p.window)
    return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state


@session
def maximised_window_keeps_its_state(d):
    # The page tab's first showing and keep-on-top both make the toolkit build the window anew.
    p = new_program(d)
    with open(p.file("Codelark.ini"), "wb") as f:
        f.write("[布局]\r\n位置=3\r\n".encode("gb18030"))
    p.start()
    wait_until(lambda: maximised(p), "the window to open maximised")
    size = client_size(p)
    check(size[0] > 1000, "not maximised: %r" % (size,))
    p.click_in(p.window, 290, 40)  # the tab "网页显示", under the tool bar
    p.settle(2.0)
    p.find_main_window()
    d.screenshot("maximised_after_page_tab")
    check(maximised(p) and client_size(p) == size,
          "after the page tab: %r, %s" % (client_size(p), d.window_state(p.window)))
    for on_top in (True, False):
        p.menu(KEEP_ON_TOP_MENU)
        p.settle(1.0)
        p.find_main_window()
        wait_until(lambda: ("_NET_WM_STATE_ABOVE" in d.window_state(p.window)) == on_top,
                   "keep-on-top %s" % on_top, timeout=20)
        check(maximised(p) and client_size(p) == size,
              "after keep-on-top %s: %r, %s" % (on_top, client_size(p),
                                                d.window_state(p.window)))
    p.close()
    check(p.ini_value("布局", "位置") == "3", "saved state: %r" % p.ini_value("布局", "位置"))


@session
def find_window_keys_and_hit_shown(d):
    p = new_program(d)
    with open(p.file("Codelark.ini"), "wb") as f:
        f.write("[查找]\r\n查找对象=1\r\n查找模式=2\r\n查找内容=返回 \\((.+)\\)\r\n"
                .encode("gb18030"))
    p.start()
    d.set_clipboard(SUBROUTINE.encode("utf-8"))
    d.key("Home", "alt+0")
    d.key("Home", "3")
    d.type("Other")
    d.key("Return")
    p.settle()

    def selected_code_text():
        """What the text view has selected: Tab from the tree into it, then Ctrl+C."""
        d.set_clipboard(b"before")
        d.key("Tab", "ctrl+c")
        p.settle(0.3)
        text = d.clipboard()
        # Back to the tree through its popup menu, which a right click on the row opens.
        row = wait_until(p.selected_row, "the selected row")
        menu = p.popup_menu(*row)
        d.key("Escape")
        p.gone(menu, "the popup menu to close")
        return text

    # A regex hit in the code: the text view shows the match selected.
    d.key("Home", "F3")
    p.settle()
    check(selected_item(p) == 1, "regex search selected %r" % selected_item(p))
    shown = selected_code_text()
    check(shown == "返回 (长度)".encode("utf-8"), "the text view selected %r" % shown)

    # In the find window, Enter in the search text searches and Esc closes the window.
    d.key("Home", "ctrl+f")
    find = p.window_named("查找")
    d.key("alt+c")  # plain mode
    p.click_in(find, 168, 70)  # the search text box
    d.set_clipboard("长度".encode("utf-8"))
    p.window_named("查找")
    d.key("ctrl+a", "ctrl+v", "Return")
    p.settle()
    check(selected_item(p) == 1, "Enter in the search text selected %r" % selected_item(p))
    check(p.others() == [find], "another window opened: %r" % p.others())
    d.screenshot("find_hit_shown")
    d.key("Escape")
    p.gone(find, "the find window to close on Esc")
    check(p.ini_value("查找", "查找内容") == "长度", "the find text was not saved")
    p.window = p.find_main_window()
    d.run("xdotool", "windowactivate", "--sync", p.window, check_rc=False)
    p.settle(0.5)
    shown = selected_code_text()
    check(shown == "长度".encode("utf-8"), "the text view selected %r" % shown)
    p.close()


def stacking(d):
    out = d.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").decode()
    return [int(w, 16) for w in out.split("#", 1)[1].replace(",", " ").split()] if "#" in out \
        else []


@session
def second_start_brings_the_first_to_front(d):
    p = new_program(d).start()
    # Covered by another program's window, then minimised: a second start brings it back.
    q = new_program(d).start()
    check(stacking(d)[-1] == int(q.window), "the other window is not on top")
    for what in ("covered", "minimised"):
        if what == "minimised":
            d.run("xdotool", "windowminimize", p.window)
            wait_until(lambda: "_NET_WM_STATE_HIDDEN" in d.window_state(p.window),
                       "the window to be minimised")
        second = p.launch()
        check(second.wait(timeout=60) == 0, "the second start failed")
        try:
            wait_until(lambda: stacking(d)[-1] == int(p.window) and
                       "_NET_WM_STATE_HIDDEN" not in d.window_state(p.window),
                       "the first window on top", timeout=10)
        except Exception:
            d.screenshot("second_start_" + what)
            raise
        d.run("xdotool", "windowactivate", "--sync", q.window, check_rc=False)
        p.settle(0.5)
    q.close()
    p.close()
