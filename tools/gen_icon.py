#!/usr/bin/env python3
"""Writes the game's icon, packaging/icons/org.discpass.DiscPass.svg and .png (256 x 256), from one
list of shapes: the main menu's picture of a throw (two red discs joined by the target line, the
yellow disc below and the dotted path between) on the menu's blue. Pure Python, deterministic:
re-running it changes nothing unless this script changed."""
import os
import struct
import zlib

SIZE = 256
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons")
NAME = "org.discpass.DiscPass"

TOP, BOTTOM = (0x5A, 0x8B, 0xFF), (0x3A, 0x5E, 0xF2)  # the background's vertical gradient
CORNER = 56

# (kind, parameters, colour, opacity), back to front.
SHAPES = [
    ("capsule", (88, 100, 168, 100, 6), (0x39, 0xD9, 0x8A), 1.0),
    ("circle", (66, 100, 31), (0xFF, 0x4D, 0x6D), 1.0),
    ("circle", (66, 100, 19), (0xFF, 0xEC, 0xEF), 1.0),
    ("circle", (190, 100, 31), (0xFF, 0x4D, 0x6D), 1.0),
    ("circle", (190, 100, 19), (0xFF, 0xEC, 0xEF), 1.0),
    ("circle", (141, 126, 5.5), (0xD6, 0xE2, 0xFF), 0.9),
    ("circle", (133, 147, 5.5), (0xD6, 0xE2, 0xFF), 0.9),
    ("circle", (125, 168, 5.5), (0xD6, 0xE2, 0xFF), 0.9),
    ("circle", (112, 204, 34), (0xFF, 0xC8, 0x3D), 1.0),
    ("circle", (112, 204, 22), (0xFF, 0xF7, 0xE6), 1.0),
]


def hexc(c):
    return "#%02X%02X%02X" % c


def write_svg(path):
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
        '  <defs>',
        '    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">',
        f'      <stop offset="0" stop-color="{hexc(TOP)}"/>',
        f'      <stop offset="1" stop-color="{hexc(BOTTOM)}"/>',
        '    </linearGradient>',
        '  </defs>',
        f'  <rect width="{SIZE}" height="{SIZE}" rx="{CORNER}" fill="url(#sky)"/>',
    ]
    for kind, p, colour, opacity in SHAPES:
        extra = "" if opacity >= 1.0 else f' fill-opacity="{opacity}"'
        if kind == "circle":
            parts.append(f'  <circle cx="{p[0]}" cy="{p[1]}" r="{p[2]}" fill="{hexc(colour)}"{extra}/>')
        else:
            x0, y0, x1, y1, r = p
            parts.append(f'  <line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" stroke="{hexc(colour)}" '
                         f'stroke-width="{2 * r}" stroke-linecap="round"/>')
    parts.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")


def inside(kind, p, x, y):
    if kind == "circle":
        return (x - p[0]) ** 2 + (y - p[1]) ** 2 <= p[2] ** 2
    x0, y0, x1, y1, r = p
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
    return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= r * r


def in_background(x, y):
    cx = min(max(x, CORNER), SIZE - CORNER)
    cy = min(max(y, CORNER), SIZE - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER ** 2


def write_png(path):
    n = 4  # samples per axis
    offsets = [(i + 0.5) / n for i in range(n)]
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for oy in offsets:
                y = py + oy
                t = y / SIZE
                sky = tuple(TOP[i] + (BOTTOM[i] - TOP[i]) * t for i in range(3))
                for ox in offsets:
                    x = px + ox
                    if not in_background(x, y):
                        continue
                    c = list(sky)
                    for kind, p, colour, opacity in SHAPES:
                        if inside(kind, p, x, y):
                            c = [c[i] * (1 - opacity) + colour[i] * opacity for i in range(3)]
                    for i in range(3):
                        acc[i] += c[i]
                    acc[3] += 1.0
            a = acc[3] / (n * n)
            if acc[3] > 0:
                rgb = [round(acc[i] / acc[3]) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [round(a * 255)])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_svg(os.path.join(OUT, NAME + ".svg"))
    write_png(os.path.join(OUT, NAME + ".png"))
