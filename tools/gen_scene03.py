#!/usr/bin/env python3
"""Writes the third game scene's levels (assets/prefabs/levels/Scene03.json), whose hazards follow
splines: bombs patrolling closed loops across the course, blocks sliding round curves beside the
gap, coin trains. It builds on the courses of gen_levels.py and adds the paths: each is a closed
spline with its track painted on the ground, and its movers (CSplineFollower) placed on it. Also
writes the sliding block's prefab (assets/prefabs/disc/SplineSlider.json). Run it again after
editing the levels below."""
import math

import gen_levels as g

# The paint of each kind of track: a bomb's warns, a block's shows its lane, a coin train's glints.
TRACK_COLOURS = {"bomb": "#FF5C5CB0", "slider": "#7C8CFFA0", "coins": "#FFD54FA0"}
TRACK_WIDTH = {"bomb": 0.16, "slider": 0.14, "coins": 0.1}
BOMB_Y = 0.3      # the bomb prefab's centre height
SLIDER_Y = 0.225  # half the sliding block's height
# Movers turn with their track; a rate no loop of these levels reaches keeps them on it exactly.
TURN_RATE = 720


def rounded_rect(x0, x1, z0, z1, r):
    """Control points of a closed loop round the rectangle with corners of radius r: each corner an
    arc of four points, the sides straight between them (a curve through points only)."""
    corners = [((x1 - r, z0 + r), -90), ((x1 - r, z1 - r), 0), ((x0 + r, z1 - r), 90), ((x0 + r, z0 + r), 180)]
    points = []
    for (cx, cz), start in corners:
        for k in range(4):
            a = math.radians(start + 30 * k)
            points.append((cx + r * math.cos(a), cz + r * math.sin(a)))
    return points


def along(points, fraction):
    """The point `fraction` of the way round a closed polygon, by its length."""
    legs = [(points[i], points[(i + 1) % len(points)]) for i in range(len(points))]
    lengths = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in legs]
    d = (fraction % 1.0) * sum(lengths)
    for (a, b), n in zip(legs, lengths):
        if d <= n:
            t = d / n if n > 0 else 0
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        d -= n
    return points[0]


def slider_prefab():
    size = [0.6, 0.45, 1.1]  # long along the way it slides
    g.write("prefabs/disc/SplineSlider.json", g.prefab({
        "name": "SplineSlider", "layer": "Obstacle", "position": [0, SLIDER_Y, 0],
        "components": [{"type": "BoxCollider", "fields": {"Size": size,
                                                          "Material": {"Friction": 0.1, "Bounciness": 0.6}}}],
        "children": [
            {"name": "Block", "scale": size, "components": [g.mesh("Cube", "Obstacle")]},
            {"name": "Stripe", "position": [0, size[1] / 2 + 0.003, 0], "scale": [0.12, 0.006, size[2] * 0.96],
             "components": [g.mesh("Cube", "ObstacleStripe", shadows=False)]}]}))


class SplineLevel(g.Level):
    """A course with paths: closed splines, each with its painted track and its movers."""

    def __init__(self, *args, win_bonus=None, **kwargs):
        super().__init__(*args, **kwargs)
        self.paths = []
        self.win_bonus = win_bonus

    def patrol(self, points, speed, start=0.0):
        """A bomb patrolling the loop through `points` (x, z), starting `start` of the way round."""
        self.paths.append(("bomb", points, speed, [start]))
        return self

    def sliders(self, points, speed, starts=(0.0,)):
        """Blocks sliding round the loop, one at each start fraction."""
        self.paths.append(("slider", points, speed, list(starts)))
        return self

    def coin_train(self, points, speed, count, spacing=0.7, start=0.0):
        """`count` coins `spacing` metres apart riding the loop."""
        perimeter = sum(math.hypot(points[(i + 1) % len(points)][0] - p[0], points[(i + 1) % len(points)][1] - p[1])
                        for i, p in enumerate(points))
        starts = [start + k * spacing / perimeter for k in range(count)]
        self.paths.append(("coins", points, speed, starts))
        return self

    def build(self, file_root):
        level = super().build(file_root)
        path_root = file_root + "/" + self.name
        if self.win_bonus:
            proc = next(c for c in level["components"] if c["type"] == "CDiscLevelProcessor")
            proc["fields"]["WinBonusTable"] = [{"Coins": c, "Weight": w} for c, w in self.win_bonus]
        for n, (kind, points, speed, starts) in enumerate(self.paths, 1):
            y = {"bomb": BOMB_Y, "slider": SLIDER_Y, "coins": 0.0}[kind]
            name = "Path%d" % n
            level["children"].append({
                "name": name,
                "components": [
                    {"type": "Spline", "fields": {"Points": [g.r3([x, y, z]) for x, z in points], "Closed": True}},
                    {"type": "LineRenderer", "fields": {"StartWidth": TRACK_WIDTH[kind], "EndWidth": TRACK_WIDTH[kind],
                                                         "StartColor": TRACK_COLOURS[kind],
                                                         "EndColor": TRACK_COLOURS[kind], "Alignment": 1,
                                                         "CastShadows": False}},
                    {"type": "SplineLine", "fields": {"OnGround": True, "HeightMeter": 0.012, "PointsPerMeter": 3}}]})
            follow = {"type": "CSplineFollower", "fields": {
                "Spline": {"ref": "%s/%s" % (path_root, name), "component": "Spline"},
                "SpeedMeterPerSec": speed, "UseSplineForward": True, "TurnRateDegPerSec": TURN_RATE}}
            for k, s in enumerate(starts):
                x, z = along(points, s)
                if kind == "bomb":
                    level["children"].append({"prefab": "prefabs/disc/Bomb.json", "name": "PatrolBomb%d" % n,
                                              "position": g.r3([x, BOMB_Y, z]), "addComponents": [follow]})
                elif kind == "slider":
                    level["children"].append({"prefab": "prefabs/disc/SplineSlider.json",
                                              "name": "Slider%d_%d" % (n, k), "position": g.r3([x, SLIDER_Y, z]),
                                              "addComponents": [follow]})
                else:
                    level["children"].append({"name": "CoinCar%d_%d" % (n, k), "position": g.r3([x, 0, z]),
                                              "components": [follow],
                                              "children": [{"prefab": "prefabs/disc/Coin.json", "name": "Coin"}]})
        return level


BONUS = [(100, 60), (250, 30), (500, 10)]


def levels():
    return [
        SplineLevel("Level11", [(0, 0), (0, 8), (0, 16), (0, 24)], "Sliding blocks", fog="#E9E4FF", win_bonus=BONUS)
        .sliders(rounded_rect(2.6, 4.3, 7.5, 12.5, 0.7), 1.3, starts=(0.15,))
        .sliders(rounded_rect(-4.3, -2.6, 14.5, 19.5, 0.7), 1.3, starts=(0.65,))
        .coins(0, 0.7).coins(1, 0.6, -1.2).coins(2, 0.45, 1.0).health(1, 0.2, -2.0),
        SplineLevel("Level12", [(0, 0), (0, 8), (0, 16), (0, 24)], "Patrol", fog="#E4F1FF", win_bonus=BONUS)
        .patrol(rounded_rect(-3.7, 3.7, 10.0, 16.0, 1.4), 1.6, start=0.6)
        .coins(0, 0.7).coins(2, 0.35).health(1, 0.55, -1.8),
        SplineLevel("Level13", [(0, 0), (0, 8), (5, 14), (6, 25)], "Coin train", fog="#FFF0DC", win_bonus=BONUS)
        .sliders(rounded_rect(-4.3, -2.6, 3.0, 7.5, 0.7), 1.1, starts=(0.3,))
        .coin_train(rounded_rect(-1.5, 6.5, 9.8, 12.0, 1.0), 1.4, 6, start=0.1)
        .patrol(rounded_rect(0.6, 10.2, 15.5, 21.5, 1.4), 1.5, start=0.1)
        .coins(0, 0.6).coins(2, 0.22).health(2, 0.45, -1.8),
    ]


def main():
    slider_prefab()
    group = levels()
    root = {"name": "Scene03", "children": [{"prefab": "prefabs/disc/AimNet.json"}] + [lv.build("Scene03") for lv in group]}
    g.write("prefabs/levels/Scene03.json", g.prefab(root))
    for lv in group:
        print(lv.name, lv.title)


if __name__ == "__main__":
    main()
