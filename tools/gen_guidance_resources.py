#!/usr/bin/env python3
"""Writes the pictures and materials of the tutorial hands: a cartoon hand pointing its index
finger up (assets/Resources/Textures/TutorialHand.png, shared by every indicator), the same hand
open (HandOpen.png) and closed (HandFist.png) for the grab indicator, and the materials that draw
the hand as a particle and the rings marking the discs on the ground
(assets/Resources/Guidance/Materials/).

The hands are drawn from signed distance fields, back to front: each part is filled with skin and
ringed with a dark outline, so the lines between fingers come from the parts' own outlines; a soft
shadow lies under the whole. Run from anywhere; the output is deterministic."""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")
SIZE = 512

INK = (0.16, 0.18, 0.30)
SKIN = (1.00, 0.84, 0.69)
SKIN_SHADE = (0.96, 0.72, 0.56)
NAIL = (1.00, 0.93, 0.88)
CUFF = (0.27, 0.53, 0.96)
CUFF_BAND = (0.45, 0.68, 1.00)
OUTLINE = 11.0  # pixels


# ---------------------------------------------------------------- distance fields

def capsule(ax, ay, bx, by, r):
    def d(x, y):
        pax, pay, bax, bay = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (pax * bax + pay * bay) / (bax * bax + bay * bay)))
        return math.hypot(pax - bax * h, pay - bay * h) - r
    return d


def round_box(cx, cy, hx, hy, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hx + r, abs(y - cy) - hy + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def union(*fields):
    return lambda x, y: min(f(x, y) for f in fields)


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


# ---------------------------------------------------------------- painting

def skin_at(x, y):
    """Skin, lighter towards the top left, a touch darker to the right."""
    k = clamp01((x - 150.0) / 330.0) * 0.55 + clamp01((260.0 - y) / 260.0) * 0.25
    return tuple(a + (b - a) * k for a, b in zip(SKIN, SKIN_SHADE))


def paint(layers, silhouette):
    """layers: (field, colour function or tuple, outline width) back to front."""
    px = [0.0] * (SIZE * SIZE * 4)
    for j in range(SIZE):
        y = SIZE - 1 - j + 0.5  # rows top first; y up
        for i in range(SIZE):
            x = i + 0.5
            # The shadow: the silhouette moved down and right, softened.
            ds = silhouette(x - 9.0, y + 12.0)
            a = clamp01(0.5 - ds / 14.0) * 0.28
            r = g = b = 0.0
            r, g, b = INK[0] * a, INK[1] * a, INK[2] * a  # premultiplied
            for field, colour, width in layers:
                d = field(x, y)
                if d > 1.0:
                    continue
                cover = clamp01(0.5 - d)
                inner = clamp01(0.5 - (d + width))
                fill = colour(x, y) if callable(colour) else colour
                c = tuple(k + (f - k) * inner for k, f in zip(INK, fill))
                r = c[0] * cover + r * (1.0 - cover)
                g = c[1] * cover + g * (1.0 - cover)
                b = c[2] * cover + b * (1.0 - cover)
                a = cover + a * (1.0 - cover)
            o = (j * SIZE + i) * 4
            if a > 0.0:
                px[o], px[o + 1], px[o + 2] = r / a, g / a, b / a
            px[o + 3] = a
    return px


def write_png(name, px):
    raw = bytearray()
    for j in range(SIZE):
        raw.append(0)
        for i in range(SIZE):
            o = (j * SIZE + i) * 4
            raw.extend(int(round(clamp01(v) * 255.0)) for v in px[o:o + 4])

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, "Textures", name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def cuff_layers():
    cuff = round_box(292, 62, 118, 42, 18)
    band = round_box(292, 62, 104, 10, 5)
    return [(cuff, CUFF, OUTLINE), (band, CUFF_BAND, 0.0)]


# ---------------------------------------------------------------- the hands

def pointing_hand():
    """The index finger up, its tip near the top at x = 200; three fingers curled to its right, the
    thumb folded in front of the palm on the left."""
    pinky = capsule(376, 236, 382, 262, 30)
    ring = capsule(330, 246, 332, 290, 34)
    middle = capsule(274, 252, 274, 308, 37)
    palm = round_box(284, 178, 122, 100, 56)
    index = capsule(206, 236, 206, 436, 44)
    nail = round_box(206, 434, 23, 25, 17)
    thumb = capsule(168, 138, 246, 196, 34)
    layers = [(pinky, skin_at, OUTLINE), (ring, skin_at, OUTLINE), (middle, skin_at, OUTLINE),
              (palm, skin_at, OUTLINE), (index, skin_at, OUTLINE), (nail, NAIL, 0.0),
              (thumb, skin_at, OUTLINE)] + cuff_layers()
    return layers, union(pinky, ring, middle, palm, index, thumb, cuff_layers()[0][0])


def open_hand():
    """All four fingers up and spread a little, the thumb out to the left."""
    fingers = [capsule(178, 250, 160, 424, 36), capsule(246, 262, 242, 462, 38),
               capsule(316, 258, 326, 446, 36), capsule(384, 236, 404, 392, 32)]
    palm = round_box(290, 178, 130, 104, 60)
    # The palm again without its outline, over the fingers' roots: fingers and palm are one piece.
    palm_fill = round_box(290, 178, 130 - OUTLINE, 104 - OUTLINE, 60 - OUTLINE)
    thumb = capsule(178, 150, 92, 262, 36)
    nails = [round_box(161, 420, 18, 20, 14), round_box(242, 458, 20, 22, 15), round_box(325, 442, 18, 20, 14),
             round_box(403, 388, 16, 18, 12)]
    layers = [(palm, skin_at, OUTLINE)] + [(f, skin_at, OUTLINE) for f in fingers[::-1]]
    layers += [(n, NAIL, 0.0) for n in nails] + [(palm_fill, skin_at, 0.0), (thumb, skin_at, OUTLINE)]
    layers += cuff_layers()
    return layers, union(*fingers, palm, thumb, cuff_layers()[0][0])


def fist():
    """The four fingers curled on top of the palm, the thumb across them."""
    bumps = [capsule(380, 240, 382, 262, 31), capsule(332, 252, 332, 282, 35), capsule(268, 256, 268, 290, 37),
             capsule(204, 250, 204, 280, 36)]
    palm = round_box(290, 178, 130, 100, 58)
    thumb = capsule(164, 190, 286, 232, 34)
    layers = [(b, skin_at, OUTLINE) for b in bumps] + [(palm, skin_at, OUTLINE), (thumb, skin_at, OUTLINE)]
    layers += cuff_layers()
    return layers, union(*bumps, palm, thumb, cuff_layers()[0][0])


# ---------------------------------------------------------------- materials

def material(name, fields):
    path = os.path.join(ROOT, "Guidance", "Materials", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"type": "Material", "fields": fields}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    for name, make in (("TutorialHand", pointing_hand), ("HandOpen", open_hand), ("HandFist", fist)):
        layers, silhouette = make()
        write_png(name, paint(layers, silhouette))
        print("Textures/" + name)
    # Unlit, see-through and free of fog, so the hand reads the same anywhere on the course.
    material("HandParticle", {"Shader": 1, "Blend": 1, "Color": [1, 1, 1, 1], "Fog": False,
                              "MainTexture": "Textures/TutorialHand"})
    material("Marker", {"Shader": 1, "Blend": 1, "Color": [1, 1, 1, 0.85], "Fog": False})
    # The disc to press: gold.
    material("MarkerRear", {"Shader": 1, "Blend": 1, "Color": [1, 0.82, 0.22, 0.95], "Fog": False})
    print("Guidance/Materials/HandParticle, Marker, MarkerRear")
