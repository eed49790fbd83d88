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
    """root, 取文本长度 (pasted), MessageBoxA (pasted DLL command), alpha, Beta."""
    p = e2e.pasted_subroutine(d)
    d.set_clipboard(e2e.DLL.encode("utf-8"))
    d.key("Home", "alt+0")
    for name in ("alpha", "Beta"):
        d.key("Home", "3")
        d.type(name)
        d.key("Return")
    p.settle()
    return p


def expect_selected(p, item, what):
    wait_until(lambda: selected_item(p) == item, "%s: item %d selected (now %r)"
               % (what, item, selected_item(p)))


@e2e.session
def quick_find_keys(d):
    p = quick_find_library(d)
    e2e.expect(p, [(1, 0, "易语言代码"), (2, 2, "取文本长度"), (2, 3, "MessageBoxA"),
                   (2, 2, "alpha"), (2, 2, "Beta")], "the library")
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
