#!/usr/bin/env python3
"""Writes the interface's drawn icons under assets/Resources/Textures/UI/ (256 x 256 RGBA PNG,
transparent around the shape): the heart and the coin of the HUD and the menus, and the sound
on / sound off pictures of the menu's mute button. Each is drawn here from a few shapes with
supersampled edges, so no glyph of any font is needed for them and the repository holds no
downloaded art. Run from anywhere; the output is deterministic."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_skins import write_png  # noqa: E402  (the same PNG writer as the skins')

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources", "Textures", "UI")
SIZE = 256
SS = 3  # samples per axis


def hexrgb(h):
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def render(name, shade):
    """shade(x, y) -> (r, g, b, a) or None, x and y in -1..1 with y up."""
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = ((px + (sx + 0.5) / SS) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SS) / SIZE) * 2
                    c = shade(x, y)
                    if c:
                        a = c[3]
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                rgb = [min(255, int(round(v / acc[3] * 255))) for v in acc[:3]]
            else:
                rgb = [255, 255, 255]
            row += bytes(rgb + [int(round(a * 255))])
        rows.append(bytes(row))
    write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, rows)


def over(top, bottom):
    """Straight-alpha 'top over bottom'."""
    if top is None:
        return bottom
    if bottom is None:
        return top
    ta, ba = top[3], bottom[3]
    a = ta + ba * (1 - ta)
    if a <= 0:
        return None
    rgb = tuple((t * ta + b * ba * (1 - ta)) / a for t, b in zip(top[:3], bottom[:3]))
    return rgb + (a,)


# ---------------------------------------------------------------- heart

def heart_inside(x, y, s):
    # The classic implicit heart, scaled by s and nudged to sit centred.
    x, y = x / s, (y + 0.12) / s
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def heart(x, y):
    if not heart_inside(x, y, 0.74):
        return None
    top, low, rim = hexrgb("#FF6B86"), hexrgb("#E8234B"), hexrgb("#B3123A")
    c = mix(low, top, max(0.0, min(1.0, 0.5 + y * 0.7)))
    if not heart_inside(x, y, 0.66):
        c = rim
    # A glossy highlight on the upper left lobe.
    hx, hy = (x + 0.34) / 0.2, (y - 0.36) / 0.13
    if hx * hx + hy * hy < 1:
        c = mix(c, (1, 1, 1), 0.55)
    return c + (1.0,)


# ---------------------------------------------------------------- coin

def star(x, y, r_out, r_in):
    a = math.atan2(y, x) - math.pi / 2
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    t = abs(k - 0.5) * 2  # 1 at a point, 0 between
    return math.hypot(x, y) <= r_in + (r_out - r_in) * t ** 2.2


def coin(x, y):
    r = math.hypot(x, y)
    if r > 0.92:
        return None
    rim, gold, light, deep = hexrgb("#D98A0B"), hexrgb("#FFC83D"), hexrgb("#FFE58A"), hexrgb("#F2A516")
    if r > 0.82:
        c = rim
    elif r > 0.68:
        c = mix(gold, light, max(0.0, min(1.0, 0.5 + (y - x) * 0.5)))
    elif r > 0.62:
        c = deep
    else:
        c = mix(deep, gold, max(0.0, min(1.0, 0.6 + (y - x) * 0.4)))
        if star(x, y + 0.02, 0.44, 0.2):
            c = mix(light, gold, max(0.0, min(1.0, 0.4 - y * 0.5)))
    # The shine: a crescent on the upper left.
    hx, hy = (x + 0.42) / 0.16, (y - 0.42) / 0.1
    rot = ((hx + hy) * 0.7071, (hy - hx) * 0.7071)
    if rot[0] ** 2 + (rot[1] * 2.2) ** 2 < 1:
        c = mix(c, (1, 1, 1), 0.7)
    return c + (1.0,)


# ---------------------------------------------------------------- sound on / off

def speaker(x, y):
    # A box with a flared cone, facing right.
    if -0.62 <= x <= -0.32 and abs(y) <= 0.2:
        return True
    if -0.34 <= x <= 0.02:
        half = 0.2 + (x + 0.34) / 0.36 * 0.32
        return abs(y) <= half
    return False


def sound_on(x, y):
    white = (1.0, 1.0, 1.0, 1.0)
    if speaker(x, y):
        return white
    r = math.hypot(x + 0.05, y)
    ang = abs(math.degrees(math.atan2(y, x + 0.05)))
    for radius in (0.34, 0.58):
        if ang < 52 and abs(r - radius) < 0.055 and x > 0.0:
            return white
    return None


def sound_off(x, y):
    white = (1.0, 1.0, 1.0, 1.0)
    if speaker(x - 0.06, y):
        return white
    # A cross to the right of the cone.
    cx, cy = x - 0.5, y
    for d in ((cx - cy) * 0.7071, (cx + cy) * 0.7071):
        if abs(d) < 0.055 and abs(cx) < 0.22 and abs(cy) < 0.22:
            return white
    return None


if __name__ == "__main__":
    render("Heart", heart)
    render("Coin", coin)
    render("SoundOn", sound_on)
    render("SoundOff", sound_off)
