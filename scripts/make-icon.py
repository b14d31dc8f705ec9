#!/usr/bin/env python3
"""Regenerates the program icon from form/icon/vessmar.svg: the 64x64 PNG (8-bit RGBA, fully
opaque), the same pixels raw (form/icon/vessmar.rgba, row by row, R G B A: the program embeds
them, so that showing its icon needs no image decoder) and the Windows ICO
(win32/vessmar.ico: that one 32-bit image, stored as PNG inside the ICO as Windows Vista
and later read it).
Needs rsvg-convert (Debian: librsvg2-bin)."""
import pathlib
import struct
import subprocess
import sys

top = pathlib.Path(__file__).resolve().parent.parent
icon = top / "form" / "icon"
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(icon))
from pngfile import rgba_png, rgba_rows  # noqa: E402


rendered = subprocess.run(
    ["rsvg-convert", "-w", "64", "-h", "64", str(icon / "vessmar.svg")],
    check=True,
    capture_output=True,
).stdout
width, height, rows = rgba_rows(rendered)
(icon / "vessmar.rgba").write_bytes(b"".join(rows))
image = rgba_png(width, height, rows)
(icon / "vessmar.png").write_bytes(image)
header = struct.pack("<HHH", 0, 1, 1)  # reserved, type icon, one image
entry = struct.pack("<BBBBHHII", 64, 64, 0, 0, 1, 32, len(image), 6 + 16)
(top / "win32" / "vessmar.ico").write_bytes(header + entry + image)
