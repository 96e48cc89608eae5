#!/usr/bin/env python3
"""Writes the disc game's generated resources: the sounds under assets/Resources/Audio/ (16-bit
mono WAV), the two music loops there (Ogg Vorbis, encoded with Debian's oggenc from the
vorbis-tools package) and the materials under assets/Resources/Disc/Materials/. Run from
anywhere; the sounds and materials are deterministic, so re-running it changes nothing unless
this script changed (the encoder may write other bytes for the same music)."""
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")
RATE = 44100


def write_wav(name, samples, path=None, level=0.8, rate=RATE):
    path = path or os.path.join(ROOT, "Audio", name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = level / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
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
    # The pull-back: a seamless loop of a soft stretched-band hum (whole cycles only), played
    # with a pitch that rises with the pull.
    n = int(0.5 * RATE)
    s = []
    for i in range(n):
        t = i / RATE
        wob = 1.0 + 0.25 * math.sin(2 * math.pi * 6 * t)  # 3 whole wobbles
        s.append(wob * (math.sin(2 * math.pi * 220 * t) + 0.35 * math.sin(2 * math.pi * 440 * t)
                        + 0.12 * math.sin(2 * math.pi * 660 * t)))
    write_wav("PullHum", s, level=0.5)
    # The pull-back's tick: a short soft notch, played by the level each 1/8 m of pull, its pitch
    # raised with the pull (beside the hum).
    s = tone(1400, 0.05, attack=0.001, decay=90, harmonics=((1, 1.0), (2.1, 0.35)))
    write_wav("PullBack", s, level=0.45)
    # The throw: a quick whoosh (noise swept up then down) on a soft flick.
    s = []
    x, y1, y2 = 5, 0.0, 0.0
    dur = 0.38
    for i in range(int(dur * RATE)):
        t = i / RATE
        x = (1103515245 * x + 12345) & 0x7FFFFFFF
        r = x / 0x7FFFFFFF * 2 - 1
        sweep = 0.04 + 0.22 * math.sin(math.pi * t / dur) ** 2
        y1 += sweep * (r - y1)
        y2 += sweep * (y1 - y2)
        env = min(1.0, t / 0.03) * math.sin(math.pi * min(1.0, t / dur)) ** 1.5
        s.append((y1 - y2) * env * 3.0)
    tone(1200, 0.05, attack=0.001, decay=70, harmonics=((1, 1.0), (2.4, 0.3)), out=s, gain=0.25)
    write_wav("Throw", s, level=0.7)
    # The crossing cue: a quick bright two-note chime, higher than the grades that follow.
    s = tone(1567.98, 0.22, attack=0.002, decay=14, harmonics=bell)
    tone(2093.0, 0.3, attack=0.002, decay=11, harmonics=bell, start=0.06, out=s)
    write_wav("Crossing", s, level=0.7)
    # A button tap: a short soft pop falling in pitch.
    s = []
    for i in range(int(0.07 * RATE)):
        t = i / RATE
        f = 900 - 3500 * t
        s.append(math.sin(2 * math.pi * f * t) * math.exp(-55 * t) * min(1.0, t / 0.001))
    write_wav("Tap", s, level=0.6)


# ---------------------------------------------------------------- music

NOTE = {n: i for i, n in enumerate("C C# D D# E F F# G G# A A# B".split())}


def hz(name, octave):
    return 440.0 * 2 ** ((NOTE[name] - 9) / 12 + (octave - 4))


class Loop:
    """A buffer of `seconds` that notes are added to; whatever runs past the end wraps round to the
    start, so the loop repeats without a seam."""

    def __init__(self, seconds, rate):
        self.rate = rate
        self.buf = [0.0] * int(seconds * rate)

    def add(self, start, dur, freq, harmonics, gain, attack=0.005, decay=6.0, vibrato=0.0):
        n0 = int(start * self.rate)
        n = int(dur * self.rate)
        size = len(self.buf)
        w = 2 * math.pi * freq / self.rate
        for i in range(n):
            t = i / self.rate
            env = min(1.0, t / attack) * math.exp(-decay * t) * min(1.0, (dur - t) / 0.01)
            ph = w * i + vibrato * math.sin(2 * math.pi * 5 * t)
            v = 0.0
            for h, a in harmonics:
                v += a * math.sin(h * ph)
            self.buf[(n0 + i) % size] += gain * env * v

    def noise(self, start, dur, gain, decay, seed, bright=0.6):
        n0 = int(start * self.rate)
        size = len(self.buf)
        x, y = seed, 0.0
        for i in range(int(dur * self.rate)):
            x = (1103515245 * x + 12345) & 0x7FFFFFFF
            r = x / 0x7FFFFFFF * 2 - 1
            hp = r - y
            y += bright * (r - y)
            t = i / self.rate
            self.buf[(n0 + i) % size] += gain * hp * math.exp(-decay * t)

    def kick(self, start, gain):
        n0 = int(start * self.rate)
        size = len(self.buf)
        ph = 0.0
        for i in range(int(0.25 * self.rate)):
            t = i / self.rate
            f = 45 + 110 * math.exp(-28 * t)
            ph += 2 * math.pi * f / self.rate
            self.buf[(n0 + i) % size] += gain * math.sin(ph) * math.exp(-11 * t)


def write_ogg(name, loop):
    encoder = shutil.which("oggenc")
    if not encoder:
        sys.exit("gen_disc_resources: oggenc (Debian package vorbis-tools) is needed to encode the music")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        write_wav(name, loop.buf, path=wav, level=0.7, rate=loop.rate)
        # The rate is the clip's own: 22.05 kHz carries these soft voices and halves the size.
        out = os.path.join(ROOT, "Audio", name + ".ogg")
        subprocess.run([encoder, "-Q", "-q", "2", "--serial", "1", "-o", out, wav], check=True)


PAD = ((1, 1.0), (2, 0.28), (3, 0.1))
PLUCK = ((1, 1.0), (2, 0.45), (3, 0.16), (4, 0.06))
MARIMBA = ((1, 1.0), (4, 0.22), (10, 0.04))


def chord_tones(root, kind, octave):
    steps = (0, 4, 7) if kind == "M" else (0, 3, 7)
    base = NOTE[root]
    return [440.0 * 2 ** ((base + s - 9) / 12 + (octave - 4)) for s in steps]


def music():
    rate = 22050
    # The menu: an easy 96 bpm, eight bars of soft pads under a plucked arpeggio.
    beat = 60 / 96
    bars = [("C", "M"), ("A", "m"), ("F", "M"), ("G", "M"), ("C", "M"), ("A", "m"), ("F", "M"), ("G", "M")]
    menu = Loop(len(bars) * 4 * beat, rate)
    rng = random.Random(3)
    for b, (root, kind) in enumerate(bars):
        t0 = b * 4 * beat
        for f in chord_tones(root, kind, 3):
            menu.add(t0, 4 * beat + 0.4, f, PAD, 0.08, attack=0.35, decay=0.35, vibrato=0.02)
        menu.add(t0, 2 * beat, chord_tones(root, kind, 2)[0], PAD, 0.2, attack=0.02, decay=1.2)
        arp = chord_tones(root, kind, 4) + [chord_tones(root, kind, 5)[0]]
        for k in range(8):
            f = arp[(k * 3 + b) % 4] if k % 4 else arp[0]
            menu.add(t0 + k * beat / 2, 0.6, f, PLUCK, 0.13 if k % 2 == 0 else 0.09, attack=0.004, decay=5.5)
        for k in range(8):
            menu.noise(t0 + k * beat / 2 + beat / 4, 0.05, 0.025 + 0.01 * rng.random(), 70, 11 + k, 0.9)
    write_ogg("MusicMenu", menu)

    # Play: a bouncy 116 bpm with a kick, off-beat hats, a walking bass and a marimba hook.
    beat = 60 / 116
    bars = [("F", "M"), ("G", "M"), ("E", "m"), ("A", "m"), ("F", "M"), ("G", "M"), ("C", "M"), ("C", "M")]
    play = Loop(len(bars) * 4 * beat, rate)
    hook = [0, 2, 1, 2, 0, 3, 2, 1]
    for b, (root, kind) in enumerate(bars):
        t0 = b * 4 * beat
        bass = chord_tones(root, kind, 2)
        for k in range(4):
            play.kick(t0 + k * beat, 0.5)
            play.noise(t0 + k * beat + beat / 2, 0.06, 0.06, 60, 21 + k, 0.95)
            play.add(t0 + k * beat, beat * 0.9, bass[0] if k % 2 == 0 else bass[2] / 2 * 1.0, PAD, 0.3,
                     attack=0.005, decay=3.5)
        if b % 2 == 1:
            play.noise(t0 + 3.5 * beat, 0.12, 0.05, 25, 41, 0.8)  # a little fill
        mel = chord_tones(root, kind, 4) + [chord_tones(root, kind, 5)[0]]
        for k in range(8):
            if (b * 8 + k) % 7 == 6:
                continue  # a breath in the hook
            play.add(t0 + k * beat / 2, 0.4, mel[hook[k]], MARIMBA, 0.12, attack=0.002, decay=9)
        for f in chord_tones(root, kind, 3):
            play.add(t0, 4 * beat, f, PAD, 0.035, attack=0.2, decay=0.6)
    write_ogg("MusicPlay", play)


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
    material("GoalPad", [1.0, 0.84, 0.32, 0.5], shader=1, blend=1)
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
    # The moving pieces of Scene04: swing gates on their hinge posts.
    material("Gate", [1.0, 0.52, 0.36, 1], smoothness=0.45, rim=0.3)
    material("GateHinge", [0.33, 0.30, 0.46, 1], smoothness=0.7, rim=0.2)
    material("SliderTrack", [0.55, 0.45, 0.95, 0.35], shader=1, blend=1)


if __name__ == "__main__":
    sounds()
    materials()
    if "--no-music" not in sys.argv:
        music()
