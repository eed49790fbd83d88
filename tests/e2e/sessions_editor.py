"""The text view as a code editor: colours, line numbers and guides on a real program (a
screenshot to look at), an edit undone leaving the stored bytes as they were, Ctrl+G to a line,
Ctrl+F to a word, and Ctrl+wheel zoom kept in the settings."""
import os

from __main__ import crlf, new_program, select, session
from harness import check, code_matches, gb, real_source, wait_until

# Flow blocks, a quoted text, a comment after code and a marker word to find.
PROGRAM = (".版本 2\n\n.子程序 Sub1, 整数型\n.局部变量 a, 整数型\n\n"
           ".如果真 (a ＝ 1)\n    a ＝ 2  ' note\n.如果真结束\n"
           ".计次循环首 (10, a)\n    .如果 (a ＞ 5)\n        输出 (“text”)\n    .否则\n"
           "        输出 (1)\n    .如果结束\n.计次循环尾 ()\nreturn_here (a)\n")


@session
def code_editor_keys(d):
    p = new_program(d).start()
    d.set_clipboard(PROGRAM.encode("utf-8"))
    d.key("Home", "alt+0")
    # A real program as the second node, pasted as the development environment copies it.
    real = real_source("etxt_hanoi.txt", crlf(PROGRAM))
    d.set_clipboard(real.encode("utf-8"))
    d.key("Home", "alt+0")
    p.settle()
    d.xdo("windowsize", p.window, "900", "640")
    p.settle()
    x, y, w, h = p.geometry()
    p.click_at(0.7, 0.5)
    d.key("ctrl+Home")
    p.settle()
    d.screenshot("code_editor_real_program")

    # An edit and its undo: the record keeps the pasted bytes exactly.
    d.type("zz")
    d.key("ctrl+z")
    p.settle(1.5)

    # The first node (Shift+Tab leads back to the tree): Ctrl+G to line 7, Ctrl+F to the marker
    # word; each typed over.
    d.key("shift+Tab")
    select(d, 1)
    p.settle()
    p.click_at(0.7, 0.5)
    d.screenshot("code_editor_flow_blocks")
    d.key("ctrl+g")
    dialog = p.window_named("转到行")
    d.key("ctrl+a")
    d.type("7")
    d.key("Return")
    p.gone(dialog)
    d.type("G")
    d.key("ctrl+f")
    p.settle(0.3)
    d.type("return_here")
    d.key("Return", "Escape")
    d.type("F")
    # Ctrl+wheel: larger text, kept for the next start.
    d.xdo("keydown", "ctrl")
    d.click(x + w * 2 // 3, y + h // 2, button=4)
    d.click(x + w * 2 // 3, y + h // 2, button=4)
    d.xdo("keyup", "ctrl")
    p.settle()
    d.screenshot("code_editor_zoomed")
    p.close()

    zoom = p.ini_value("编辑框", "缩放")
    check(zoom is not None and int(zoom) > 0, "zoom not kept: %r" % zoom)
    items = p.tree()
    edited = crlf(PROGRAM).replace("    a ＝ 2", "G    a ＝ 2").replace("return_here", "F")
    check(code_matches(items[1], gb(edited)), "Ctrl+G / Ctrl+F edits: %r" % items[1]["code"])
    check(code_matches(items[2], gb(crlf(real))),
          "an undone edit changed the bytes: %r" % items[2]["code"])

    # The next start shows the code at the kept zoom.
    p.start()
    select(d, 1)
    p.settle()
    d.screenshot("code_editor_zoom_kept")
    p.close()
