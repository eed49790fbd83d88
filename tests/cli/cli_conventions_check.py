"""Checks codelark-cli's conventions on the built program.

Help and version go to standard output with exit 0; every call that cannot run says what was wrong
in one line on standard error and exits non-zero, leaving standard output empty.
"""
import os
import re
import subprocess
import sys
import tempfile

cli, version = sys.argv[1:3]
failures = []


def run(*args, stdin=b""):
    return subprocess.run([cli, *args], input=stdin, capture_output=True, timeout=60)


def expect(condition, what, result=None):
    if not condition:
        detail = ""
        if result is not None:
            detail = " (exit %d, stdout %r, stderr %r)" % (
                result.returncode, result.stdout[:200], result.stderr[:200])
        failures.append(what + detail)


result = run("--version")
expect(result.returncode == 0 and result.stdout == ("codelark-cli %s\n" % version).encode(),
       "--version", result)

result = run("--help")
expect(result.returncode == 0 and result.stdout.startswith(b"usage: codelark-cli COMMAND")
       and not result.stderr, "--help", result)
commands = re.findall(rb"^  ([a-z][a-z-]+) ", result.stdout.split(b"Options:")[0], re.M)
expect(len(commands) >= 7, "the overview lists the commands", result)
# Every explanation starts in one column, the options' too.
columns = {len(m.group(1)) for m in re.finditer(rb"^(  [a-z-]+ +)\S", result.stdout, re.M)}
expect(len(columns) == 1, "the overview's explanations in one column", result)

for command in commands:
    name = command.decode()
    result = run(name, "--help")
    expect(result.returncode == 0 and not result.stderr
           and result.stdout.startswith(("usage: codelark-cli %s" % name).encode()),
           "%s --help" % name, result)

with tempfile.TemporaryDirectory() as work:
    missing = os.path.join(work, "missing")
    wrong_calls = [
        (),
        ("no-such-command",),
        ("tree",),
        ("tree", missing),
        ("search", missing, "abc"),
        ("render", "--no-such-option"),
        ("render", missing),
        ("render", work),  # a directory is no source text
        ("regex",),
        ("regex", "a", missing),
        ("regex", "a", work),
        ("declaration", missing),
        ("declaration", work),
        ("export", missing, os.path.join(work, "out")),
        ("import", missing, os.path.join(work, "lib")),
        ("check",),
        ("check", missing),
    ]
    for args in wrong_calls:
        result = run(*args)
        lines = result.stderr.decode("utf-8", "replace").splitlines()
        expect(result.returncode not in (0, 134, 139) and result.returncode > 0
               and len(lines) == 1 and not result.stdout,
               "codelark-cli %s: one line on stderr and a non-zero exit" % " ".join(args), result)

if failures:
    print("FAILED:\n  " + "\n  ".join(failures))
    sys.exit(1)
print("passed: %d commands" % len(commands))
