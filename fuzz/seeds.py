#!/usr/bin/env python3
"""Writes the fuzzers' starting corpora from the behaviour table's field texts.

    fuzz/seeds.py form/tests/behaviour.tsv CORPUS_ROOT

Every text the table puts into a field (press, paste and type rows) becomes a seed of
strtoint_fuzz, and every press row a seed of press_fuzz, in the fuzzers' input encoding
(fuzz/fuzztext.h): ASCII bytes stand for themselves, any other UTF-16 code unit is an
escape byte (0x80) and the unit's two bytes, high first; press_fuzz's first byte chooses
the separator (its value modulo 4, see press_fuzz.cpp) and where n ends (its value
divided by 4). Beside them, the ten digits of every script that Unicode gives decimal
digits (general category Nd, in this Python's Unicode version), as a text alone and
as n of a press: no reading may take any of them for a digit.
"""
import hashlib
import pathlib
import sys
import unicodedata

SEPARATORS = [",", ".", "\u066b", "7"]  # as in press_fuzz.cpp
ESCAPE = 0x80  # any byte from 0x80 up, as in fuzztext.h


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
    """The fuzzers' bytes for `text`."""
    units = text.encode("utf-16-be")
    out = bytearray()
    for i in range(0, len(units), 2):
        if units[i] == 0 and units[i + 1] < 0x80:
            out.append(units[i + 1])
        else:
            out += bytes([ESCAPE, units[i], units[i + 1]])
    return bytes(out)


def digit_runs():
    """The ten digits of each script, "0123456789" in its own digits, ASCII's left out."""
    for code in range(0x80, sys.maxunicode + 1):
        char = chr(code)
        if unicodedata.category(char) == "Nd" and unicodedata.digit(char) == 0:
            yield "".join(chr(code + d) for d in range(10))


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
            write(root / "strtoint_fuzz", encode(text))
        if kind == "press" and fields[1] in SEPARATORS:
            press(root, fields[1], fields[2], fields[3])
    for digits in digit_runs():
        write(root / "strtoint_fuzz", encode(digits))
        press(root, ",", digits, "1")


def press(root, separator, n, k):
    """A seed of press_fuzz, when n is short enough for the first byte to say where it ends."""
    n_bytes = encode(n)
    if len(n_bytes) < 64:
        first = len(n_bytes) * 4 + SEPARATORS.index(separator)
        write(root / "press_fuzz", bytes([first]) + n_bytes + encode(k))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
