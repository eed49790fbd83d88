"""End-to-end sessions of the tree's undo history: real keys, the popup menu, screenshots."""
from __main__ import names, new_program, select, session
from harness import check

ROOT = (1, 0, "易语言代码")


def tree_selection(program):
    """The tree's selected ItemIndex as the program last stored it."""
    section = None
    for line in program.ini().decode("gb18030").split("\r\n"):
        if line.startswith("["):
            section = line.strip("[]")
        elif section == "树型框" and line.startswith("现行选中项="):
            return int(line.split("=", 1)[1])
    return None


def build(d):
    # root, F (A, B), Dll, Sub
    d.key("Home", "1")
    d.type("F")
    d.key("Return")
    for name in ("A", "B"):
        select(d, 1)
        d.key("3")
        d.type(name)
        d.key("Return")
    for key, name in (("4", "Dll"), ("3", "Sub")):
        d.key("Home", key)
        d.type(name)
        d.key("Return")


@session
def undo_delete_and_move(d):
    p = new_program(d).start()
    build(d)
    p.close()
    built = [ROOT, (2, 0, "F"), (3, 2, "A"), (3, 2, "B"), (2, 3, "Dll"), (2, 2, "Sub")]
    check(names(p) == built, "built: %r" % names(p))

    # A folder with children deleted after 是, then Ctrl+Z: back with its subtree, selected.
    p.start()
    select(d, 1)
    d.key("Delete")
    p.answer("Return")
    p.settle()
    d.screenshot("undo_1_folder_deleted")
    d.key("ctrl+z")
    p.settle()
    d.screenshot("undo_2_folder_back")
    p.close()
    check(names(p) == built, "after undoing the delete: %r" % names(p))
    check(tree_selection(p) == 1, "selected after the undo: %r" % tree_selection(p))

    # Shift+Right makes the DLL command a folder; Ctrl+Z gives back its kind.
    p.start()
    select(d, 5)
    d.key("shift+Right")
    p.settle()
    d.screenshot("undo_3_moved_right")
    d.key("ctrl+z")
    p.settle()
    d.screenshot("undo_4_move_undone")
    # Redo with Ctrl+Y, undo again, redo with Ctrl+Shift+Z: the move stands.
    d.key("ctrl+y")
    d.key("ctrl+z")
    d.key("ctrl+shift+z")
    p.settle()
    # The menu names the steps at its top.
    menu = p.menu([])
    p.settle(0.5)
    d.screenshot("undo_5_menu")
    d.key("Escape")
    p.gone(menu, "the menu to close")
    p.close()
    check(names(p) == built[:4] + [(2, 0, "Dll"), (3, 2, "Sub")],
          "after redoing the move: %r" % names(p))

    # A new run has nothing to undo; then a move taken back by the menu's first item.
    p.start()
    select(d, 5)
    d.key("ctrl+z")
    d.key("shift+Left")
    p.settle()
    p.menu(["Down", "Return"])
    p.settle()
    d.screenshot("undo_6_menu_undo")
    p.close()
    check(names(p) == built[:4] + [(2, 0, "Dll"), (3, 2, "Sub")],
          "after the menu's undo: %r" % names(p))
