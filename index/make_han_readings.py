#!/usr/bin/env python3
"""make_han_readings.py UNIHAN_READINGS OUTPUT_CPP

Writes the Mandarin readings of every Han character of the Unicode Han database's readings file
(Unihan_Readings.txt, plain or .bz2, as Debian's unicode-data ships it) as the C++ tables that
index/han_readings.cpp looks up, tone marks dropped and ü spelled both "u" and "v" (as pinyin
input methods type it).

Which readings count: the customary one (kMandarin) first, then every reading of the modern
dictionaries (kXHC1983, kTGHZ2013) and of the frequency counts (kHanyuPinlu). A character that
none of the modern dictionaries lists (rare and traditional characters) adds the readings of the
historical dictionary (kHanyuPinyin) instead; for the others that dictionary adds only archaic
readings, which would turn up names nobody meant.
"""
import bz2
import sys
import unicodedata

MODERN = ("kMandarin", "kXHC1983", "kTGHZ2013", "kHanyuPinlu")
HISTORICAL = "kHanyuPinyin"
DICTIONARIES = ("kXHC1983", "kTGHZ2013")


def readings_of(value):
    """The readings of one field's value: "0211.050:dàn 1113.040:tán", "dàn(313) tán(50)",
    "10048.060:liǎo,le,liào" or "le"."""
    out = []
    for entry in value.split():
        entry = entry.rsplit(":", 1)[-1]
        entry = entry.split("(", 1)[0]
        out.extend(r for r in entry.split(",") if r)
    return out


def spellings_of(reading):
    """The ASCII spellings of one reading, tone marks dropped; none when it has other letters."""
    plain = ""
    umlaut = False
    for c in unicodedata.normalize("NFD", reading.lower()):
        if c == "\u0308":
            umlaut = True
        elif unicodedata.category(c) == "Mn":
            continue
        elif "a" <= c <= "z":
            plain += c
        else:
            return []
    if not plain:
        return []
    if umlaut:
        # ü is typed as "u" (as the tone-free spelling writes it) or as "v".
        return [plain, plain.replace("u", "v")] if "u" in plain else [plain]
    return [plain]


def load(path):
    opener = bz2.open if path.endswith(".bz2") else open
    fields = {}
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in MODERN or field == HISTORICAL:
                fields.setdefault(int(code[2:], 16), {})[field] = value
    table = {}
    for code, by_field in fields.items():
        order = list(MODERN)
        if not any(d in by_field for d in DICTIONARIES):
            order.append(HISTORICAL)
        spellings = []
        for field in order:
            for reading in readings_of(by_field.get(field, "")):
                for spelling in spellings_of(reading):
                    if spelling not in spellings:
                        spellings.append(spelling)
        if spellings:
            table[code] = spellings
    return table


def write(table, out_path):
    syllables = sorted({s for spellings in table.values() for s in spellings})
    number = {s: i for i, s in enumerate(syllables)}
    lines = [
        "// Made by index/make_han_readings.py from the Unicode Han database's readings; not to be",
        "// edited.",
        '#include "index/han_readings_data.h"',
        "",
        "namespace codelark::index::han_readings_data {",
        "",
        "const char* const kSyllables[] = {",
    ]
    lines += ['    "%s",' % s for s in syllables]
    lines += ["};", "const std::size_t kSyllableCount = %d;" % len(syllables), ""]
    lines.append("const HanEntry kEntries[] = {")
    first = 0
    codes = sorted(table)
    for code in codes:
        lines.append("    {0x%X, %d}," % (code, first))
        first += len(table[code])
    lines += ["};", "const std::size_t kEntryCount = %d;" % len(codes), ""]
    lines.append("const std::uint16_t kReadingSyllables[] = {")
    row = []
    for code in codes:
        row += [str(number[s]) for s in table[code]]
    for i in range(0, len(row), 16):
        lines.append("    " + ", ".join(row[i : i + 16]) + ",")
    lines += ["};", "const std::size_t kReadingCount = %d;" % len(row), "", "}  // namespace codelark::index::han_readings_data", ""]
    text = "\n".join(lines)
    try:
        with open(out_path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    table = load(sys.argv[1])
    if not table:
        sys.exit("%s: no Mandarin readings found" % sys.argv[1])
    write(table, sys.argv[2])


if __name__ == "__main__":
    main()
