"""The text view colours the remark of declaration lines as the page does: a program whose only
green (the remark colour) can come from the remarks of its declarations, then a real program
with remarks on its subroutine lines (screenshots to look at)."""
from __main__ import new_program, session
from harness import check, real_source

# Declarations with remarks and nothing else that the editor shows green: no comment lines.
DECLARATIONS = (".版本 2\n\n.程序集 窗口程序集1, , , 程序集的备注\n"
                ".子程序 取长度, 整数型, 公开, 取出文本的长度\n"
                ".参数 文本, 文本型, 可空, 要取长度的文本\n"
                ".局部变量 长度, 整数型, , , 长度的备注\n返回 (长度)\n")


def remark_green(r, g, b):
    """The remark colour #008000, also where the font's edges blend it with the white paper."""
    return r <= 110 and b <= 110 and g - max(r, b) >= 50


@session
def code_editor_declaration_remarks(d):
    p = new_program(d).start()
    d.set_clipboard(DECLARATIONS.encode("utf-8"))
    d.key("Home", "alt+0")
    p.settle()
    d.xdo("windowsize", p.window, "900", "640")
    p.settle()
    p.click_at(0.7, 0.5)
    d.key("ctrl+End")  # the caret's line highlight stays off the remarks
    p.settle()
    d.screenshot("code_editor_declaration_remarks")
    shot = d.capture(p.window)
    x0 = shot.width * 3 // 10
    green = shot.share(x0, 0, shot.width, shot.height, remark_green)
    print("share of remark-green pixels in the text view: %.5f" % green)
    check(green > 0.001, "no remark coloured in the text view (share %.5f)" % green)

    real = real_source("ebuild_run.txt", DECLARATIONS)
    d.set_clipboard(real.encode("utf-8"))
    d.key("shift+Tab")  # back to the tree, where Alt+0 pastes as a new node
    p.settle(0.3)
    d.key("Home", "alt+0")
    p.settle()
    p.click_at(0.7, 0.5)
    d.key("ctrl+f")
    p.settle(0.3)
    d.type(".子程序 _启动子程序")
    d.key("Return", "Escape")
    p.settle()
    d.screenshot("code_editor_real_declaration_remarks")
    p.close()
