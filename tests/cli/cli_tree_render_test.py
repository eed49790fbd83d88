#!/usr/bin/env python3
"""What codelark-cli prints for a reader: cli_tree_render_test.py CODELARK_CLI.

`tree` lists the library under a header line with each kind by its name (--json keeps the kind's
number), and `render --document` gives a whole HTML document that declares its charset around
the very page that `render` gives alone."""
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

KINDS = ["父夹", "代码", "命令", "接口", "类模", "方法", "常量", "类型"]
HEADER = ("index\tlevel\tkind\tname\texpanded\tcode_bytes\tcode_fnv1a64\tremark_bytes\t"
          "remark_fnv1a64")

# One source file per declaration: the file's name, its declaration line, the kind it gives.
SOURCES = [
    ("sub/set", ".程序集 窗口程序集", "代码"),
    ("sub/values", '.常量 圆周率, "3.14"', "常量"),
    ("routine", ".子程序 取长度, 整数型", "命令"),
    ("dll", '.DLL命令 取窗口, 整数型, "user32.dll", "GetWindow"', "接口"),
    ("record", ".数据类型 坐标", "类型"),
]
PAGE_SOURCE = ".版本 2\r\n\r\n.子程序 取长度, 整数型, 公开\r\n.参数 文本, 文本型\r\n返回 (0)\r\n"


def run(cli, *args, stdin=b""):
    proc = subprocess.run([cli] + list(args), input=stdin, capture_output=True, timeout=120)
    return proc.returncode, proc.stdout, proc.stderr.decode("utf-8", "replace")


def main():
    cli = sys.argv[1]
    failures = []

    def expect(condition, what, result):
        if not condition:
            failures.append("%s: %r" % (what, result))

    with tempfile.TemporaryDirectory() as tmp:
        sources, library = os.path.join(tmp, "src"), os.path.join(tmp, "lib")
        for name, declaration, _ in SOURCES:
            path = os.path.join(sources, name + ".txt")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write((".版本 2\r\n\r\n" + declaration + "\r\n").encode("gb18030"))
        subprocess.run([cli, "import-sources", sources, library], check=True,
                       capture_output=True, timeout=120)

        rc, out, err = run(cli, "tree", library)
        lines = out.decode("utf-8").split("\n")
        expect(rc == 0 and lines[0] == HEADER, "the plain listing's header", (rc, lines[:2], err))
        plain = {}
        for line in lines[1:]:
            if line:
                cells = line.split("\t")
                expect(len(cells) == 9, "a line of nine columns", line)
                plain[cells[3]] = cells[2]
        rc, out, err = run(cli, "tree", library, "--json")
        items = json.loads(out.decode("utf-8"))["items"] if rc == 0 else []
        numbers = {item["name"]: item["kind"] for item in items}
        expect(len(items) == len(plain), "one JSON item per listed node", (plain, numbers))
        for name, _, kind in SOURCES + [("sub", "", "父夹"), ("src", "", "父夹")]:
            leaf = name.split("/")[-1]
            expect(plain.get(leaf) == kind, "kind of %s in the listing" % leaf, plain)
            expect(numbers.get(leaf) == KINDS.index(kind), "kind of %s in JSON" % leaf, numbers)

    for args, charset, encoding in (([], "gb18030", "gb18030"), (["--utf8"], "utf-8", "utf-8")):
        source = PAGE_SOURCE.encode(encoding)
        rc, page, err = run(cli, "render", *args, stdin=source)
        expect(rc == 0 and page and b"<html" not in page.lower(),
               "render %s alone gives the page fragment" % args, (rc, page[:80], err))
        rc, document, err = run(cli, "render", "--document", *args, stdin=source)
        head, _, rest = document.partition(page)
        text = head.decode("ascii", "replace").lower()
        expect(rc == 0 and rest == b"\r\n</body>\r\n</html>\r\n",
               "render --document %s holds the page whole and closes the document" % args,
               (rc, document[-60:], err))
        expect(text.startswith("<!doctype html>") and ('<meta charset="%s">' % charset) in text
               and text.index("<meta") < text.index("<body>"),
               "render --document %s declares its charset in the head" % args, head)
        expect("取长度".encode(encoding) in document,
               "the document's text in its declared charset %s" % charset, document[:200])

    if failures:
        print("FAILED:\n  " + "\n  ".join(failures))
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
