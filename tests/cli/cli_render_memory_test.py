#!/usr/bin/env python3
"""codelark-cli render of a large source keeps its memory within a few times the source:
cli_render_memory_test.py CODELARK_CLI. The page is several times the source's size, so a
renderer that holds it whole (or its code fragment) goes far past the limit; the page written
out in pieces stays under it. The figure is the child's peak resident size, not a time."""
import os
import resource
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

SOURCE_BYTES = 48 * 1024 * 1024
LIMIT = 3.0  # times the source's size


def write_source(path):
    """Writes the source a subroutine at a time: the child's peak resident size counts what this
    process held when it forked, so the text is never held here."""
    body = "".join("计数 ＝ 计数 ＋ %d  ' 注释\r\n" % k for k in range(12))
    total, i = 0, 0
    with open(path, "wb") as f:
        f.write(".版本 2\r\n\r\n".encode("gb18030"))
        while total < SOURCE_BYTES:
            sub = (".子程序 子程序%d, 整数型\r\n.局部变量 计数, 整数型\r\n\r\n%s返回 (计数)\r\n\r\n"
                   % (i, body)).encode("gb18030")
            f.write(sub)
            total += len(sub)
            i += 1
    return os.path.getsize(path)


def main():
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "big.e.txt")
        size = write_source(path)
        proc = subprocess.Popen([cli, "render", path], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        page_bytes = 0
        while True:
            chunk = proc.stdout.read(1 << 20)
            if not chunk:
                break
            page_bytes += len(chunk)
        error = proc.stderr.read()
        proc.wait(timeout=600)
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
        print("source %d bytes, page %d bytes, peak resident %d bytes (%.2f times the source)"
              % (size, page_bytes, peak, peak / size))
        if proc.returncode != 0:
            print("FAILED: exit %d: %s" % (proc.returncode, error.decode(errors="replace")))
            return 1
        if page_bytes < 3 * size:
            print("FAILED: the page is smaller than expected; the check would prove nothing")
            return 1
        if peak > LIMIT * size:
            print("FAILED: peak resident size over %.1f times the source" % LIMIT)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
