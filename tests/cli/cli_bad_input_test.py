#!/usr/bin/env python3
"""codelark-cli given bad input: cli_bad_input_test.py CODELARK_CLI DATA_DIR.

Every case runs the real program and checks its exit code, its standard error (one line that says
why) and, where matches are printed, the match count."""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True


def run(cli, args, stdin=b""):
    proc = subprocess.run([cli] + args, input=stdin, capture_output=True, timeout=120)
    return proc.returncode, proc.stdout, proc.stderr.decode("utf-8", "replace")


def main():
    cli, data = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        directory = os.path.join(tmp, "a folder")
        os.mkdir(directory)
        missing = os.path.join(tmp, "missing.txt")
        runs = os.path.join(tmp, "runs.txt")
        with open(runs, "wb") as f:
            f.write(((b"a" * 27) + b"!") * 45)  # 1,260 bytes: many positions, none capped alone
        one_run = os.path.join(tmp, "one_run.txt")
        with open(one_run, "wb") as f:
            f.write(b"a" * 1239 + b"!")
        numbers = os.path.join(tmp, "numbers.txt")
        with open(numbers, "wb") as f:
            f.write(b"12 34 " + b"a" * 1239 + b"!")
        asm = os.path.join(data, "asm_bytes.txt")
        asm_pattern = "(\\d+,? ?)+\\}\\) '"

        # (arguments, exit code, words stderr must hold, printed match count or None)
        cases = [
            (["render", directory], 1, ["cannot read", "a folder", "directory"], None),
            (["declaration", directory], 1, ["cannot read", "directory"], None),
            (["regex", "a", directory], 1, ["cannot read", "directory"], None),
            (["render", missing], 1, ["cannot read", "missing.txt", "No such file"], None),
            (["declaration", missing], 1, ["cannot read", "No such file"], None),
            (["regex", "a", missing], 1, ["cannot read", "No such file"], None),
            (["regex", "a(b", asm], 2, ["invalid pattern", "missing )"], None),
            (["regex", "[z-a]", asm], 2, ["invalid pattern", "range out of order"], None),
            (["regex", "a**", asm], 2, ["invalid pattern", "nothing to repeat"], None),
            (["regex", "a{3,2}", asm], 2, ["invalid pattern", "out of order"], None),
            (["regex", "(a|aa)+$", runs], 3, ["work cap"], 0),
            (["regex", "(a|aa)+$", one_run], 3, ["work cap"], 0),
            (["regex", "--global", "\\d+|(a|aa)+$", numbers], 3, ["work cap"], 2),
            (["regex", asm_pattern, asm], 0, [], 1),
            # A later position reaching the cap keeps the matches found before it.
            (["regex", "--global", asm_pattern, asm], 3, ["work cap"], 2),
            (["regex", "--global", "\\d+", numbers], 0, [], 2),
            # Patterns come as UTF-8: anything else is refused, not searched for as mangled text.
            (["regex", b"\xd6\xd0", asm], 2, ["invalid pattern", "UTF-8", "byte 1"], None),
            (["regex", b"ab\xff", asm], 2, ["invalid pattern", "UTF-8", "byte 3"], None),
            (["regex", b"a\xe4\xb8", asm], 2, ["invalid pattern", "UTF-8", "byte 2"], None),
            (["regex", b"\xc0\xaf", asm], 2, ["invalid pattern", "UTF-8", "byte 1"], None),
            (["regex", b"\xed\xa0\x80", asm], 2, ["invalid pattern", "UTF-8", "byte 1"], None),
            (["regex", b"\xf4\x90\x80\x80", asm], 2, ["invalid pattern", "UTF-8"], None),
            (["regex", "--utf8", "中|\U0001F600", "-"], 0, [], 0),
        ]
        for args, code, words, count in cases:
            got_code, out, err = run(cli, args)
            lines = err.splitlines()
            problems = []
            if got_code != code:
                problems.append("exit %d, wanted %d" % (got_code, code))
            if words and len(lines) != 1:
                problems.append("%d lines on stderr" % len(lines))
            if not words and lines:
                problems.append("unexpected stderr")
            problems += ["stderr lacks %r" % w for w in words if w not in err]
            if count is not None:
                first = out.split(b"\n", 1)[0]
                if first != str(count).encode():
                    problems.append("count %r, wanted %d" % (first, count))
            if problems:
                failures.append("%r: %s (stderr %r)" % (args, "; ".join(problems), err))
    for failure in failures:
        print("FAILED " + failure)
    print("%s" % ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
