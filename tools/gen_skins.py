#!/usr/bin/env python3
"""Writes the disc skins: one picture per skin (the disc's top face seen from above, 256 x 256
RGBA PNG, transparent outside the face) under assets/Resources/Textures/Skins/, and the catalogue
assets/Resources/Skins/DiscSkins.json that the shop and the discs read (id, name, shop tab, price
in coins, picture). Every picture is drawn here from a few shapes, so the repository holds no
downloaded art. Run from anywhere; the output is deterministic."""
import json
import math
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")
SIZE = 256
SAMPLES = 3  # per axis, for smooth edges


def write_png(path, width, height, rows):
    """rows: top row first, each a bytes object of width * 4 RGBA bytes."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def hexrgb(h):
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    return tuple(max(0.0, min(1.0, x * k)) for x in c)


# ---- patterns: colour at (u, v) on the face, u right, v up, both in -1..1, r = |(u, v)| <= 1 ----

def two_tone(base, cap, cap_r=0.6):
    def f(u, v, r, a):
        return cap if r < cap_r else base
    return f


def stripes(a_col, b_col, width=0.3, share=0.62, angle=35):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    def f(u, v, r, a):
        t = (u * ca + v * sa) / width
        return a_col if (t - math.floor(t)) < share else b_col
    return f


def dots(base, dot, spacing=0.46, radius=0.13):
    def f(u, v, r, a):
        row = round(v / (spacing * 0.866))
        x = u - (spacing / 2 if row % 2 else 0.0)
        cx = round(x / spacing) * spacing
        cy = row * spacing * 0.866
        return dot if math.hypot(x - cx, v - cy) < radius else base
    return f


def checker(a_col, b_col, cells=4):
    def f(u, v, r, a):
        i = math.floor((u + 1) * cells / 2)
        j = math.floor((v + 1) * cells / 2)
        return a_col if (i + j) % 2 == 0 else b_col
    return f


def bullseye(a_col, b_col, band=0.2):
    def f(u, v, r, a):
        return a_col if int(r / band) % 2 == 0 else b_col
    return f


def star_shape(u, v, cx, cy, size, turn):
    """Inside a five-pointed star of outer radius `size` centred at (cx, cy)?"""
    dx, dy = u - cx, v - cy
    d = math.hypot(dx, dy)
    if d > size:
        return False
    ang = math.atan2(dy, dx) - turn
    k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
    # radius of the star's edge at this angle: between the tips (size) and the notches (0.42 size)
    t = abs(k - 0.5) * 2
    edge = 0.42 * size + (size - 0.42 * size) * t ** 1.6
    return d < edge


def starry(base, star, glow):
    stars = [(0.0, 0.05, 0.42, 0.3), (-0.5, 0.48, 0.2, 0.9), (0.52, 0.5, 0.17, 0.2), (-0.55, -0.42, 0.16, 1.3),
             (0.5, -0.45, 0.2, 0.6)]
    def f(u, v, r, a):
        for cx, cy, s, turn in stars:
            if star_shape(u, v, cx, cy, s, turn + math.pi / 2):
                return star
        near = min(math.hypot(u - cx, v - cy) / s for cx, cy, s, _ in stars)
        return mix(glow, base, min(1.0, (near - 0.9) / 0.8)) if near < 1.7 else base
    return f


def pinwheel(colors):
    n = len(colors)
    def f(u, v, r, a):
        k = int(((a + math.pi) / (2 * math.pi)) * n) % n
        return colors[k] if r > 0.16 else (1.0, 1.0, 1.0)
    return f


def watermelon(rind, pale, flesh, seed):
    seeds = []
    rnd = random.Random(7)
    for ring, count in ((0.3, 5), (0.55, 8)):
        for i in range(count):
            ang = 2 * math.pi * i / count + rnd.uniform(-0.2, 0.2)
            seeds.append((ring * math.cos(ang), ring * math.sin(ang), ang))
    def f(u, v, r, a):
        if r > 0.84:
            return rind
        if r > 0.76:
            return pale
        for cx, cy, ang in seeds:
            dx, dy = u - cx, v - cy
            # a small teardrop pointing outwards
            along = dx * math.cos(ang) + dy * math.sin(ang)
            across = -dx * math.sin(ang) + dy * math.cos(ang)
            if (along / 0.075) ** 2 + (across / 0.045) ** 2 < 1.0:
                return seed
        return flesh
    return f


def spiral(a_col, b_col, turns=2.2, arms=3):
    def f(u, v, r, a):
        t = (a * arms / (2 * math.pi) + r * turns * arms) % 1.0
        return a_col if t < 0.58 else b_col
    return f


def galaxy(inner, outer, sparkle):
    rnd = random.Random(11)
    sparks = [(rnd.uniform(-0.9, 0.9), rnd.uniform(-0.9, 0.9), rnd.uniform(0.02, 0.05)) for _ in range(26)]
    def f(u, v, r, a):
        swirl = 0.5 + 0.5 * math.sin(3 * a + 6 * r)
        c = mix(inner, outer, min(1.0, r * 0.9 + 0.15 * swirl))
        for cx, cy, s in sparks:
            d = math.hypot(u - cx, v - cy)
            if d < s * 2.2:
                c = mix(c, sparkle, max(0.0, 1 - d / (s * 2.2)) ** 1.5)
        return c
    return f


# ---- the face: pattern, then the rim, a soft shading and a gloss ----

def face_color(pattern, u, v):
    r = math.hypot(u, v)
    if r > 1.0:
        return None
    a = math.atan2(v, u)
    c = pattern(u, v, r, a)
    if r > 0.92:
        c = shade(c, 0.82)  # the bevel of the rim
    c = shade(c, 1.0 - 0.10 * r * r)
    # A soft gloss toward the upper left.
    g = math.exp(-(((u + 0.32) / 0.55) ** 2 + ((v - 0.38) / 0.42) ** 2))
    return mix(c, (1.0, 1.0, 1.0), 0.22 * g)


def draw(pattern):
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            inside = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    v = 1 - ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2
                    c = face_color(pattern, u * 1.02, v * 1.02)  # a pixel of margin round the face
                    if c is not None:
                        inside += 1
                        for i in range(3):
                            acc[i] += c[i]
            n = SAMPLES * SAMPLES
            alpha = inside / n
            if inside:
                col = [acc[i] / inside for i in range(3)]
            else:
                col = [0.0, 0.0, 0.0]
            row += bytes([int(round(col[0] * 255)), int(round(col[1] * 255)), int(round(col[2] * 255)),
                          int(round(alpha * 255))])
        rows.append(bytes(row))
    return rows


C = hexrgb
# id, name, tab, price, pattern. Ids are what the stored settings name: never renumber them.
SKINS = [
    (0, "Classic", "Colours", 0, two_tone(C("#FF5C6B"), C("#FFF0F2"), 0.58)),
    (1, "Ocean", "Colours", 150, two_tone(C("#2F80ED"), C("#CFE3FF"))),
    (2, "Lime", "Colours", 250, two_tone(C("#5BCB3A"), C("#E4FAD6"))),
    (3, "Sunny", "Colours", 400, two_tone(C("#FFB020"), C("#FFF3C4"))),
    (4, "Grape", "Colours", 600, two_tone(C("#8E4FE0"), C("#EBDDFF"))),
    (5, "Midnight", "Colours", 800, two_tone(C("#243058"), C("#C8D2EE"))),
    (6, "Candy", "Patterns", 500, stripes(C("#FF4F8B"), C("#FFFFFF"))),
    (7, "Polka", "Patterns", 700, dots(C("#1E9BF0"), C("#FFFFFF"))),
    (8, "Checker", "Patterns", 900, checker(C("#FF7A1A"), C("#FFE3C8"))),
    (9, "Bullseye", "Patterns", 1100, bullseye(C("#E53935"), C("#FFFFFF"))),
    (10, "Starry", "Patterns", 1400, starry(C("#1C2452"), C("#FFD23F"), C("#3C4A8C"))),
    (11, "Pinwheel", "Patterns", 1700, pinwheel([C("#FF4D4D"), C("#FF9F1C"), C("#FFD23F"), C("#4CD964"),
                                                   C("#2F80ED"), C("#9B51E0")])),
    (12, "Watermelon", "Patterns", 2000, watermelon(C("#2E8B3A"), C("#D8F5C8"), C("#FF4F5E"), C("#2B1A1A"))),
    (13, "Lava", "Patterns", 2500, spiral(C("#FF5A1F"), C("#B3121B"))),
    (14, "Galaxy", "Patterns", 3000, galaxy(C("#6A3FD8"), C("#141A4A"), C("#FFFFFF"))),
]


def main():
    catalogue = []
    for sid, name, tab, price, pattern in SKINS:
        write_png(os.path.join(ROOT, "Textures", "Skins", name + ".png"), SIZE, SIZE, draw(pattern))
        catalogue.append({"Id": sid, "Name": name, "Tab": tab, "Price": price, "Texture": "Skins/" + name})
        print("skin", sid, name)
    path = os.path.join(ROOT, "Skins", "DiscSkins.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"type": "SkinCatalog", "fields": {"DefaultSkin": 0, "Tabs": ["Colours", "Patterns"],
                                                     "Skins": catalogue}}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
