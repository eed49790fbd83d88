"""Where two features meet: a new node and the command after its name, Ctrl+C with and without
clip-area entries, any text pasted as a new node, and a pattern the find window cannot use."""
from __main__ import INPUT_TITLE, SUBROUTINE, crlf, names, new_program, remark, remark_of, \
    select, session
from harness import check, code_matches, gb, wait_until

ROOT = (1, 0, "易语言代码")


def selected_item(p):
    value = p.ini_value("树型框", "现行选中项")
    return int(value) if value is not None else None


def new_node(d, key, name):
    d.key(key)
    d.type(name)
    d.key("Return")


def rest_mouse_on_selected_row(p):
    """Leaves the pointer over the selected row of the tree, where a user's hand rests."""
    x, y = wait_until(p.selected_row, "a selected tree row")
    p.display.run("xdotool", "mousemove", "--window", p.window, str(x), str(y))


def item_named(p, name):
    for item in p.tree():
        if item["name"] == name:
            return item
    raise AssertionError("no node named %s in %r" % (name, names(p)))


@session
def new_node_takes_the_next_command(d):
    # root, F (folder) holding G (folder) and S (subroutine with code).
    p = new_program(d).start()
    d.key("Home")
    new_node(d, "1", "F")
    select(d, 1)
    new_node(d, "1", "G")
    select(d, 1)
    new_node(d, "3", "S")
    select(d, 3)
    d.set_clipboard("原来的代码".encode("utf-8"))
    d.key("ctrl+v")
    p.settle()
    rest_mouse_on_selected_row(p)
    # Each row: where the node is made (the item selected first), its key and name, then the
    # text pasted with Ctrl+V right after the name. Items: root 0, F 1, G 2, S 3 at the start.
    cases = [
        ("inside F", 1, "2", "N1", "甲代码"),      # F, G, S, N1
        ("inside G, inside F", 2, "2", "N2", "乙代码"),  # F, G, N2, S, N1
        ("beside S", 4, "2", "N3", "丙代码"),      # F, G, N2, S, N1, N3
    ]
    for what, at, key, name, text in cases:
        select(d, at)
        p.settle(0.3)
        d.key(key)
        d.type(name)
        if what == "inside F":
            d.screenshot("new_node_label_open_inside_folder")
        d.key("Return")
        d.set_clipboard(text.encode("utf-8"))
        d.key("ctrl+v")
        p.settle(0.5)
    # A click on the selected F right before the key arms the tree's own click-to-rename of F;
    # the name typed after a pause still goes to the new node, and so does the paste (before,
    # the armed edit opened on F a moment later, and a name typed at once went to the tree's
    # type-ahead search, which selected an unrelated node for the paste).
    select(d, 1)
    p.settle(0.5)
    fx, fy = wait_until(p.selected_row, "the row of F")
    d.run("xdotool", "mousemove", "--window", p.window, str(fx), str(fy), "click", "1")
    d.key("2")
    p.settle(1.0)
    d.type("N5")
    d.key("Return")
    d.set_clipboard("丁代码".encode("utf-8"))
    d.key("ctrl+v")
    p.settle(0.5)
    # A convert and a remark right after the name act on the new node too (F has children, so
    # Ctrl+2 on F would be refused).
    select(d, 1)
    new_node(d, "3", "N4")
    d.key("ctrl+2")
    p.settle(0.5)
    box = p.open_window(INPUT_TITLE, lambda: d.key("ctrl+b"))
    d.type("remark of N4")
    d.key("ctrl+Return")
    p.gone(box)
    p.take_keys()
    d.screenshot("new_node_took_paste_convert_remark")
    p.close()
    got = names(p)
    check(got == [ROOT, (2, 0, "F"), (3, 0, "G"), (4, 1, "N2"), (3, 2, "S"), (3, 1, "N1"),
                  (3, 1, "N3"), (3, 1, "N5"), (3, 1, "N4")], "tree: %r" % got)
    for name, text in (("F", ""), ("G", ""), ("S", "原来的代码"), ("N1", "甲代码"),
                       ("N2", "乙代码"), ("N3", "丙代码"), ("N5", "丁代码"), ("N4", "")):
        item = item_named(p, name)
        check(code_matches(item, gb(text)), "code of %s: %r" % (name, item["code"]))
    check(remark_of(item_named(p, "N4")) == remark("remark of N4"), "N4 has no remark")
    check(remark_of(item_named(p, "F")) == remark(""), "F got a remark")


@session
def ctrl_c_copies_clip_entries_or_the_shown_code(d):
    p = new_program(d).start()
    for name, code in (("A", "甲的代码"), ("B", "乙的代码"), ("E", None)):
        d.key("Home")
        new_node(d, "3", name)
        if code:
            d.set_clipboard(code.encode("utf-8"))
            d.key("ctrl+v")
    p.settle()
    x, y, w, h = p.geometry()
    copy_button = (x + 318 - 52, y + 85 - 90)  # tool-bar button 11, "复制代码"

    def ctrl_c():
        d.key("ctrl+c")

    def button():
        d.click(*copy_button)
        p.take_keys()

    # No clip-area entry selected: the shown node's code, or nothing when it has none; the
    # clipboard is never emptied. Items: root 0, A 1, B 2, E 3.
    cases = [
        ("Ctrl+C on A", 1, ctrl_c, "甲的代码"),
        ("the button on B", 2, button, "乙的代码"),
        ("Ctrl+C on E, no code", 3, ctrl_c, "之前"),
        ("the button on E, no code", 3, button, "之前"),
        ("Ctrl+C on the root", 0, ctrl_c, "之前"),
    ]
    for what, at, act, expected in cases:
        select(d, at)
        p.settle(0.3)
        d.set_clipboard("之前".encode("utf-8"))
        act()
        p.settle(0.5)
        if at == 1:
            d.screenshot("ctrl_c_shown_code_status")
        got = d.clipboard()
        check(got == expected.encode("utf-8"), "%s: the clipboard holds %r" % (what, got))
    # With an entry selected in the clip list, Ctrl+C and the button copy the entries.
    select(d, 2)
    d.key("ctrl+t")
    p.settle()
    p.click_at(0.7, 0.5)  # into the clip list
    d.key("1")  # selects every entry
    for what, act in (("Ctrl+C", ctrl_c), ("the button", button)):
        row = wait_until(p.selected_row, "the selected row")
        menu = p.popup_menu(*row)  # back into the tree through its menu
        d.key("Escape")
        p.gone(menu, "the popup menu to close")
        select(d, 1)
        d.set_clipboard("之前".encode("utf-8"))
        act()
        p.settle(0.5)
        got = d.clipboard()
        check(got == "乙的代码".encode("utf-8"), "%s with B's entry: %r" % (what, got))
    p.close()


STATEMENT = "如果真 (计数 ＞ 10)\n    返回 ()\n.如果真结束\n"
GLOBALS = "\n.全局变量 甲, 整数型\n.全局变量 乙, 文本型\n"


@session
def paste_any_text_as_a_named_node(d):
    p = new_program(d).start()
    d.key("Home")
    new_node(d, "1", "F")
    # The specified keys still refuse a text without a declaration.
    d.set_clipboard(STATEMENT.encode("utf-8"))
    d.key("Home", "alt+0", "alt+3")
    p.settle(0.5)
    # In the tree: a statement becomes a 代码 node named by its first line, its name open.
    select(d, 1)
    d.key("ctrl+shift+v")
    p.settle(0.5)
    d.screenshot("paste_as_named_node_label_open")
    d.type("Judge")
    d.key("Return")
    # In the text view of F: global variables after a blank line; Esc keeps the name.
    select(d, 1)
    d.set_clipboard(GLOBALS.encode("utf-8"))
    d.key("Tab")
    p.settle(0.3)
    d.key("ctrl+shift+v")
    p.settle(0.5)
    d.key("Escape")
    # By the menu on the root: a subroutine gets its kind and name from its declaration.
    select(d, 0)
    d.set_clipboard(SUBROUTINE.encode("utf-8"))
    p.menu(["r"])
    p.settle(0.5)
    d.key("Return")
    # One step of the history takes a pasted node back whole.
    d.key("Home")
    d.set_clipboard("临时的一行\n".encode("utf-8"))
    d.key("ctrl+shift+v")
    p.settle(0.5)
    d.key("Escape", "ctrl+z")
    p.settle(0.5)
    d.screenshot("paste_as_named_node_done")
    p.close()
    got = names(p)
    check(got == [ROOT, (2, 0, "F"), (3, 1, "Judge"), (3, 1, ".全局变量 甲, 整数型"),
                  (2, 2, "取文本长度")], "tree: %r" % got)
    for name, text in (("Judge", STATEMENT), (".全局变量 甲, 整数型", GLOBALS),
                       ("取文本长度", SUBROUTINE)):
        item = item_named(p, name)
        check(code_matches(item, gb(crlf(text))), "code of %s: %r" % (name, item["code"]))


@session
def invalid_pattern_is_not_searched(d):
    p = new_program(d)
    with open(p.file("Codelark.ini"), "wb") as f:
        f.write("[查找]\r\n查找对象=0\r\n查找模式=2\r\n查找内容=([a-\r\n".encode("gb18030"))
    p.start()
    for name in ("A", "B"):
        d.key("Home")
        new_node(d, "3", name)
    # The find window's button, then find next with the window closed: the reason only, no
    # "nothing found" and no jump to the top.
    select(d, 1)
    find = p.open_window("查找", lambda: d.key("ctrl+f"))
    d.key("alt+k")
    p.settle(1.0)
    d.screenshot("invalid_pattern_find_window")
    check(p.others() == [find], "a message opened: %r" % p.others())
    d.key("Escape")
    p.gone(find, "the find window to close")
    p.take_keys()
    check(selected_item(p) == 1, "after the button the selection is %r" % selected_item(p))
    d.key("F3")
    p.settle(1.0)
    d.screenshot("invalid_pattern_find_next")
    check(not p.others(), "find next opened %r" % p.others())
    p.close()
    check(selected_item(p) == 1, "after find next the selection is %r" % selected_item(p))
