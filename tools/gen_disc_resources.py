#!/usr/bin/env python3
"""Writes the disc game's generated resources: the sounds under assets/Resources/Audio/ (16-bit
mono WAV) and the materials under assets/Resources/Disc/Materials/. Run from anywhere; the
output is deterministic, so re-running it changes nothing unless this script changed."""
import json
import math
import os
import struct
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")
RATE = 44100


def write_wav(name, samples):
    path = os.path.join(ROOT, "Audio", name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples))


def tone(freq, dur, attack=0.005, decay=8.0, harmonics=((1, 1.0),), start=0.0, out=None, gain=1.0):
    """Adds a plucked tone (exponential decay) to `out`, starting at `start` seconds."""
    n0 = int(start * RATE)
    n = int(dur * RATE)
    if out is None:
        out = []
    if len(out) < n0 + n:
        out.extend([0.0] * (n0 + n - len(out)))
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        # fade the last 5 ms so nothing clicks
        env *= min(1.0, (dur - t) / 0.005)
        v = sum(a * math.sin(2 * math.pi * freq * h * t) for h, a in harmonics)
        out[n0 + i] += gain * env * v
    return out


def noise_burst(dur, decay, seed, lowpass):
    out = []
    x = seed
    y = 0.0
    for i in range(int(dur * RATE)):
        x = (1103515245 * x + 12345) & 0x7FFFFFFF
        r = x / 0x7FFFFFFF * 2 - 1
        y += lowpass * (r - y)
        t = i / RATE
        out.append(y * math.exp(-decay * t) * min(1.0, (dur - t) / 0.005))
    return out


def mix(a, b, gain=1.0):
    if len(a) < len(b):
        a.extend([0.0] * (len(b) - len(a)))
    for i, v in enumerate(b):
        a[i] += gain * v
    return a


def sounds():
    bell = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.06))
    # Two discs clicking together: a short bright knock.
    s = tone(1800, 0.08, attack=0.001, decay=60, harmonics=((1, 1.0), (2.7, 0.4)))
    mix(s, noise_burst(0.05, 90, 7, 0.6), 0.5)
    write_wav("DiscHitDisc", s)
    # A disc off a wall: a low soft thud.
    s = tone(180, 0.18, attack=0.002, decay=25, harmonics=((1, 1.0), (2, 0.3)))
    mix(s, noise_burst(0.08, 50, 11, 0.15), 0.6)
    write_wav("DiscHitWall", s)
    # A coin: two bell notes a fifth apart.
    s = tone(1318.5, 0.35, decay=9, harmonics=bell)
    tone(1975.5, 0.3, decay=9, harmonics=bell, start=0.07, out=s)
    write_wav("Coin", s)
    # A health bonus: a soft rising triad.
    s = []
    for k, f in enumerate((523.3, 659.3, 784.0)):
        tone(f, 0.3, decay=7, harmonics=bell, start=0.06 * k, out=s)
    write_wav("HealthBonus", s)
    # Passes: Good, Very Good and Great climb higher and longer.
    for name, notes in (("PassGood", (659.3, 880.0)),
                        ("PassVeryGood", (659.3, 830.6, 987.8)),
                        ("PassGreat", (659.3, 830.6, 987.8, 1318.5))):
        s = []
        for k, f in enumerate(notes):
            tone(f, 0.4, decay=6, harmonics=bell, start=0.075 * k, out=s)
        write_wav(name, s)
    # A miss: a short falling two-note.
    s = tone(392.0, 0.25, decay=8, harmonics=((1, 1.0), (2, 0.2)))
    tone(311.1, 0.35, decay=7, harmonics=((1, 1.0), (2, 0.2)), start=0.12, out=s)
    write_wav("Missed", s)
    # A win: a bright arpeggio ending on a held chord.
    s = []
    for k, f in enumerate((523.3, 659.3, 784.0, 1046.5)):
        tone(f, 0.3, decay=7, harmonics=bell, start=0.1 * k, out=s)
    for f in (523.3, 659.3, 784.0, 1046.5):
        tone(f, 1.0, decay=3, harmonics=bell, start=0.42, out=s, gain=0.5)
    write_wav("Win", s)
    # A loss: three falling notes, soft.
    s = []
    for k, f in enumerate((392.0, 349.2, 293.7)):
        tone(f, 0.5, decay=4.5, harmonics=((1, 1.0), (2, 0.25), (3, 0.08)), start=0.18 * k, out=s)
    write_wav("Fail", s)
    # A bomb: a low boom.
    s = noise_burst(0.6, 7, 3, 0.05)
    mix(s, tone(70, 0.6, attack=0.002, decay=6), 0.8)
    write_wav("Bomb", s)


def material(name, color, shader=0, blend=0, smoothness=None, emission=None, rim=None, fog=True,
             double_sided=False):
    fields = {"Shader": shader, "Blend": blend, "Color": color}
    if not fog:
        fields["Fog"] = False
    if double_sided:
        fields["DoubleSided"] = True
    floats = []
    if smoothness is not None:
        floats.append({"Name": "_Smoothness", "Value": smoothness})
    if rim is not None:
        floats.append({"Name": "_RimStrength", "Value": rim})
    if floats:
        fields["Floats"] = floats
    if emission is not None:
        fields["Vectors"] = [{"Name": "_EmissionColor", "Value": emission}]
    path = os.path.join(ROOT, "Disc", "Materials", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"type": "Material", "fields": fields}, f, indent=1)
        f.write("\n")


def materials():
    material("Disc", [1.0, 0.36, 0.42, 1], smoothness=0.6, rim=0.3)
    material("DiscTop", [1.0, 0.93, 0.95, 1], smoothness=0.5)
    # The skin's picture on the disc's face (its transparent corners show the top beneath).
    material("DiscFace", [1.0, 1.0, 1.0, 1], smoothness=0.5, blend=1)
    material("SelectionRing", [1.0, 1.0, 1.0, 0.9], shader=1, blend=1, fog=False)
    material("Ground", [0.62, 0.86, 0.66, 1], smoothness=0.05)
    # The lane's colours are its ribbon's vertex colours (tools/gen_levels.py).
    material("Lane", [1.0, 1.0, 1.0, 1], smoothness=0.08)
    material("Field", [0.36, 0.69, 0.45, 1], smoothness=0.02)
    material("Wall", [0.97, 0.96, 1.0, 1], smoothness=0.2)
    material("GoalPost", [0.98, 0.98, 1.0, 1], smoothness=0.6, rim=0.3)
    material("GoalCap", [1.0, 0.28, 0.36, 1], smoothness=0.7, rim=0.3)
    # The banner and the pennant carry their colours in their meshes.
    material("GoalBanner", [1.0, 1.0, 1.0, 1], smoothness=0.3)
    material("Flag", [1.0, 1.0, 1.0, 1], smoothness=0.2, double_sided=True)
    material("GoalNet", [1.0, 1.0, 1.0, 0.85], shader=1, blend=1, double_sided=True)
    material("GoalPad", [0.35, 0.85, 1.0, 0.55], shader=1, blend=1)
    # Gold from the coin mesh's vertex colours; glossy, with a warm glow so it reads in shade.
    material("Coin", [1.0, 1.0, 1.0, 1], smoothness=0.85, emission=[0.16, 0.10, 0.0, 0], rim=0.35)
    material("Bomb", [0.20, 0.20, 0.26, 1], smoothness=0.8, rim=0.25)
    material("BombFuse", [1.0, 0.35, 0.15, 1], shader=1)
    material("Health", [1.0, 0.30, 0.45, 1], smoothness=0.6, emission=[0.2, 0.02, 0.05, 0], rim=0.3)
    material("HealthCross", [1.0, 1.0, 1.0, 1], shader=1)
    material("Obstacle", [0.55, 0.45, 0.95, 1], smoothness=0.4, rim=0.25)
    material("ObstacleStripe", [1.0, 0.62, 0.25, 1], smoothness=0.4)
    material("Spark", [1.0, 0.95, 0.75, 1], shader=1, blend=2, fog=False)
    material("FailEmoji", [1.0, 1.0, 1.0, 1], shader=1, fog=False)


if __name__ == "__main__":
    sounds()
    materials()
