"""The library kept in step with a folder of text files, as a user meets it: the sync folder
picked through "同步文件夹...", a change made in the folder brought in by "立即同步", a node
changed on both sides kept as a sibling with the conflict in a message, the sync at close and at
start, the command line refused while the program runs, and real sources imported through
"从文件夹导入源码..."."""
import os
import subprocess
import tempfile

from __main__ import ARGS, library_of, new_program, session, start_through_message
from harness import check, wait_until

# "&W.文件" / "&Q.扩展", left with "&S.数据库" highlighted, its submenu closed again.
EXTENSIONS = ["q", "q", "s", "Escape"]
SYNC_FOLDER = EXTENSIONS + ["Down", "Return"]
SYNC_NOW = EXTENSIONS + ["Down", "Down", "Return"]
IMPORT_SOURCES = EXTENSIONS + ["Down", "Down", "Down", "Return"]
MESSAGE_TITLE = "信息："
SUBROUTINE = ".版本 2\n\n.子程序 取文本长度, 整数型\n返回 (0)\n"


def pick_directory(p, title, path, shot):
    dialog = p.window_named(title)
    p.display.screenshot(shot)
    p.display.key("ctrl+a")
    p.display.type(path)
    p.display.key("Return")
    p.gone(dialog, "the directory dialog to close")


def message(p, shot):
    box = p.window_named(MESSAGE_TITLE)
    p.display.screenshot(shot)
    p.display.key("Return")
    p.gone(box, "the message box to close")


def code_of(p, name):
    for item in p.tree():
        if item["name"] == name:
            return item["code"]["fnv1a64"]
    return None


def fnv(data: bytes) -> str:
    h = 0xcbf29ce484222325
    for byte in data:
        h = ((h ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


@session
def folder_sync_from_the_menu(d):
    folder = tempfile.mkdtemp(prefix="codelark-e2e-folder-")
    p = new_program(d).start()
    d.set_clipboard(SUBROUTINE.encode("utf-8"))
    d.key("Home", "alt+0")
    p.settle()
    # Pick the folder: the library is written into it at once.
    p.menu(SYNC_FOLDER)
    pick_directory(p, "同步文件夹", folder, "folder_sync_pick")
    leaf = os.path.join(folder, "取文本长度.e.txt")
    wait_until(lambda: os.path.exists(leaf), "the node's file in the folder")
    p.settle()
    d.screenshot("folder_sync_status")
    check("同步文件夹".encode("gb18030") in p.ini(), "the folder is not in the settings")

    # While the program runs, the command line leaves the library alone.
    r = subprocess.run([ARGS["cli"], "sync", p.dir, folder], capture_output=True, timeout=60)
    check(r.returncode == 1 and "Codelark 正在使用这个库".encode() in r.stderr,
          "the command line synced beside the program: %r" % (r.stdout + r.stderr))

    # A change made in the folder comes in on "立即同步" and shows in the text view.
    changed = ".版本 2\r\n\r\n.子程序 取文本长度, 整数型\r\n返回 (1)\r\n".encode("utf-8")
    with open(leaf, "wb") as f:
        f.write(changed)
    p.menu(SYNC_NOW)
    p.settle(1.5)
    d.screenshot("folder_sync_now")

    # Changed on both sides: the text view's edit and the folder's; the conflict is reported.
    p.click_at(0.7, 0.5)
    d.key("ctrl+End")
    d.type("' here")
    with open(leaf, "wb") as f:
        f.write(changed + "' there\r\n".encode("utf-8"))
    p.menu(SYNC_NOW)
    message(p, "folder_sync_conflict")
    p.close()
    names = [item["name"] for item in p.tree()]
    check(names == ["易语言代码", "取文本长度", "取文本长度 (同步冲突)"], "after the conflict: %r" % names)
    check(code_of(p, "取文本长度 (同步冲突)") ==
          fnv((changed + "' there\r\n".encode("utf-8")).decode("utf-8").encode("gb18030")),
          "the conflict copy does not hold the folder's version")
    check(os.path.exists(os.path.join(folder, "取文本长度 (同步冲突).e.txt")),
          "the conflict copy is not in the folder")

    # Changed in the folder while the program is closed: the start brings it in.
    with open(os.path.join(folder, "新文件.txt"), "wb") as f:
        f.write(".子程序 新的\r\n".encode("utf-8"))
    p.start()
    p.settle()
    d.screenshot("folder_sync_at_start")
    p.close()
    names = [item["name"] for item in p.tree()]
    check("新文件" in names, "the start did not bring the new file in: %r" % names)


@session
def import_sources_from_the_menu(d):
    sources = os.environ.get("CODELARK_REAL_SOURCES", "/work/shared/corpus/real")
    if not os.path.isdir(sources):
        sources = tempfile.mkdtemp(prefix="codelark-e2e-sources-")
        for i in range(3):
            with open(os.path.join(sources, "s%d.txt" % i), "wb") as f:
                f.write((".子程序 子程序%d\r\n返回 (%d)\r\n" % (i, i)).encode("gb18030"))
    count = len([n for n in os.listdir(sources) if n.lower().endswith(".txt")])
    p = new_program(d).start()
    d.key("Home")
    p.menu(IMPORT_SOURCES, at=None)
    pick_directory(p, "从文件夹导入源码", sources, "import_sources_pick")
    p.settle(2)
    d.screenshot("import_sources_done")
    p.close()
    items = p.tree()
    top = [i for i in items if i["level"] == 2]
    check(len(top) == 1 and top[0]["kind"] == 0, "not one folder for the sources: %r" % top)
    files = [i for i in items if i["level"] == 3]
    check(len(files) == count, "%d of %d files imported" % (len(files), count))


@session
def start_sync_refuses_a_linked_file(d):
    """The sync folder's .gitattributes replaced by a link to /dev/zero while the program was
    closed: the start says so, naming the file, and runs on with its library; the close says so
    again; the link is neither read nor written through."""
    folder = tempfile.mkdtemp(prefix="codelark-e2e-folder-")
    p = new_program(d).start()
    d.set_clipboard(SUBROUTINE.encode("utf-8"))
    d.key("Home", "alt+0")
    p.settle()
    p.menu(SYNC_FOLDER)
    pick_directory(p, "同步文件夹", folder, "linked_file_pick")
    leaf = os.path.join(folder, "取文本长度.e.txt")
    wait_until(lambda: os.path.exists(leaf), "the node's file in the folder")
    p.settle()
    p.close()

    attributes = os.path.join(folder, ".gitattributes")
    os.remove(attributes)
    os.symlink("/dev/zero", attributes)
    start_through_message(p, "linked_file_at_start")
    p.settle()
    check(p.proc.poll() is None, "the program ended at start: " + p.log())
    d.screenshot("linked_file_running")

    # The close syncs too, and says why it cannot.
    d.run("xdotool", "windowactivate", "--sync", p.window, check_rc=False)
    d.key("alt+F4")
    p.answer("Return", "linked_file_at_close")
    check(p.proc.wait(timeout=60) == 0, "the program did not end well: " + p.log())
    check(os.path.islink(attributes) and os.readlink(attributes) == "/dev/zero",
          "the link was replaced or followed")
    names = [item["name"] for item in p.tree()]
    check(names == ["易语言代码", "取文本长度"], "the library after the refused syncs: %r" % names)
