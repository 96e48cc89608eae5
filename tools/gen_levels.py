#!/usr/bin/env python3
"""Writes the disc game's pieces (assets/prefabs/disc/) and its levels
(assets/prefabs/levels/Scene01.json, Scene02.json) as scene-format JSON. The levels are described
below as courses (waypoints) dressed with coins, bombs, bonuses and obstacles; the script lays out
the field, its boundary walls, the painted lane and the references between the parts. The JSON
files it writes are the data the game loads; this script only saves typing them by hand."""
import json
import math
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
MAT = "Disc/Materials/"
DISC_Y = 0.1           # a resting disc's centre height
OBSTACLE_TYPES = {"Rotatable": 0, "MoveableHorizontal": 1, "MoveableVertical": 2, "HitableLeft": 3,
                  "HitableRight": 4}
LANE_HALF_WIDTH = 2.6  # painted lane, metres either side of the centre line
FIELD_MARGIN = 4.8     # boundary walls this far outside the course's bounding box
LANE_COLOR = "#DCEAF8"   # the lane, pale ice blue, against the deeper green verge
LANE_BORDER = "#C6DCF0"  # the lane outside its edge stripes
# The lane lies this high over the verge: enough that depth still tells them apart seen from far
# above (the level pictures), and the blob shadows take it for their ground, so they lie on it.
LANE_Y = 0.004


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def mesh(mesh_name, material, shadows=True):
    fields = {"Mesh": mesh_name, "Material": MAT + material}
    if not shadows:
        fields["CastShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def prefab(root):
    return {"version": 1, "root": root}


def r3(v):
    return [round(float(x), 4) for x in v]


def goal_look():
    """The goal post's pictures: posts with caps and pennants, a checkered crossbar banner and a
    net behind (+z, away from the incoming discs). Only pictures: the level's trigger is its own."""
    return [
        {"name": "Pad", "position": [0, LANE_Y + 0.003, 0], "scale": [0.19, 1, 0.11],
         "components": [mesh("Plane", "GoalPad", shadows=False)]},
        {"name": "Net", "components": [mesh("GoalNet", "GoalNet", shadows=False)]},
        {"name": "PostL", "position": [-1.05, 0.62, 0], "scale": [0.15, 0.62, 0.15],
         "components": [mesh("Cylinder", "GoalPost")]},
        {"name": "PostR", "position": [1.05, 0.62, 0], "scale": [0.15, 0.62, 0.15],
         "components": [mesh("Cylinder", "GoalPost")]},
        {"name": "CapL", "position": [-1.05, 1.3, 0], "scale": [0.24, 0.24, 0.24],
         "components": [mesh("Sphere", "GoalCap")]},
        {"name": "CapR", "position": [1.05, 1.3, 0], "scale": [0.24, 0.24, 0.24],
         "components": [mesh("Sphere", "GoalCap")]},
        {"name": "Bar", "position": [0, 1.18, 0], "scale": [2.1, 0.26, 0.07],
         "components": [mesh("CheckerBar", "GoalBanner")]},
        {"name": "StaffL", "position": [-1.05, 1.58, 0], "scale": [0.035, 0.22, 0.035],
         "components": [mesh("Cylinder", "GoalPost", shadows=False)]},
        {"name": "StaffR", "position": [1.05, 1.58, 0], "scale": [0.035, 0.22, 0.035],
         "components": [mesh("Cylinder", "GoalPost", shadows=False)]},
        {"name": "FlagL", "position": [-1.05, 1.47, 0], "rotation": [0, 180, 0],
         "components": [mesh("Pennant", "Flag", shadows=False)]},
        {"name": "FlagR", "position": [1.05, 1.47, 0],
         "components": [mesh("Pennant", "Flag", shadows=False)]},
    ]


def disc_look():
    """A disc's pictures: the puck with its blob shadow (the blob alone sits it on the ground: a
    thin puck's sun shadow aliases into stripes), the white top and the skin's face decal."""
    return [{"name": "Body", "scale": [0.9, 1, 0.9],
             "components": [mesh("Disc", "Disc", shadows=False),
                            {"type": "BlobShadow", "fields": {"Size": 1.9, "Opacity": 0.55, "GroundHeight": LANE_Y}}]},
            {"name": "Top", "position": [0, 0.101, 0], "scale": [0.55, 0.004, 0.55],
             "components": [mesh("Cylinder", "DiscTop", shadows=False)]},
            {"name": "Face", "active": False, "position": [0, 0.107, 0], "rotation": [90, 0, 0],
             "scale": [0.8, 0.8, 1], "components": [mesh("Quad", "DiscFace", shadows=False)]}]


def bomb_look():
    """A bomb's cap and fuse, on the sphere of its body."""
    return [{"name": "Cap", "position": [0, 0.29, 0], "scale": [0.16, 0.05, 0.16],
             "components": [mesh("Cylinder", "Bomb")]},
            {"name": "Fuse", "position": [0, 0.4, 0], "scale": [0.1, 0.1, 0.1],
             "components": [mesh("Sphere", "BombFuse", shadows=False)]}]


def lane():
    """The painted lane: one ribbon along the course's waypoints (set by each level), rounded
    through the bends, with a white stripe along each edge."""
    return {
        "name": "Lane", "position": [0, LANE_Y, 0],
        "components": [{"type": "MeshRenderer", "fields": {"Material": MAT + "Lane", "CastShadows": False}},
                       {"type": "PathRibbon", "fields": {
                           "Width": 2 * LANE_HALF_WIDTH, "CornerRadius": LANE_HALF_WIDTH + 1.2,
                           "EndExtension": LANE_HALF_WIDTH, "EdgeWidth": 0.16, "EdgeInset": 0.14,
                           "CenterColor": LANE_COLOR, "EdgeColor": "#FFFFFF", "BorderColor": LANE_BORDER}}]}


# ---------------------------------------------------------------- pieces

def effect(name, clip, color, count):
    return prefab({
        "name": name, "layer": "Effects",
        "components": [
            {"type": "ParticleSystem", "fields": {
                "Duration": 0.4, "Looping": False, "PlayOnAwake": True, "RateOverTime": 0,
                "Bursts": [{"Time": 0, "Count": count}],
                "StartLifetime": {"Min": 0.25, "Max": 0.45}, "StartSpeed": {"Min": 1.5, "Max": 3.0},
                "StartSize": {"Min": 0.08, "Max": 0.16}, "StartColor": color,
                "Shape": 2, "ShapeRadius": 0.1, "GravityModifier": 0.3, "Drag": 2.0,
                "ColorOverLifetime": True, "EndColor": [1, 1, 1, 0], "SimulationSpace": 1,
                "Material": MAT + "Spark"}},
            {"type": "AudioSource", "fields": {"Clip": {"resource": "Audio/" + clip}, "PlayOnAwake": True,
                                                "Volume": 0.8}},
            {"type": "CLifeController", "fields": {"LifeTimeSec": 0.6}},
        ]})


def pieces():
    write("prefabs/disc/DiscHitEffect.json", effect("DiscHitEffect", "DiscHitDisc", [1, 0.95, 0.7, 1], 14))
    write("prefabs/disc/WallHitEffect.json", effect("WallHitEffect", "DiscHitWall", [0.9, 0.95, 1, 1], 10))
    write("prefabs/disc/Disc.json", prefab({
        "name": "Disc", "tag": "Disc", "layer": "Disc",
        "components": [
            {"type": "CylinderCollider", "fields": {"Radius": 0.45, "Height": 0.2,
                                                     "Material": {"Friction": 0.3, "Bounciness": 0.5}}},
            {"type": "RigidBody", "fields": {"Mass": 1, "Drag": 1.0, "AngularDrag": 2.0,
                                              "FreezeRotationX": True, "FreezeRotationZ": True}},
            {"type": "CDisc", "fields": {
                "HitEffectToDisc": {"prefab": "prefabs/disc/DiscHitEffect.json"},
                "HitEffectToWall": {"prefab": "prefabs/disc/WallHitEffect.json"},
                "SelectionCircleGameObject": {"ref": "Disc/SelectionRing"}}},
            {"type": "CVelocityController"},
            # The skin the player wears: its picture on the face, its colour on the body and ring.
            {"type": "CDiscSkin", "fields": {
                "Catalog": {"resource": "Skins/DiscSkins"},
                "Body": {"ref": "Disc/Body", "component": "MeshRenderer"},
                "Face": {"ref": "Disc/Face", "component": "MeshRenderer"},
                "Ring": {"ref": "Disc/SelectionRing", "component": "MeshRenderer"}}},
        ],
        "children": disc_look() + [
            {"name": "SelectionRing", "active": False, "position": [0, -0.09, 0], "scale": [1.45, 1, 1.45],
             "components": [mesh("Ring", "SelectionRing", shadows=False)]},
        ]}))
    write("prefabs/disc/Ground.json", prefab({
        "name": "Ground", "tag": "Ground", "layer": "Ground",
        "components": [mesh("Plane", "Field", shadows=False),
                       {"type": "PlaneCollider", "fields": {"Size": [10, 10],
                                                            "Material": {"Friction": 0.3, "Bounciness": 0}}},
                       # The coins near the predicted stop glow while aiming: a grid over the
                       # field (its collider's bounds, about a metre a cell) files them by cell.
                       {"type": "CGenericGridMap", "fields": {"ForceInitParametersFromAttachedColliderBound": True,
                                                              "RowCount": 32, "ColCount": 16}},
                       {"type": "CGenericObjectMap"},
                       {"type": "CCoinStopGlow"}]}))
    write("prefabs/disc/Lane.json", prefab(lane()))
    write("prefabs/disc/Wall.json", prefab({
        "name": "Wall", "tag": "Wall", "layer": "WallLayer",
        "components": [mesh("Cube", "Wall"),
                       {"type": "BoxCollider", "fields": {"Size": [1, 1, 1],
                                                          "Material": {"Friction": 0.1, "Bounciness": 0.6}}}]}))
    coin = {
        "name": "Coin", "tag": "Coin", "layer": "Coin", "position": [0, 0.38, 0],
        "components": [{"type": "SphereCollider", "fields": {"Radius": 0.32, "IsTrigger": True}},
                       {"type": "CCoin", "fields": {"RotationDeltaDegreePerSec": 270}}],
        "children": [{"name": "Face", "rotation": [90, 0, 0], "scale": [0.5, 0.5, 0.5],
                      "components": [mesh("Coin", "Coin", shadows=False),
                                     {"type": "BlobShadow", "fields": {"Size": 0.7, "Opacity": 0.2,
                                                                       "GroundHeight": LANE_Y}}]}]}
    write("prefabs/disc/Coin.json", prefab(coin))
    write("prefabs/disc/CoinGroup.json", prefab({
        "name": "CoinGroup",
        "components": [{"type": "CCoinGroup", "fields": {"CoinPhaseAngleDeg": 15}}],
        "children": [{"prefab": "prefabs/disc/Coin.json", "name": "Coin%d" % i, "position": [0, 0.38, 0.7 * i]}
                     for i in range(5)]}))
    write("prefabs/disc/Bomb.json", prefab({
        "name": "Bomb", "tag": "Bomb", "layer": "Bomb", "position": [0, 0.3, 0],
        "components": [{"type": "SphereCollider", "fields": {"Radius": 0.3}}, mesh("Sphere", "Bomb")],
        "children": bomb_look(), "scale": [1.3, 1.3, 1.3]}))
    # The heart bobs and pulses (two motion loops on its visuals); the trigger stays put, so a disc
    # sliding under it always collects it.
    float_path = "HealthBonus/Float"
    write("prefabs/disc/HealthBonus.json", prefab({
        "name": "HealthBonus", "tag": "HealthBonus", "layer": "HealthBonus", "position": [0, 0.45, 0],
        "components": [{"type": "SphereCollider", "fields": {"Radius": 0.35, "IsTrigger": True}},
                       {"type": "CCoin", "fields": {"RotationDeltaDegreePerSec": 120}}],
        "children": [{"name": "Float", "components": [
            {"type": "CMotionLoop", "fields": {"ObjectTransform": {"ref": float_path},
                                               "TargetPosition": [0, 0.14, 0], "LoopSpeed": 0.8}},
            {"type": "CMotionLoop", "fields": {"ObjectTransform": {"ref": float_path},
                                               "TargetScale": [1.18, 1.18, 1.18], "LoopSpeed": 1.6,
                                               "TimeOffset": 0.15}}],
            "children": [
                {"name": "Heart", "scale": [0.5, 0.5, 0.5], "components": [mesh("Sphere", "Health")]},
                {"name": "CrossA", "position": [0, 0, -0.26], "scale": [0.28, 0.08, 0.02],
                 "components": [mesh("Cube", "HealthCross", shadows=False)]},
                {"name": "CrossB", "position": [0, 0, -0.26], "scale": [0.08, 0.28, 0.02],
                 "components": [mesh("Cube", "HealthCross", shadows=False)]}]}]}))

    def goal(name, drifting):
        comps = [{"type": "BoxCollider", "fields": {"Size": [1.9, 1.0, 1.1], "Center": [0, 0.5, 0],
                                                    "IsTrigger": True}}]
        if drifting:
            comps.append({"type": "CGoalPost", "fields": {"MoveDistanceMeter": 0.6, "MoveDeltaMeterPerSec": 0.5}})
        return prefab({"name": name, "tag": "GoalPost", "layer": "GoalPost", "components": comps,
                       "children": goal_look()})
    write("prefabs/disc/GoalPost.json", goal("GoalPost", False))
    write("prefabs/disc/GoalPostDrifting.json", goal("GoalPostDrifting", True))

    # Obstacles: one per motion. ActiveWayPoints are set by each level to its own waypoints.
    def obstacle(name, kind, size, y, stripe=True):
        children = [{"name": "Block", "scale": size, "components": [mesh("Cube", "Obstacle")]}]
        if stripe:
            children.append({"name": "Stripe", "position": [0, size[1] / 2 + 0.003, 0],
                             "scale": [size[0] * 0.98, 0.006, min(0.12, size[2] * 0.4)],
                             "components": [mesh("Cube", "ObstacleStripe", shadows=False)]})
        return prefab({
            "name": name, "layer": "Obstacle", "position": [0, y, 0],
            "components": [{"type": "BoxCollider", "fields": {"Size": size,
                                                              "Material": {"Friction": 0.1, "Bounciness": 0.6}}},
                           {"type": "CObstacle", "fields": {"ObstacleType": OBSTACLE_TYPES[kind]}}],
            "children": children})
    write("prefabs/disc/ObstacleRotatable.json", obstacle("ObstacleRotatable", "Rotatable", [1.8, 0.4, 0.3], 0.2))
    write("prefabs/disc/ObstacleMoveableHorizontal.json",
          obstacle("ObstacleMoveableHorizontal", "MoveableHorizontal", [1.0, 0.45, 0.45], 0.225))
    write("prefabs/disc/ObstacleMoveableVertical.json",
          obstacle("ObstacleMoveableVertical", "MoveableVertical", [0.9, 0.5, 0.9], 0.25))
    write("prefabs/disc/ObstacleHitableLeft.json",
          obstacle("ObstacleHitableLeft", "HitableLeft", [1.2, 0.15, 0.35], 0.12))
    write("prefabs/disc/ObstacleHitableRight.json",
          obstacle("ObstacleHitableRight", "HitableRight", [1.2, 0.15, 0.35], 0.12))

    write("prefabs/disc/SpawnPoint.json", prefab({"name": "SpawnPoint", "tag": "DiscSpawnPoint",
                                                  "position": [0, DISC_Y, 0]}))
    write("prefabs/disc/AimPlane.json", prefab({
        "name": "AimPlane", "layer": "AimPlane", "position": [0, DISC_Y, 0],
        "components": [{"type": "BoxCollider", "fields": {"Size": [80, 0.02, 80], "IsTrigger": True}}]}))
    write("prefabs/disc/CameraTarget.json", prefab({
        "name": "CameraTarget", "layer": "CameraTarget",
        "children": [{"prefab": "prefabs/disc/AimPlane.json"}]}))
    write("prefabs/disc/CameraRig.json", prefab({
        "name": "CameraRig", "tag": "CMCamera",
        "components": [{"type": "ShotSelector"}],
        "children": [{"name": "VirtualCamera", "components": [
            {"type": "VirtualCamera", "fields": {"Priority": 10, "PositionDamping": [0, 0, 0],
                                                  "LookAtDamping": 0, "FieldOfView": 52}},
            {"type": "FollowOffset", "fields": {"Offset": [0, 9.0, -5.2], "Binding": 1}},
            {"type": "PerlinNoise", "enabled": False, "fields": {"AmplitudeGain": 0, "FrequencyGain": 1}}]}]}))

    def line(name, start, end, w0, w1, lift=0.02):
        return {"name": name, "layer": "Effects", "components": [
            {"type": "LineRenderer", "fields": {"StartWidth": w0, "EndWidth": w1, "StartColor": start,
                                                 "EndColor": end, "Alignment": 1}},
            {"type": "CLineRenderer", "fields": {"RenderElement": {"ref": "AimNet/" + name, "component": "LineRenderer"},
                                                  "StartWidth": w0, "EndWidth": w1, "Offset": [0, lift, 0]}}]}
    write("prefabs/disc/AimNet.json", prefab({
        "name": "AimNet",
        "components": [{"type": "CNetController", "fields": {
            "TargetLineRenderer": {"ref": "AimNet/TargetLine", "component": "CLineRenderer"},
            "AimLineRenderer": {"ref": "AimNet/AimLine", "component": "CLineRenderer"},
            "ForceLineRenderer": {"ref": "AimNet/ForceLine", "component": "CLineRenderer"},
            "AnimationCurve": {"Keys": [{"Time": 0, "Value": 1}, {"Time": 1, "Value": 0.35}]},
            "StopMarkerRenderer": {"ref": "AimNet/StopMarker", "component": "CLineRenderer"}}}],
        # The line to cross is green, as the fail card says; the aim line runs to the stop ring.
        "children": [line("TargetLine", "#34D399F0", "#34D399F0", 0.11, 0.11),
                     line("AimLine", "#FFFFFFF0", "#FFFFFF70", 0.16, 0.09),
                     line("ForceLine", "#FF5C7AF0", "#FF5C7AC0", 0.22, 0.08),
                     line("StopMarker", "#FFD640F2", "#FFD640F2", 0.08, 0.08, lift=0.025)]}))


# ---------------------------------------------------------------- levels

def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[1]))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def norm(d):
    n = math.hypot(d[0], d[1])
    return (d[0] / n, d[1] / n)


class Level:
    """A course: a polyline of (x, z) points, each leg one waypoint pair."""

    def __init__(self, name, points, title, bonus=False, drifting=False, fog="#DDEBFF", rewards=None):
        self.name, self.points, self.title = name, points, title
        self.bonus, self.drifting, self.fog, self.rewards = bonus, drifting, fog, rewards
        self.items = []
        self.spawn = [(0, 1.0), (-1.2, 4.4), (1.2, 4.4)]

    def at(self, leg, t, side=0.0):
        """A point t of the way along leg `leg`, `side` metres to the right of it."""
        a, b = self.points[leg], self.points[leg + 1]
        d = norm(sub(b, a))
        right = (d[1], -d[0])
        return (a[0] + (b[0] - a[0]) * t + right[0] * side, a[1] + (b[1] - a[1]) * t + right[1] * side)

    def coins(self, leg, t, side=0.0):
        self.items.append(("coins", leg, t, side))
        return self

    def bomb(self, leg, t, side):
        self.items.append(("bomb", leg, t, side))
        return self

    def health(self, leg, t, side):
        self.items.append(("health", leg, t, side))
        return self

    def obstacle(self, kind, leg, t, side):
        self.items.append(("obstacle:" + kind, leg, t, side))
        return self

    def build(self, file_root):
        path = file_root + "/" + self.name
        legs = len(self.points) - 1
        wps = []
        for k in range(legs):
            wps.append(self.points[k])
            wps.append(self.points[k + 1])
        xs = [p[0] for p in self.points]
        zs = [p[1] for p in self.points]
        x0, x1 = min(xs) - FIELD_MARGIN, max(xs) + FIELD_MARGIN
        z0, z1 = min(zs) - 2.6, max(zs) + 2.4
        cx, cz, w, l = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        children = [{"prefab": "prefabs/disc/CameraRig.json"},
                    {"prefab": "prefabs/disc/Ground.json", "position": r3([cx, 0, cz]),
                     "scale": r3([(w + 1.6) / 10, 1, (l + 1.6) / 10])}]
        children.append({"prefab": "prefabs/disc/Lane.json", "name": "Lane",
                         "components": [{"type": "PathRibbon", "fields": {
                             "Points": [r3([p[0], 0, p[1]]) for p in self.points]}}]})
        t = 0.4
        for name, pos, scale in (("WallW", [x0 - t / 2, 0.25, cz], [t, 0.5, l + 2 * t]),
                                 ("WallE", [x1 + t / 2, 0.25, cz], [t, 0.5, l + 2 * t]),
                                 ("WallS", [cx, 0.25, z0 - t / 2], [w, 0.5, t]),
                                 ("WallN", [cx, 0.25, z1 + t / 2], [w, 0.5, t])):
            children.append({"prefab": "prefabs/disc/Wall.json", "name": name, "position": r3(pos),
                             "scale": r3(scale)})
        for i, wp in enumerate(wps):
            children.append({"name": "WP%d" % i, "position": r3([wp[0], 0, wp[1]])})
        for i, s in enumerate(self.spawn):
            children.append({"prefab": "prefabs/disc/SpawnPoint.json", "name": "Spawn%d" % i,
                             "position": r3([s[0], DISC_Y, s[1]])})
        end = self.points[-1]
        last_dir = norm(sub(self.points[-1], self.points[-2]))
        goal_pos = (end[0] - last_dir[0] * 0.3, end[1] - last_dir[1] * 0.3)
        children.append({"prefab": "prefabs/disc/GoalPostDrifting.json" if self.drifting else "prefabs/disc/GoalPost.json",
                         "name": "GoalPost", "position": r3([goal_pos[0], 0, goal_pos[1]]),
                         "rotation": r3([0, yaw_of(last_dir), 0])})
        counts = {}
        for kind, leg, tt, side in self.items:
            p = self.at(leg, tt, side)
            d = norm(sub(self.points[leg + 1], self.points[leg]))
            n = counts[kind] = counts.get(kind, 0) + 1
            if kind == "coins":
                children.append({"prefab": "prefabs/disc/CoinGroup.json", "name": "Coins%d" % n,
                                 "position": r3([p[0], 0, p[1]]), "rotation": r3([0, yaw_of(d), 0])})
            elif kind == "bomb":
                children.append({"prefab": "prefabs/disc/Bomb.json", "name": "Bomb%d" % n,
                                 "position": r3([p[0], 0.3, p[1]])})
            elif kind == "health":
                children.append({"prefab": "prefabs/disc/HealthBonus.json", "name": "Health%d" % n,
                                 "position": r3([p[0], 0.45, p[1]])})
            else:
                type_name = kind.split(":")[1]
                y = {"Rotatable": 0.2, "MoveableHorizontal": 0.225, "MoveableVertical": 0.25,
                     "HitableLeft": 0.12, "HitableRight": 0.12}[type_name]
                children.append({
                    "prefab": "prefabs/disc/Obstacle%s.json" % type_name, "name": "%s%d" % (type_name, n),
                    "position": r3([p[0], y, p[1]]), "rotation": r3([0, yaw_of(d), 0]),
                    "components": [{"type": "CObstacle", "fields": {"ActiveWayPoints": [
                        {"ref": "%s/WP%d" % (path, 2 * leg)}, {"ref": "%s/WP%d" % (path, 2 * leg + 1)}]}}]})
        children += self.guidance(path, wps, end)
        proc = {"DiscPrefabs": {"ref": path, "component": "CGenericGameObjectContainer"},
                "CameraTargetVirtualPrefab": {"ref": path + "/CameraTarget"},
                "DistanceBetweenCameraTargetAndRearMostDisc": 2.6,
                "WayPointGameObjects": [{"ref": "%s/WP%d" % (path, i)} for i in range(len(wps))],
                "PassRewardEffectColor": "#FFE45C", "IsBonusLevel": self.bonus}
        if self.rewards:
            proc.update(self.rewards)
        return {
            "name": self.name, "tag": "Level",
            "components": [
                {"type": "CGenericGameObjectContainer", "fields": {"ContainerId": 1, "GameObjects": [
                    {"Key": 0, "Variations": [{"Prefab": {"prefab": "prefabs/disc/Disc.json"}}]}]}},
                {"type": "CProductSpecificLevelObject", "fields": {
                    "RequireSceneReloadAtRestart": True,
                    "FogSettings": {"FogEnable": True, "FogColor": self.fog, "FogStartDistance": 18,
                                    "FogEndDistance": 55, "mFogMode": 1}}},
                {"type": "CDiscLevelProcessor", "fields": proc},
            ],
            "children": children}


    # ------------------------------------------------ tutorials and level events

    def path_point(self, s):
        """The point `s` metres along the course from its start."""
        for a, b in zip(self.points, self.points[1:]):
            seg = math.hypot(b[0] - a[0], b[1] - a[1])
            if s <= seg:
                return (a[0] + (b[0] - a[0]) * s / seg, a[1] + (b[1] - a[1]) * s / seg)
            s -= seg
        return self.points[-1]

    def guidance(self, path, wps, end):
        """The level's own camera target, whose trigger shows "Halfway!" once the target has gone
        half the course; the first-launch tutorial (markers under the spawn points, the waypoint
        hand walking to the goal); the bonus round's intro, started by an event trigger."""
        length = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(self.points, self.points[1:]))
        # The camera target starts 2.6 m ahead of the rear disc on the first leg's line.
        rear = min(self.spawn, key=lambda p: p[1])
        start_s = rear[1] + 2.6
        start = (self.points[1][0], start_s)
        half = self.path_point((start_s + length) / 2)
        threshold = math.hypot(half[0] - start[0], half[1] - start[1])
        out = [
            {"prefab": "prefabs/disc/CameraTarget.json", "name": "CameraTarget", "active": False,
             "addComponents": [{"type": "CEventTriggerTransform", "fields": {
                 "DistanceThreshold": round(threshold, 2),
                 "CallMethods": [{"Target": {"ref": path + "/Halfway"}, "Component": "CBannerMessage", "Method": "Show"}]}}]},
            {"name": "Halfway", "components": [{"type": "CBannerMessage", "fields": {"Text": "Halfway!", "Color": "#FFE45C"}}]},
        ]
        if self.bonus:
            # The intro's hands point at the discs: it waits out the camera's 2 s fly-over of the
            # course at the level's first start.
            out.append({"prefab": "prefabs/guidance/BonusIntro.json", "name": "BonusIntro",
                        "addComponents": [{"type": "CEventTriggerEvent", "fields": {
                            "ExecuteOn": "FirstFrame", "Delay": 2.5,
                            "CallMethods": [{"Target": {"ref": path + "/BonusIntro"}, "Component": "CTouchGestureUI",
                                             "Method": "Play"}]}}]})
            return out
        # The walk: from the gap between the front discs past each leg's end to the goal post, about
        # 7 m/s, every leg in the same time.
        spots = sorted(self.spawn, key=lambda p: (p[1], p[0]))
        gap = ((spots[1][0] + spots[2][0]) / 2, (spots[1][1] + spots[2][1]) / 2)
        walk = [path + "/FirstLaunchTutorial/WaypointHand/Gap"]
        walk += ["%s/WP%d" % (path, 2 * k + 1) for k in range(len(self.points) - 2)]
        walk += [path + "/GoalPost"]
        budget = len(walk) * ((length - gap[1]) / (len(walk) - 1)) / 7.0
        markers = {"WaypointHand/Gap": {"position": r3([gap[0], 0, gap[1]])}}
        for name, spot in zip(("Rear", "Left", "Right"), spots):
            markers["Markers/" + name] = {"position": r3([spot[0], 0.012, spot[1]])}
        markers["WaypointHand"] = {"components": [{"type": "CInputIndicatorController", "fields": {
            "WayPoints": [{"ref": w} for w in walk], "TotalAnimTimeSec": round(budget, 2)}}]}
        out.append({"prefab": "prefabs/guidance/FirstLaunchTutorial.json", "name": "FirstLaunchTutorial",
                    "overrides": markers})
        return out


def straight(length):
    return [(0, 0), (0, length / 2), (0, length)]


def levels():
    s1 = [
        Level("Level01", [(0, 0), (0, 9), (0, 17)], "First pass").coins(0, 0.75).coins(1, 0.5),
        Level("Level02", [(0, 0), (0, 8), (0, 15), (0, 22)], "Coin lane")
        .coins(0, 0.7, -1.2).coins(1, 0.2, 1.2).coins(1, 0.7).coins(2, 0.3),
        Level("Level03", [(0, 0), (0, 8), (0, 16), (0, 23)], "Bombs on the verge")
        .bomb(0, 0.9, 3.3).bomb(1, 0.3, -3.3).bomb(1, 0.8, 3.3).bomb(2, 0.5, -3.3)
        .health(1, 0.55, -1.9).coins(1, 0.1).coins(2, 0.2),
        Level("Level04", [(0, 0), (0, 8), (5, 14), (6, 21)], "The bend")
        .coins(0, 0.7).coins(1, 0.5).coins(2, 0.3).bomb(1, 0.5, -3.3).health(2, 0.4, 2.2),
        Level("Level05", [(0, 0), (0, 9), (0, 17), (0, 24)], "Drifting goal", drifting=True)
        .obstacle("Rotatable", 1, 0.5, -3.7).coins(0, 0.7).coins(1, 0.2).coins(2, 0.3),
    ]
    s2 = [
        Level("Level06", [(0, 0), (0, 8), (0, 16), (0, 24)], "Sliders", fog="#E8E0FF")
        .obstacle("MoveableHorizontal", 0, 0.95, 3.7).obstacle("MoveableVertical", 1, 0.5, -3.7)
        .obstacle("MoveableHorizontal", 2, 0.4, 3.7).coins(1, 0.1).coins(2, 0.2).health(1, 0.6, 2.0),
        Level("Level07", [(0, 0), (0, 8), (0, 16), (0, 24)], "Flippers", fog="#E8E0FF")
        .obstacle("HitableLeft", 0, 0.9, -3.7).obstacle("HitableRight", 1, 0.4, 3.7)
        .obstacle("HitableLeft", 1, 0.9, -3.7).obstacle("HitableRight", 2, 0.5, 3.7)
        .coins(0, 0.7).coins(1, 0.5).coins(2, 0.2),
        Level("Level08", [(0, 0), (0, 8), (-5, 14), (-5, 20), (0, 26)], "Zigzag", fog="#FFE8DC")
        .bomb(1, 0.5, 3.3).bomb(2, 0.5, -3.3).bomb(3, 0.4, 3.3).coins(0, 0.7).coins(1, 0.3).coins(2, 0.3)
        .coins(3, 0.3).health(2, 0.7, 2.0),
        Level("Level09", [(0, 0), (0, 8), (0, 16), (0, 22)], "Bonus round", bonus=True, fog="#FFF4C8",
              rewards={"RewardOfGreat": 400, "RewardOfVeryGood": 250, "RewardOfGood": 100})
        .coins(0, 0.6, -1.2).coins(0, 0.6, 1.2).coins(1, 0.1).coins(1, 0.6, -1.3).coins(1, 0.6, 1.3)
        .coins(2, 0.2).bomb(1, 0.35, 3.3).bomb(2, 0.5, -3.3),
        Level("Level10", [(0, 0), (0, 8), (5, 14), (5, 21), (0, 28)], "Gauntlet", drifting=True, fog="#FFE0E6")
        .obstacle("Rotatable", 0, 0.8, 3.7).obstacle("MoveableHorizontal", 1, 0.5, -3.7)
        .obstacle("MoveableVertical", 2, 0.4, 3.7).obstacle("HitableLeft", 2, 0.8, -3.7)
        .obstacle("HitableRight", 3, 0.5, 3.7).bomb(1, 0.8, 3.3).bomb(3, 0.3, -3.3)
        .coins(0, 0.6).coins(1, 0.4).coins(2, 0.3).coins(3, 0.3).health(2, 0.5, 2.0),
    ]
    for file_name, group in (("Scene01", s1), ("Scene02", s2)):
        root = {"name": file_name, "children": [{"prefab": "prefabs/disc/AimNet.json"}] +
                [lv.build(file_name) for lv in group]}
        write("prefabs/levels/%s.json" % file_name, prefab(root))
    return s1 + s2


# ---------------------------------------------------------------- the menu's scene

def menu_scene():
    """The live scene behind the main menu: a course that bends away, its three discs as a level
    starts them (a little further along, to sit between the title and the PLAY button), coins spinning and the goal post,
    seen by a virtual camera that drifts over it. Only pictures: no tags, colliders or bodies."""
    course = [(0, -2), (0, 9), (4.5, 16), (4.5, 27)]
    menu_disc = lambda name, x, z: {
        "name": name, "position": r3([x, DISC_Y, z]),
        "components": [{"type": "CDiscSkin", "fields": {
            "Catalog": {"resource": "Skins/DiscSkins"},
            "Body": {"ref": "MenuScene/Stage/%s/Body" % name, "component": "MeshRenderer"},
            "Face": {"ref": "MenuScene/Stage/%s/Face" % name, "component": "MeshRenderer"}}}],
        "children": disc_look()}

    def coin_row(name, x, z, yaw, count=5):
        coins = []
        for i in range(count):
            coins.append({"name": "Coin%d" % i, "position": [0, 0.38, 0.7 * i], "rotation": [0, 15 * i, 0],
                          "components": [{"type": "CCoin", "fields": {"RotationDeltaDegreePerSec": 120}}],
                          "children": [{"name": "Face", "rotation": [90, 0, 0], "scale": [0.5, 0.5, 0.5],
                                        "components": [mesh("Coin", "Coin", shadows=False),
                                                       {"type": "BlobShadow", "fields": {
                                                           "Size": 0.7, "Opacity": 0.2, "GroundHeight": LANE_Y}}]}]})
        return {"name": name, "position": r3([x, 0, z]), "rotation": [0, yaw, 0], "children": coins}

    walls = []
    for name, pos, scale in (("WallW", [-7.5, 0.25, 12], [0.4, 0.5, 34]), ("WallE", [12, 0.25, 12], [0.4, 0.5, 34])):
        walls.append({"name": name, "position": pos, "scale": scale, "components": [mesh("Cube", "Wall")]})
    last = norm(sub(course[-1], course[-2]))
    goal = (course[-1][0] - last[0] * 2.5, course[-1][1] - last[1] * 2.5)
    stage = [
        {"name": "Ground", "position": [2, 0, 12], "scale": [7, 1, 7],
         "components": [mesh("Plane", "Field", shadows=False)]},
        # The lane as the levels paint it, written out here: the menu's prefabs stand on their own.
        dict(lane(), components=[lane()["components"][0], {"type": "PathRibbon", "fields": dict(
            lane()["components"][1]["fields"], Points=[r3([p[0], 0, p[1]]) for p in course])}]),
        menu_disc("DiscNear", 0.2, 3.4), menu_disc("DiscLeft", -1.0, 6.8), menu_disc("DiscRight", 1.4, 6.8),
        coin_row("CoinsA", 0.2, 9.0, 0), coin_row("CoinsB", 3.6, 14.2, round(yaw_of(sub(course[2], course[1])), 2)),
        coin_row("CoinsC", 4.5, 19.5, 0),
        {"name": "Goal", "position": r3([goal[0], 0, goal[1]]), "children": goal_look()},
        {"name": "Bomb", "position": [-4.4, 0.39, 11.5], "scale": [1.3, 1.3, 1.3],
         "components": [mesh("Sphere", "Bomb")], "children": bomb_look()},
        {"name": "Focus", "position": [0, 0, 2.5],
         "components": [{"type": "CMenuCameraDrift", "fields": {"Travel": [1.5, 0, 6.5], "Sway": 1.4,
                                                                 "TurnDeg": 16, "PeriodSec": 30}}]},
        {"name": "Camera", "components": [
            {"type": "VirtualCamera", "fields": {
                "Priority": 100, "Follow": {"ref": "MenuScene/Stage/Focus"}, "LookAt": {"ref": "MenuScene/Stage/Focus"},
                "LookAtOffset": [0, 0, 3.0], "PositionDamping": [0.6, 0.6, 0.6], "LookAtDamping": 0.4,
                "FieldOfView": 50}},
            {"type": "FollowOffset", "fields": {"Offset": [0, 8.6, -6.6], "Binding": 1}}]},
    ] + walls
    write("prefabs/ui/MenuScene.json", prefab({
        "name": "MenuScene",
        # Its MenuPanel is set where the scene is placed (prefabs/app/GameRig.json).
        "components": [{"type": "CMenuBackdrop", "fields": {"Stage": {"ref": "MenuScene/Stage"}}}],
        "children": [{"name": "Stage", "active": False, "children": stage}]}))


if __name__ == "__main__":
    pieces()
    menu_scene()
    for lv in levels():
        print(lv.name, lv.title)
