#!/usr/bin/env python3
"""Compares two PNG pictures (8-bit RGB or RGBA, as the game writes them) pixel by pixel.

    tools/compare_pictures.py BEFORE.png AFTER.png [DIFF.png]

Prints the mean and largest difference per channel (0..255) and the share of pixels that differ
by more than 8 and by more than 32 in any channel; DIFF.png, if given, shows the differences
(white: none, black: 64 or more). Exits 1 when the sizes differ. Standard library only.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6) or body[12] != 0:
                raise SystemExit(f"{path}: only 8-bit RGB/RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_grey_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    w1, h1, c1, a = read_png(sys.argv[1])
    w2, h2, c2, b = read_png(sys.argv[2])
    if (w1, h1) != (w2, h2):
        print(f"sizes differ: {w1} x {h1} against {w2} x {h2}")
        return 1
    total, largest, over8, over32, diff_rows = 0, 0, 0, 0, []
    for y in range(h1):
        ra, rb, out = a[y], b[y], bytearray(w1)
        for x in range(w1):
            d = max(abs(ra[x * c1 + k] - rb[x * c2 + k]) for k in range(3))
            total += sum(abs(ra[x * c1 + k] - rb[x * c2 + k]) for k in range(3))
            largest = max(largest, d)
            over8 += d > 8
            over32 += d > 32
            out[x] = max(0, 255 - 4 * d)
        diff_rows.append(out)
    n = w1 * h1
    print(f"{sys.argv[2]}: mean {total / (3 * n):.2f}, largest {largest}, "
          f"pixels over 8: {100.0 * over8 / n:.2f} %, over 32: {100.0 * over32 / n:.2f} %")
    if len(sys.argv) > 3:
        write_grey_png(sys.argv[3], w1, h1, diff_rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
