#!/usr/bin/env python3
"""Every real source renders without the fatal-error block, with every option. A source that the
IDE's rules render keeps that page byte for byte (the same bytes as `codelark-cli render
--strict`); any other page must read, for an HTML5 parser, as well-formed tables.

usage: real_sources_check.py CODELARK_CLI SOURCE_DIRECTORY
Exits 77 (skipped) when the directory holds no sources.
"""
import concurrent.futures
import itertools
import pathlib
import subprocess
import sys

import html5lib

FATAL = "转换过程中遇到致命错误".encode("gb18030")
CONTROL = "含有控制字符".encode("gb18030")
XHTML = "{http://www.w3.org/1999/xhtml}"
# The pages the IDE's rules give hold stray end tags and tables opened inside an open table (the
# layout copies the IDE's, slips included), both of which every HTML parser ends the same way. Anything else (text or cells
# moved out of a table, a table left inside a cell, a table open at the end) is a fault.
TOLERATED = {"unexpected-end-tag", "unexpected-start-tag-implies-end-tag",
             "unexpected-cell-end-tag"}
OPTIONS = ["--declarations-only", "--credit", "--no-source-box"]


def render(cli, source, options):
    return subprocess.run([cli, "render", *options, str(source)], check=True,
                          stdout=subprocess.PIPE).stdout


def structure_faults(page):
    parser = html5lib.HTMLParser(strict=False)
    fragment = parser.parseFragment(page.decode("gb18030"))
    faults = [f"parser: {code} at {line}:{column}" for (line, column), code, _ in parser.errors
              if code not in TOLERATED]
    if (fragment.text or "").strip():
        faults.append(f"text before the first table: {fragment.text[:40]!r}")
    for element in fragment:
        if (element.tail or "").strip():
            faults.append(f"text between tables: {element.tail[:40]!r}")
    for table in fragment.iter(XHTML + "table"):
        if any(inner is not table for inner in table.iter(XHTML + "table")):
            faults.append("a table inside a table")
    return faults


def check_source(cli, source):
    failures = []
    for count in range(len(OPTIONS) + 1):
        for options in itertools.combinations(OPTIONS, count):
            label = f"{source.name} {' '.join(options)}"
            page = render(cli, source, options)
            strict = render(cli, source, [*options, "--strict"])
            if FATAL in page or CONTROL in page:
                failures.append(f"{label}: error block")
            if FATAL not in strict:
                if page != strict:
                    failures.append(f"{label}: differs from the page of --strict")
                continue  # the IDE's rules made it, stray tags and all
            # The credit and the source box are fixed blocks after the rest of the page, each
            # opened by "<br />": the page with neither and the page with both show how the
            # rest ends and what follows it, so the parser reads those two.
            if "--credit" in options and "--no-source-box" in options:
                continue
            if "--credit" not in options and "--no-source-box" not in options:
                continue
            failures += [f"{label}: {fault}" for fault in structure_faults(page)[:5]]
    return failures


def main():
    cli, directory = sys.argv[1], pathlib.Path(sys.argv[2])
    sources = sorted(directory.glob("*.txt")) if directory.is_dir() else []
    if not sources:
        print(f"no sources in {directory}: skipped")
        return 77
    # The largest first, so that the workers end together.
    sources.sort(key=lambda path: -path.stat().st_size)
    with concurrent.futures.ProcessPoolExecutor(max_workers=2) as pool:
        results = list(pool.map(check_source, [cli] * len(sources), sources))
    failures = [failure for result in results for failure in result]
    print(f"{len(sources)} sources, {len(sources) * 8} pages")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
