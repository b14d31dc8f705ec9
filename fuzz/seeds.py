#!/usr/bin/env python3
"""Writes the fuzzers' starting corpora from the behaviour table's field texts.

    fuzz/seeds.py form/tests/behaviour.tsv CORPUS_ROOT

Every text the table puts into a field (press, paste and type rows) becomes a seed of
strtoint_fuzz, and every press row a seed of press_fuzz, in the fuzzers' input encoding
(fuzz/fuzztext.h): ASCII bytes stand for themselves, any other UTF-16 code unit from
U+8000 up is two bytes, high first; press_fuzz's first byte chooses the separator
(its value modulo 4, see press_fuzz.cpp) and where n ends (its value divided by 4).
Texts with a code unit between U+0080 and U+7FFF have no encoding and are left out.
"""
import hashlib
import pathlib
import sys

SEPARATORS = [",", ".", "\u066b", "7"]  # as in press_fuzz.cpp


def unescape(field):
    if field == "\\e":
        return ""
    out, i = [], 0
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field):
            out.append({"t": "\t", "n": "\n", "r": "\r", "0": "\0", "\\": "\\"}[field[i + 1]])
            i += 2
        else:
            out.append(field[i])
            i += 1
    return "".join(out)


def encode(text):
    """The fuzzers' bytes for `text`, or None when a code unit has no encoding."""
    units = text.encode("utf-16-be")
    out = bytearray()
    for i in range(0, len(units), 2):
        unit = units[i] << 8 | units[i + 1]
        if unit < 0x80:
            out.append(unit)
        elif unit >= 0x8000:
            out += bytes([units[i], units[i + 1]])
        else:
            return None
    return bytes(out)


def write(folder, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def main(table, root):
    root = pathlib.Path(root)
    for line in pathlib.Path(table).read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        fields = [unescape(f) for f in line.split("\t")]
        kind = fields[0]
        texts = {"press": fields[2:4], "paste": fields[2:5], "type": fields[2:5]}.get(kind, [])
        for text in texts:
            data = encode(text)
            if data is not None:
                write(root / "strtoint_fuzz", data)
        if kind == "press" and fields[1] in SEPARATORS:
            n, k = encode(fields[2]), encode(fields[3])
            if n is not None and k is not None and len(n) < 64:
                first = len(n) * 4 + SEPARATORS.index(fields[1])
                write(root / "press_fuzz", bytes([first]) + n + k)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
