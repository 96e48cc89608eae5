#!/usr/bin/env python3
"""Writes Scene04's moving pieces (assets/prefabs/disc/GateSwing.json, Slider.json,
BombBobbing.json) and its levels (assets/prefabs/levels/Scene04.json): courses laid out as in
gen_levels.py, dressed with swing gates (CObjectRotater), ping-pong sliders (CObjectMover) and
bombs that bob (CMotionLoop). Run it after editing; the JSON it writes is what the game loads."""
from gen_levels import FIELD_MARGIN, LANE_HALF_WIDTH, Level, mesh, norm, prefab, r3, sub, write, yaw_of

GATE_LEAF = 1.6     # a swing gate's leaf, hinge to tip, metres
POST_RADIUS = 0.16


def pieces():
    # A swing gate: a hinge post at the lane's edge and a leaf that swings 90 degrees between lying
    # across the lane (closed) and along its edge (open). The level turns the gate so that the
    # leaf's local +x points into the lane, and sets the swing's sign so it opens forwards.
    write("prefabs/disc/GateSwing.json", prefab({
        "name": "GateSwing", "layer": "Obstacle",
        "components": [{"type": "CylinderCollider", "fields": {"Radius": POST_RADIUS, "Height": 0.9,
                                                               "Center": [0, 0.45, 0],
                                                               "Material": {"Friction": 0.1, "Bounciness": 0.6}}}],
        "children": [
            {"name": "Post", "position": [0, 0.45, 0], "scale": [2 * POST_RADIUS, 0.45, 2 * POST_RADIUS],
             "components": [mesh("Cylinder", "GateHinge")]},
            {"name": "Leaf", "layer": "Obstacle", "position": [POST_RADIUS + GATE_LEAF / 2, 0.22, 0],
             "components": [
                 {"type": "BoxCollider", "fields": {"Size": [GATE_LEAF, 0.44, 0.2],
                                                    "Material": {"Friction": 0.1, "Bounciness": 0.6}}},
                 {"type": "CObjectRotater", "fields": {"PivotGameObject": {"ref": "GateSwing"},
                                                       "RotationAxis": [0, 1, 0], "RotationDeltaAnglePerSec": -45,
                                                       "MaximumRotationDegree": 90}}],
             "children": [
                 {"name": "Bar", "scale": [GATE_LEAF, 0.44, 0.2], "components": [mesh("Cube", "Gate")]},
                 {"name": "Stripe", "position": [0, 0.223, 0], "scale": [GATE_LEAF * 0.96, 0.006, 0.08],
                  "components": [mesh("Cube", "ObstacleStripe", shadows=False)]}]},
        ]}))
    # A block sliding back and forth across the lane.
    write("prefabs/disc/Slider.json", prefab({
        "name": "Slider", "layer": "Obstacle", "position": [0, 0.225, 0],
        "components": [
            {"type": "BoxCollider", "fields": {"Size": [1.1, 0.45, 0.5], "Material": {"Friction": 0.1, "Bounciness": 0.6}}},
            {"type": "CObjectMover", "fields": {"MovementAxis": [1, 0, 0], "MoveDeltaMeterPerSec": 0.9,
                                                "MaximumMoveDistanceMeter": 1.8}}],
        "children": [
            {"name": "Block", "scale": [1.1, 0.45, 0.5], "components": [mesh("Cube", "Obstacle")]},
            {"name": "Stripe", "position": [0, 0.228, 0], "scale": [1.06, 0.006, 0.12],
             "components": [mesh("Cube", "ObstacleStripe", shadows=False)]}]}))
    # A bomb that rises out of the way, hangs, comes down and rests: a disc passes under it while
    # it is up and loses the level if it touches it while it is down.
    write("prefabs/disc/BombBobbing.json", prefab({
        "name": "BombBobbing", "tag": "Bomb", "layer": "Bomb", "position": [0, 0.3, 0], "scale": [1.3, 1.3, 1.3],
        "components": [
            {"type": "SphereCollider", "fields": {"Radius": 0.3}}, mesh("Sphere", "Bomb"),
            {"type": "CMotionLoop", "fields": {
                "ObjectTransform": {"ref": "BombBobbing"}, "Space": "WorldSpace", "TargetPosition": [0, 1.4, 0],
                "LoopSpeed": 0.3,
                "Curve": {"Keys": [{"Time": 0, "Value": 0}, {"Time": 0.3, "Value": 1}, {"Time": 0.55, "Value": 1},
                                   {"Time": 0.85, "Value": 0}, {"Time": 1, "Value": 0}]}}}],
        "children": [{"name": "Cap", "position": [0, 0.29, 0], "scale": [0.16, 0.05, 0.16],
                      "components": [mesh("Cylinder", "Bomb")]},
                     {"name": "Fuse", "position": [0, 0.4, 0], "scale": [0.1, 0.1, 0.1],
                      "components": [mesh("Sphere", "BombFuse", shadows=False)]}]}))


class MovingLevel(Level):
    """A course with moving pieces besides the usual dressing."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.moving = []

    def gate(self, leg, t, side, rate=45.0):
        """A swing gate hinged at the lane's edge on `side` ("left" or "right")."""
        self.moving.append(("gate", leg, t, side, rate))
        return self

    def slider(self, leg, t, side, travel=1.8, speed=0.9):
        """A block starting at the lane's edge on `side`, sliding `travel` metres inwards and back."""
        self.moving.append(("slider", leg, t, side, travel, speed))
        return self

    def bobbing_bomb(self, leg, t, side, offset=0.0):
        """A bomb `side` metres right of the course that bobs, `offset` seconds into its cycle."""
        self.moving.append(("bob", leg, t, side, offset))
        return self

    def to_field_edge(self, leg, t, sign):
        """How far the field's boundary wall lies from the course point, to its right (sign 1) or
        left (-1): the field is the course's bounding box widened as gen_levels.py lays it out."""
        xs = [p[0] for p in self.points]
        zs = [p[1] for p in self.points]
        x0, x1 = min(xs) - FIELD_MARGIN, max(xs) + FIELD_MARGIN
        z0, z1 = min(zs) - 2.6, max(zs) + 2.4
        p = self.at(leg, t)
        d = norm(sub(self.points[leg + 1], self.points[leg]))
        r = (sign * d[1], -sign * d[0])
        best = 1e9
        for c, dc, lo, hi in ((p[0], r[0], x0, x1), (p[1], r[1], z0, z1)):
            if abs(dc) > 1e-9:
                best = min(best, max((lo - c) / dc, (hi - c) / dc))
        return best

    def build(self, file_root):
        level = super().build(file_root)
        children = level["children"]
        counts = {}
        for item in self.moving:
            kind, leg = item[0], item[1]
            d = norm(sub(self.points[leg + 1], self.points[leg]))
            yaw = yaw_of(d)
            n = counts[kind] = counts.get(kind, 0) + 1
            if kind == "gate":
                _, _, t, side, rate = item
                sign = -1.0 if side == "left" else 1.0
                hinge = self.at(leg, t, sign * (LANE_HALF_WIDTH + 0.1))
                # The leaf points into the lane; it opens towards the goal.
                children.append({
                    "prefab": "prefabs/disc/GateSwing.json", "name": "Gate%d" % n,
                    "position": r3([hinge[0], 0, hinge[1]]), "rotation": r3([0, yaw + (0 if side == "left" else 180), 0]),
                    "overrides": {"Leaf": {"components": [{"type": "CObjectRotater", "fields": {
                        "RotationDeltaAnglePerSec": -rate if side == "left" else rate}}]}}})
                # Walls from the field's edge to the post, so the gate guards the only way through.
                outer = sign * (LANE_HALF_WIDTH + 0.1 + POST_RADIUS)
                edge = sign * self.to_field_edge(leg, t, sign)
                mid = self.at(leg, t, (outer + edge) / 2)
                children.append({"prefab": "prefabs/disc/Wall.json", "name": "GateWall%d" % n,
                                 "position": r3([mid[0], 0.25, mid[1]]), "rotation": r3([0, yaw, 0]),
                                 "scale": r3([abs(edge - outer), 0.5, 0.3])})
            elif kind == "slider":
                _, _, t, side, travel, speed = item
                sign = -1.0 if side == "left" else 1.0
                start = self.at(leg, t, sign * (LANE_HALF_WIDTH - 0.4))
                right = (d[1], -d[0])
                axis = [-sign * right[0], 0, -sign * right[1]]
                # The slider's track painted on the lane, so its reach reads at a glance.
                mid = self.at(leg, t, sign * (LANE_HALF_WIDTH - 0.4 - travel / 2))
                children.append({"name": "SliderTrack%d" % n, "position": r3([mid[0], 0.008, mid[1]]),
                                 "rotation": r3([0, yaw, 0]), "scale": r3([(travel + 1.1) / 10, 1, 0.6 / 10]),
                                 "components": [mesh("Plane", "SliderTrack", shadows=False)]})
                children.append({
                    "prefab": "prefabs/disc/Slider.json", "name": "Slider%d" % n,
                    "position": r3([start[0], 0.225, start[1]]), "rotation": r3([0, yaw, 0]),
                    "components": [{"type": "CObjectMover", "fields": {
                        "MovementAxis": r3(axis), "MoveDeltaMeterPerSec": speed, "MaximumMoveDistanceMeter": travel}}]})
            elif kind == "bob":
                _, _, t, side, offset = item
                p = self.at(leg, t, side)
                children.append({
                    "prefab": "prefabs/disc/BombBobbing.json", "name": "BombBobbing%d" % n,
                    "position": r3([p[0], 0.3, p[1]]),
                    "components": [{"type": "CMotionLoop", "fields": {"TimeOffset": offset}}]})
        return level


def levels():
    group = [
        MovingLevel("Level14", [(0, 0), (0, 8), (0, 16), (0, 24)], "Swing gates", fog="#E0F4FF")
        .gate(1, 0.15, "left", 45).gate(2, 0.2, "right", 60)
        .coins(0, 0.6).coins(1, 0.55).coins(2, 0.55, 0.8).health(1, 0.8, 1.9),
        MovingLevel("Level15", [(0, 0), (0, 8), (0, 16), (0, 24)], "Sliders", fog="#E8FFE8")
        .slider(0, 0.95, "left", travel=1.1).slider(1, 0.6, "right", travel=1.1)
        .slider(2, 0.45, "left", travel=1.1, speed=1.2)
        .coins(0, 0.5).coins(1, 0.3, -1.0).coins(2, 0.7),
        MovingLevel("Level16", [(0, 0), (0, 8), (4, 14), (4, 22)], "Bobbing bombs", fog="#FFEEDD")
        .bobbing_bomb(0, 0.75, -2.0).bobbing_bomb(1, 0.5, 2.0, 1.2).bobbing_bomb(2, 0.25, -2.0, 0.6)
        .gate(2, 0.55, "left", 50).bobbing_bomb(2, 0.78, 2.0, 1.8)
        .coins(0, 0.5).coins(1, 0.4).coins(2, 0.2).health(2, 0.55, 1.9),
    ]
    root = {"name": "Scene04", "children": [{"prefab": "prefabs/disc/AimNet.json"}] +
            [lv.build("Scene04") for lv in group]}
    write("prefabs/levels/Scene04.json", prefab(root))
    write("scenes/Game4.json", {"version": 1, "objects": [{"prefab": "prefabs/app/GameRig.json"},
                                                           {"prefab": "prefabs/levels/Scene04.json"}]})
    return group


if __name__ == "__main__":
    pieces()
    for lv in levels():
        print(lv.name, lv.title)
