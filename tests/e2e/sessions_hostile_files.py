"""Files changed under the program: bytes of a stored code damaged inside the memo file."""
from __main__ import crlf, names, new_program, select, session
from harness import check, code_matches, gb

ROOT = (1, 0, "易语言代码")
DAMAGED = ".版本 2\n\n.子程序 Damaged\n\n' MARKER-AAAA\n返回 ()\n"
INTACT = ".版本 2\n\n.子程序 Intact\n\n' MARKER-BBBB\n返回 ()\n"


def status_text_end(program):
    """How far right dark text reaches along the status bar (the window's last rows)."""
    image = program.capture()
    right = 0
    for y in range(image.height - 18, image.height - 3):
        for x in range(image.width):
            if sum(image.pixel(x, y)) < 300:
                right = max(right, x)
    return right


@session
def damaged_code_warns_in_status_bar(d):
    p = new_program(d).start()
    for code in (DAMAGED, INTACT):
        d.set_clipboard(code.encode("utf-8"))
        d.key("Home", "alt+0")
    p.settle()
    p.close()
    check(names(p) == [ROOT, (2, 2, "Damaged"), (2, 2, "Intact")], "library %r" % names(p))

    # A stray write inside the memo file, below the database: the file still opens.
    edt = p.file("Codelark.edt")
    data = open(edt, "rb").read()
    check(data.count(b"MARKER-AAAA") == 1, "the marker is not in the memo file once")
    with open(edt, "wb") as f:
        f.write(data.replace(b"MARKER-AAAA", b"MARKER-AAAB"))

    p.start()
    select(d, 2)
    p.settle()
    intact_end = status_text_end(p)
    d.screenshot("damaged_code_intact_node")
    select(d, 1)
    p.settle()
    damaged_end = status_text_end(p)
    d.screenshot("damaged_code_warning")
    check(damaged_end > intact_end + 150,
          "no warning in the status bar: text ends at %d, %d for an intact node"
          % (damaged_end, intact_end))
    p.close()
    # Shown, not repaired or lost: the node keeps the bytes the file now holds.
    damaged = gb(crlf(DAMAGED)).replace(b"MARKER-AAAA", b"MARKER-AAAB")
    check(code_matches(p.tree()[1], damaged), "the damaged code changed: %r" % p.tree()[1])
