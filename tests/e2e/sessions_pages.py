"""Pages of the code people paste: a whole program in an exporter's dialect and a constants list
with heading comments, pasted as new nodes, and the root's about text, each on the page tab."""
import os
import subprocess
import tempfile

from __main__ import ARGS, crlf, new_program, select, session
from harness import Failure, Image, check, code_matches, gb, real_source, wait_until

FATAL = "转换过程中遇到致命错误".encode("gb18030")
CONTROL = "无法显示".encode("gb18030")

# Used when the real sources kept beside the project are not there.
EXPORTED = (" ' 文件类型：Windows窗口程序\n\n ' 程序名称：演示\n ' 程序作者：某人\n\n"
            "窗口 _启动窗口 ' 在程序启动后自动调入本窗口\n    左边 = 50\n    标题 = “演示”\n\n"
            " ' 所需要的支持库：\n ' krnln d09f2340818511d396f6aaf844c7e325 4 4 系统核心支持库\n\n"
            ".窗口程序集 启动窗口程序集, , , \n\n.子程序 __启动窗口_创建完毕, 空白型, , \n"
            " ' 显示乘法表\n.变量循环首 (1, 9, 1, 甲)\n    输出 (甲)\n.变量循环尾 ()\n")
CONSTANTS = (".版本 2\n\n.常量 HEAP_ZERO_MEMORY, \"8\", , 初始化为零\n\n"
             "' ========== Windows 消息常量 ==========\n.常量 WM_CLOSE, \"16\", , 关闭窗口\n\n"
             "' 主题色\n.常量 COLOR_PRIMARY, \"4282425087\", , 主色\n"
             ".常量 COLOR_SUCCESS, \"4284990010\", , 成功\n")


def rendered(text):
    """The page of `text` as codelark-cli renders it."""
    with tempfile.NamedTemporaryFile(suffix=".txt", delete=False) as f:
        f.write(gb(crlf(text)))
    try:
        return subprocess.run([ARGS["cli"], "render", f.name], check=True,
                              stdout=subprocess.PIPE).stdout
    finally:
        os.unlink(f.name)


def page_painted(p):
    """Whether the page tab shows more than a blank page: text and table borders."""
    try:
        x, y, w, h = p.geometry()
    except Failure:
        p.find_main_window()  # the web view's first showing may give the window a new id
        return False
    screen = Image(1280, 1024, p.display.run("import", "-window", "root", "-depth", "8", "rgb:-"))
    return screen.share(x + 240, y + h // 4, x + w - 20, y + h * 3 // 4,
                        lambda r, g, b: max(r, g, b) < 170) > 0.002


def show_page_tab(d, p, shot):
    x, y, w, h = p.geometry()
    d.click(x + 340 - 52, y + 114 - 90)
    p.settle(3)
    wait_until(lambda: page_painted(p), "the page on the page tab", timeout=60)
    d.screenshot(shot)


def focus_tree(d, p):
    x, y, w, h = p.geometry()
    d.click(x + 60, y + h // 2)


def page_file(p):
    with open(p.file("$ide.Html"), "rb") as f:
        return f.read()


@session
def pages_of_pasted_code(d):
    exported = real_source("etxt_99table.txt", EXPORTED)
    constants = real_source("emoji_consts.txt", CONSTANTS)
    p = new_program(d).start()
    d.run("xdotool", "windowsize", p.window, "1100", "860")  # room for the pages in the shots
    p.settle()
    for text in (exported, constants):
        d.set_clipboard(text.encode("utf-8"))
        d.key("Home", "alt+0")
        p.settle(0.8)

    # Each node's page is the renderer's page of its code: tables, no error block.
    for index, text, shot, expected in (
            (1, exported, "page_exporter_dialect", "启动窗口程序集"),
            (2, constants, "page_constants_with_comments", "常量名称")):
        focus_tree(d, p)
        select(d, index)
        p.settle()
        want = rendered(text)
        wait_until(lambda: page_file(p) == want, "the page of node %d in the file" % index)
        page = page_file(p)
        check(FATAL not in page and CONTROL not in page, "node %d shows an error block" % index)
        check(expected.encode("gb18030") in page, "node %d: no %s on the page" % (index, expected))
        show_page_tab(d, p, shot)

    # The root shows the about text: as text, never as an error block.
    focus_tree(d, p)
    d.key("Home")
    p.settle()
    wait_until(lambda: "本工具是专为管理易语言代码而编写的".encode("gb18030") in page_file(p),
               "the about text on the root's page")
    page = page_file(p)
    check(FATAL not in page and CONTROL not in page, "the root's page shows an error block")
    p.settle(3)
    wait_until(lambda: page_painted(p), "the root's page on the page tab", timeout=60)
    d.screenshot("page_root_about")
    p.close()

    items = p.tree()
    check(len(items) == 3, "pasted nodes: %r" % [i["name"] for i in items])
    for item, text in zip(items[1:], (exported, constants)):
        check(code_matches(item, gb(crlf(text))), "code of %s not stored as pasted" % item["name"])
