#!/usr/bin/env python3
"""Makes the installed app's icons from the program's icon (an SVG): 192 and 512 pixels as
it is, and a maskable 512-pixel one whose drawing is shrunk into the middle 80 % circle
(the part that every mask shape keeps) on the icon's own background colour. Each is
stored as an 8-bit palette PNG when it has at most 256 colours (the flat drawing has), a
third of the size of rsvg-convert's RGBA output.
    icons.py <vessmar.svg> <site folder> <rsvg-convert>"""
import pathlib
import re
import struct
import subprocess
import sys
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def pixels(data):
    """The width, height and RGBA pixel rows of a non-interlaced 8-bit RGB or RGBA PNG."""
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", dict(chunks(data))[b"IHDR"])
    assert depth == 8 and colour in (2, 6) and interlace == 0
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(body for kind, body in chunks(data) if kind == b"IDAT"))
    stride = width * channels
    previous, rows = bytearray(stride), []
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up, corner = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        previous = line
        if channels == 3:
            line = b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3))
        rows.append(bytes(line))
    return width, height, rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, rows):
    """The pixels as a PNG: with a palette (and its alpha values) when 256 colours suffice."""
    colours = sorted({row[i:i + 4] for row in rows for i in range(0, len(row), 4)})
    if len(colours) > 256:
        header, body, extra = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0), rows, b""
    else:
        index = {colour: i for i, colour in enumerate(colours)}
        header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
        body = [bytes(index[row[i:i + 4]] for i in range(0, len(row), 4)) for row in rows]
        extra = chunk(b"PLTE", b"".join(c[:3] for c in colours))
        if any(c[3] != 255 for c in colours):
            extra += chunk(b"tRNS", bytes(c[3] for c in colours))
    data = zlib.compress(b"".join(b"\x00" + row for row in body), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data)
            + chunk(b"IEND", b""))


def render(svg, size, rsvg):
    return subprocess.run([rsvg, "-w", str(size), "-h", str(size), "/dev/stdin"], input=svg,
                          check=True, capture_output=True).stdout


def maskable(svg):
    """The drawing scaled by 0.66 about the centre on a full square of its background: its
    corners lie within 38 units of the centre of the 64-unit square, so afterwards within
    25.1, inside the safe circle's radius of 25.6 (40 % of the side)."""
    text = svg.decode()
    side = int(re.search(r'viewBox="0 0 (\d+) \d+"', text).group(1))
    background = re.search(r'<rect[^>]*fill="([^"]+)"', text).group(1)
    drawing = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
    half = side // 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" '
            f'viewBox="0 0 {side} {side}"><rect width="{side}" height="{side}" fill="{background}"/>'
            f'<g transform="translate({half} {half}) scale(0.66) translate(-{half} -{half})">'
            f"{drawing}</g></svg>").encode()


source, site, rsvg = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
svg = source.read_bytes()
for name, drawing, size in (("icon-192.png", svg, 192), ("icon-512.png", svg, 512),
                            ("icon-maskable-512.png", maskable(svg), 512)):
    (site / name).write_bytes(png(*pixels(render(drawing, size, rsvg))))
