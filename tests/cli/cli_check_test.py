#!/usr/bin/env python3
"""codelark-cli check on a library whose memo file was damaged below the database:
cli_check_test.py CODELARK_CLI. The damaged code is listed by node and the exit code says so;
an intact library, and one the command cannot open, are told apart."""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

SOURCE = ".版本 2\r\n\r\n.子程序 {name}\r\n\r\n' MARKER-{name}\r\n"


def run(cli, *args):
    proc = subprocess.run([cli] + list(args), capture_output=True, timeout=120)
    return proc.returncode, proc.stdout.decode("utf-8"), proc.stderr.decode("utf-8", "replace")


def main():
    cli = sys.argv[1]
    failures = []

    def expect(condition, what, result):
        if not condition:
            failures.append("%s: %r" % (what, result))

    with tempfile.TemporaryDirectory() as tmp:
        sources, library = os.path.join(tmp, "src"), os.path.join(tmp, "lib")
        os.mkdir(sources)
        for name in ("Alpha", "Beta"):
            with open(os.path.join(sources, name + ".txt"), "wb") as f:
                f.write(SOURCE.format(name=name).encode("gb18030"))
        subprocess.run([cli, "import-sources", sources, library], check=True,
                       capture_output=True, timeout=120)

        result = run(cli, "check", library)
        expect(result[0] == 0 and result[1].endswith("0 of 6 texts damaged\n"), "intact", result)

        edt = os.path.join(library, "Codelark.edt")
        with open(edt, "rb") as f:
            data = f.read()
        with open(edt, "wb") as f:
            f.write(data.replace(b"MARKER-Beta", b"MARKER-Bet4"))
        result = run(cli, "check", library)
        lines = result[1].splitlines()
        expect(result[0] == 3 and len(lines) == 2 and lines[0].split("\t")[1:] == ["code", "Beta"]
               and lines[1] == "1 of 6 texts damaged", "damaged", result)

        with open(edt, "wb") as f:
            f.write(b"not a database")
        result = run(cli, "check", library)
        expect(result[0] == 1 and len(result[2].splitlines()) == 1 and not result[1],
               "not a library", result)

    if failures:
        print("FAILED:\n  " + "\n  ".join(failures))
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
