#!/usr/bin/env python3
"""Makes the installed app's icons from the program's icon (an SVG), each as icons.json
lists it (its file, its size in pixels, and whether it is maskable): as it is, or maskable,
its drawing shrunk into the middle 80 % circle (the part that every mask shape keeps) on
the icon's own background colour, as iOS's home screen takes it too (apple-touch-icon.png:
iOS rounds the corners itself and shows transparency as black). Each is stored as an
8-bit palette PNG when it has at most 256 colours (the flat drawing has), a third of the
size of rsvg-convert's RGBA output.
    icons.py <vessmar.svg> <icons.json> <site folder> <rsvg-convert>"""
import json
import pathlib
import re
import struct
import subprocess
import sys
import zlib

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "form" / "icon"))
from pngfile import chunk, rgba_rows  # noqa: E402


def png(width, height, rows):
    """The pixels as a PNG: with a palette (and its alpha values) when 256 colours suffice."""
    colours = sorted({row[i : i + 4] for row in rows for i in range(0, len(row), 4)})
    if len(colours) > 256:
        header, body, extra = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0), rows, b""
    else:
        index = {colour: i for i, colour in enumerate(colours)}
        header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
        body = [bytes(index[row[i : i + 4]] for i in range(0, len(row), 4)) for row in rows]
        extra = chunk(b"PLTE", b"".join(c[:3] for c in colours))
        if any(c[3] != 255 for c in colours):
            extra += chunk(b"tRNS", bytes(c[3] for c in colours))
    data = zlib.compress(b"".join(b"\x00" + row for row in body), 9)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + extra
        + chunk(b"IDAT", data)
        + chunk(b"IEND", b"")
    )


def render(svg, size, rsvg):
    return subprocess.run(
        [rsvg, "-w", str(size), "-h", str(size), "/dev/stdin"],
        input=svg,
        check=True,
        capture_output=True,
    ).stdout


def maskable(svg):
    """The drawing scaled by 0.66 about the centre on a full square of its background: its
    corners lie within 38 units of the centre of the 64-unit square, so afterwards within
    25.1, inside the safe circle's radius of 25.6 (40 % of the side)."""
    text = svg.decode()
    side = int(re.search(r'viewBox="0 0 (\d+) \d+"', text).group(1))
    background = re.search(r'<rect[^>]*fill="([^"]+)"', text).group(1)
    drawing = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
    half = side // 2
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" '
        f'viewBox="0 0 {side} {side}"><rect width="{side}" height="{side}" fill="{background}"/>'
        f'<g transform="translate({half} {half}) scale(0.66) translate(-{half} -{half})">'
        f"{drawing}</g></svg>"
    ).encode()


source, icons, site, rsvg = (
    pathlib.Path(sys.argv[1]),
    pathlib.Path(sys.argv[2]),
    pathlib.Path(sys.argv[3]),
    sys.argv[4],
)
svg = source.read_bytes()
for icon in json.loads(icons.read_text(encoding="utf-8")):
    drawing = maskable(svg) if icon["maskable"] else svg
    (site / icon["file"]).write_bytes(png(*rgba_rows(render(drawing, icon["size"], rsvg))))
