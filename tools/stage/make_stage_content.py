#!/usr/bin/env python3
"""Writes the stage content under assets/ from the descriptions in content/stage/: the block
templates (prefabs/Stage/Block), the course scenes, the build list, the named block courses
(StageBlockSetting), the random-course setting and the stage-order banks. docs/CONTENT.md
explains the description files. Blocks are geometry made here from a shape and its numbers
(waypoint polylines, ground boxes, food points, exit anchor); hand-made course scenes chain
block instances the way the block builder does, so their seams meet exactly.
Run from the repository root: python3 tools/stage/make_stage_content.py (scripts/content.sh
runs every generator).
"""

import copy
import glob
import math
import os
import re
import sys
import tomllib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.generated import REPO, write_json  # noqa: E402

TOOL = __file__
CONTENT = os.path.join(REPO, "content", "stage")
BLOCK_DIR = "Stage/Block"
HALF_WIDTH = 5.0  # edge lines 5 units either side of the centre line
GROUND_THICKNESS = 1.0
GROUND = "Stage/Ground"
GROUND_ALT = "Stage/GroundAlt"
# The ground's own layer: the runner's stacked items ignore it (see Player::SetUpLayers).
GROUND_LAYER = 12
# Food point height above the ground: food templates stand on their origin.
FOOD_Y = 0.0


# The tuning value StageOrderBank's default: the bank players get.
DEFAULT_BANK = 34


class ContentError(Exception):
    pass


def fail(source, entry, what):
    raise ContentError("%s: [%s] %s" % (os.path.relpath(source, REPO), entry, what))


def r(v):
    v = round(float(v), 4)
    return 0.0 if v == 0 else v


def vec(*xs):
    return [r(x) for x in xs]


def ground(name, center, size, material=GROUND, rotation=None):
    obj = {
        "name": name,
        "layer": GROUND_LAYER,
        "position": vec(*center),
        "components": [
            {"type": "BoxCollider", "size": vec(*size)},
            {"type": "MeshFilter", "mesh": {"shape": "box", "size": vec(*size)}},
            {"type": "MeshRenderer", "materials": [material]},
        ],
    }
    if rotation:
        obj["rotation"] = vec(*rotation)
    return obj


def edges(centre, left_dir, widths=None):
    """Left and right polylines either side of the centre points (HALF_WIDTH unless given)."""
    widths = widths or [HALF_WIDTH] * len(centre)
    left = [(c[0] + d[0] * w, c[1], c[2] + d[2] * w) for c, d, w in zip(centre, left_dir, widths)]
    right = [(c[0] - d[0] * w, c[1], c[2] - d[2] * w) for c, d, w in zip(centre, left_dir, widths)]
    return left, right


# Gate food stands behind its gate: the good gate's on the left half, the bad gate's on the
# right, one item every 3 units from 4 units on.
GATE_FOOD_X = 2.5
GATE_FOOD_Z0, GATE_FOOD_DZ = 4.0, 3.0


def gate_food_place(side, k):
    return (side * GATE_FOOD_X, FOOD_Y, GATE_FOOD_Z0 + k * GATE_FOOD_DZ)


# The gates tell the course's background which way the runner went.
def gate_override(good_root, bad_root, background_ref="Stage/Background"):
    return [{"path": ".", "type": "FoodCreate", "GoodFoodRoot": good_root, "BadFoodRoot": bad_root,
             "EventOnPassGoodGate": [{"Target": background_ref, "Message": "BGChangeGoodGate"}],
             "EventOnPassBadGate": [{"Target": background_ref, "Message": "BGChangeBadGate"}],
             "EventOnInitGate": [{"Target": background_ref, "Message": "ResetBackGrounds"}]}]


class Block:
    def __init__(self, name, centre, left_dir, exit_pos, exit_yaw, grounds, food_points,
                 widths=None):
        self.name = name
        self.centre = centre
        self.left_dir = left_dir
        self.widths = widths
        self.left, self.right = edges(centre, left_dir, widths)
        self.exit_pos = exit_pos
        self.exit_yaw = exit_yaw
        self.grounds = grounds
        self.food_points = food_points  # [(index, (x, y, z))]
        # Obstacles [(template, (x, y, z), yaw, overrides)] and a gate pair
        # (z, good indices, bad indices), in the block's own frame.
        self.hazards = []
        self.gate = None
        self.random = None
        self.weight = 1
        self.geometry = self  # the hazard-free block of the same shape
        self.ground_y = lambda z: 0.0  # the floor's height at z in the block's frame

    def length(self):
        return sum(math.dist(a, b) for a, b in zip(self.centre, self.centre[1:]))

    def template(self):
        points = lambda ps: [vec(*p) for p in ps]
        assert len(self.centre) == len(self.left) == len(self.right)
        assert vec(*self.centre[-1]) == vec(*self.exit_pos), self.name
        assert vec(*self.centre[0]) == [0.0, 0.0, 0.0], self.name
        nxt = {"name": "Next", "position": vec(*self.exit_pos)}
        if self.exit_yaw:
            nxt["rotation"] = vec(0, self.exit_yaw, 0)
        point = lambda i, index, p: {"name": "FoodPoint%d" % i, "position": vec(*p),
                                     "components": [{"type": "FoodPoint", "Index": index}]}
        food = {"name": "FoodRoot", "children": [
            point(i, index, p) for i, (index, p) in enumerate(self.food_points)]}
        traps = {"name": "TrapRoot", "children": [
            hazard_instance(t, "%s_%d" % (t.split("/")[-1], i), p, yaw, o)
            for i, (t, p, yaw, o) in enumerate(self.hazards)]}
        if self.gate:
            # The gate food is the block's own (the builder moves it under the course's food
            # root); the gate pair finds it there.
            z, good, bad = self.gate
            for side, name, indices in ((-1, "GateGood", good), (1, "GateBad", bad)):
                food["children"].append({"name": name, "position": vec(0, 0, z), "children": [
                    point(k, index, gate_food_place(side, k)) for k, index in enumerate(indices)]})
            # A template cannot name the course's background: the gates tell the pair's own
            # link, which passes the call on to the background of the course built around it.
            pair = hazard_instance("World/GatePair", "GatePair", (0, 0, z), 0, gate_override(
                "FoodRoot/GateGood", "FoodRoot/GateBad", "TrapRoot/GatePair"))
            pair["components"] = [{"type": "StageBackgroundLink"}]
            traps["children"].append(pair)
        children = [{"name": "Ground", "children": self.grounds}, nxt, food, traps]
        component = {
            "type": "StageGrid",
            "WayPoints": points(self.centre),
            "WayPointsL": points(self.left),
            "WayPointsR": points(self.right),
            "NextTransform": "Next",
            "FoodRoot": "FoodRoot",
            "TrapRoot": "TrapRoot",
        }
        return {"name": self.name.split("/")[-1], "components": [component], "children": children}


def hazard_instance(template, name, pos, yaw, overrides):
    inst = {"template": template, "name": name, "position": vec(*pos)}
    if yaw:
        inst["rotation"] = vec(0, yaw, 0)
    if overrides:
        inst["overrides"] = overrides
    return inst


def straight(name, length, step=10.0, points=(), material=GROUND):
    n = int(length / step)
    centre = [(0.0, 0.0, i * step) for i in range(n + 1)]
    if centre[-1][2] != length:
        centre.append((0.0, 0.0, length))
    left_dir = [(-1.0, 0.0, 0.0)] * len(centre)
    grounds = [ground("Floor", (0, -GROUND_THICKNESS / 2, length / 2),
                      (2 * HALF_WIDTH, GROUND_THICKNESS, length), material)]
    return Block(name, centre, left_dir, (0.0, 0.0, length), 0.0, grounds, list(points))


def ramp(name, flat, length, drop, points=()):
    """Flat run-in, then a straight slope down by `drop` over `length`."""
    centre = [(0.0, 0.0, 0.0), (0.0, 0.0, flat), (0.0, -drop / 2, flat + length / 2),
              (0.0, -drop, flat + length)]
    left_dir = [(-1.0, 0.0, 0.0)] * len(centre)
    pitch = math.degrees(math.atan2(drop, length))
    slope = math.hypot(length, drop)
    # Top face through the slope's centre line; the box hangs half its thickness below it.
    normal = (0.0, math.cos(math.radians(pitch)), math.sin(math.radians(pitch)))
    mid = (0.0, -drop / 2, flat + length / 2)
    centre_box = tuple(m - n * GROUND_THICKNESS / 2 for m, n in zip(mid, normal))
    grounds = [
        ground("Floor", (0, -GROUND_THICKNESS / 2, flat / 2), (2 * HALF_WIDTH, GROUND_THICKNESS, flat)),
        ground("Slope", centre_box, (2 * HALF_WIDTH, GROUND_THICKNESS, slope), GROUND_ALT, (pitch, 0, 0)),
    ]
    # Food on the slope stands on it: a point's height follows the ground under it.
    pts = [(i, (x, y if z <= flat else -drop * min(z - flat, length) / length, z))
           for i, (x, y, z) in points]
    blk = Block(name, centre, left_dir, (0.0, -drop, flat + length), 0.0, grounds, pts)
    blk.ground_y = lambda z: 0.0 if z <= flat else -drop * min(z - flat, length) / length
    return blk


def turn(name, side, radius, angle, segments, run_in, points_polar=()):
    """A turn of `angle` degrees to `side` (-1 left, +1 right) on an arc of `radius` after a
    straight run-in. Food points are (index, degrees along the arc, offset to the right)."""
    cx = side * radius  # the arc's centre, on the inner side

    def on_arc(t, offset=0.0):
        left = (-math.cos(t), 0.0, side * math.sin(t))
        c = (cx - side * radius * math.cos(t), 0.0, run_in + radius * math.sin(t))
        return (c[0] - left[0] * offset, c[1], c[2] - left[2] * offset), left

    centre, left_dir = [], []
    if run_in > 0:
        centre.append((0.0, 0.0, 0.0))
        left_dir.append((-1.0, 0.0, 0.0))
    for i in range(segments + 1):
        c, left = on_arc(math.radians(angle * i / segments))
        centre.append(c)
        left_dir.append(left)
    grounds = []
    if run_in > 0:
        grounds.append(ground("RunIn", (0, -GROUND_THICKNESS / 2, run_in / 2),
                              (2 * HALF_WIDTH, GROUND_THICKNESS, run_in)))
    # One box per 22.5 degrees of arc, along the heading at its middle; each is as long as the
    # outer edge's chord plus a margin, so neighbours overlap with no gap.
    pieces = max(1, int(round(angle / 22.5)))
    for p in range(pieces):
        m = math.radians(angle * (p + 0.5) / pieces)
        span = math.radians(angle / pieces)
        c, _ = on_arc(m)
        length = 2 * (radius + HALF_WIDTH) * math.sin(span / 2) + 1.0
        grounds.append(ground("Arc%d" % p, (c[0], -GROUND_THICKNESS / 2, c[2]),
                              (2 * HALF_WIDTH, GROUND_THICKNESS, length),
                              GROUND_ALT if p % 2 else GROUND, (0, side * math.degrees(m), 0)))
    pts = []
    for index, theta, offset in points_polar:
        c, _ = on_arc(math.radians(theta), offset)
        pts.append((index, (c[0], FOOD_Y, c[2])))
    return Block(name, centre, left_dir, centre[-1], side * angle, grounds, pts)


def sbend(name, side, radius, angle, segments, run, points=()):
    """A sideways step: an arc of `angle` degrees towards `side`, a straight of `run`, and the
    same arc back, so the exit runs the way the entry did. Food points are (index, distance
    along the centre line, offset to the right)."""
    centre, left_dir, grounds = [], [], []
    pos, heading = (0.0, 0.0, 0.0), 0.0  # heading: degrees, + to the right

    def left_of(h):
        a = math.radians(h)
        return (-math.cos(a), 0.0, math.sin(a))

    def fwd(h):
        a = math.radians(h)
        return (math.sin(a), 0.0, math.cos(a))

    centre.append(pos)
    left_dir.append(left_of(heading))
    pieces = []  # (start, heading, length) of each ground box's run
    for turn_side, length in ((side, None), (0, run), (-side, None)):
        if turn_side == 0:
            start = pos
            d = fwd(heading)
            pos = tuple(p + q * length for p, q in zip(pos, d))
            centre.append(pos)
            left_dir.append(left_of(heading))
            pieces.append((start, heading, length))
            continue
        # Arc about a centre on the turning side.
        lft = left_of(heading)
        c = tuple(p - q * turn_side * radius for p, q in zip(pos, lft))
        h0 = heading
        for i in range(1, segments + 1):
            h = h0 + turn_side * angle * i / segments
            lh = left_of(h)
            p = tuple(cc + q * turn_side * radius for cc, q in zip(c, lh))
            pieces.append((centre[-1], (heading + h) / 2, math.dist(centre[-1], p)))
            centre.append(p)
            left_dir.append(lh)
            heading = h
        pos = centre[-1]
    for k, (start, h, length) in enumerate(pieces):
        d = fwd(h)
        mid = tuple(s + q * length / 2 for s, q in zip(start, d))
        grounds.append(ground("Floor%d" % k, (mid[0], -GROUND_THICKNESS / 2, mid[2]),
                              (2 * HALF_WIDTH, GROUND_THICKNESS, length + 1.0),
                              GROUND_ALT if k % 2 else GROUND, (0, h, 0)))
    blk = Block(name, centre, left_dir, centre[-1], 0.0, grounds, [])
    blk.food_points = [(i, along(blk, s, off)) for i, s, off in points]
    return blk


def along(block, s, offset):
    """The point `s` along a block's centre line, `offset` to the right of it."""
    for a, b, la, lb in zip(block.centre, block.centre[1:], block.left_dir, block.left_dir[1:]):
        seg = math.dist(a, b)
        if s <= seg or b is block.centre[-1]:
            t = min(s / seg, 1.0) if seg else 0.0
            c = [p + (q - p) * t for p, q in zip(a, b)]
            lft = [p + (q - p) * t for p, q in zip(la, lb)]
            return (c[0] - lft[0] * offset, FOOD_Y + c[1], c[2] - lft[2] * offset)
        s -= seg
    return block.centre[-1]


def narrow(name, length, width, taper, points=()):
    """A straight whose floor narrows to `width` either side of the centre line after a taper
    and widens again before its end; the edge lines follow it."""
    zs = sorted({0.0, taper, length - taper, length} |
                {float(z) for z in range(10, int(length), 10) if taper < z < length - taper})
    centre = [(0.0, 0.0, z) for z in zs]
    widths = [HALF_WIDTH] + [width] * (len(zs) - 2) + [HALF_WIDTH]
    left_dir = [(-1.0, 0.0, 0.0)] * len(centre)
    mid = length - 2 * taper
    grounds = [
        ground("In", (0, -GROUND_THICKNESS / 2, taper / 2), (2 * HALF_WIDTH, GROUND_THICKNESS, taper)),
        ground("Neck", (0, -GROUND_THICKNESS / 2, length / 2), (2 * width, GROUND_THICKNESS, mid + 0.5),
               GROUND_ALT),
        ground("Out", (0, -GROUND_THICKNESS / 2, length - taper / 2),
               (2 * HALF_WIDTH, GROUND_THICKNESS, taper)),
    ]
    return Block(name, centre, left_dir, (0.0, 0.0, length), 0.0, grounds, list(points), widths)


def gap(name, length, at, span, points=()):
    """A straight with a gap of `span` units at `at`: a jump pad as wide as the course just
    before it throws the runner over."""
    centre = [(0.0, 0.0, float(z)) for z in sorted({0.0, at, at + span, length})]
    left_dir = [(-1.0, 0.0, 0.0)] * len(centre)
    far = length - at - span
    grounds = [
        ground("Near", (0, -GROUND_THICKNESS / 2, at / 2), (2 * HALF_WIDTH, GROUND_THICKNESS, at)),
        ground("Far", (0, -GROUND_THICKNESS / 2, length - far / 2),
               (2 * HALF_WIDTH, GROUND_THICKNESS, far), GROUND_ALT),
        {"template": "World/JumpPadWide", "name": "JumpPad", "position": vec(0, 0, at - 1.0)},
    ]
    return Block(name, centre, left_dir, (0.0, 0.0, length), 0.0, grounds, list(points))


GOAL_LENGTH = 20.0


def goal_template(blocks):
    # The path runs on past the end of the ground so the follower never runs out before the
    # runner touches the goal; the taster waits below the far end with its mouth up.
    centre = [(0.0, 0.0, z) for z in (0.0, 10.0, 20.0, 30.0, 40.0)]
    block = Block(BLOCK_DIR + "/Goal", centre, [(-1.0, 0.0, 0.0)] * len(centre), (0.0, 0.0, 40.0),
                  0.0, [ground("Floor", (0, -GROUND_THICKNESS / 2, GOAL_LENGTH / 2),
                               (2 * HALF_WIDTH, GROUND_THICKNESS, GOAL_LENGTH), "Stage/GoalFloor")],
                  [])
    trigger = {"name": "GoalTrigger", "tag": "Goal", "position": [0, 1.5, 14],
               "components": [{"type": "BoxCollider", "isTrigger": True, "size": [12, 4, 1]}]}
    # The taster: ResultFace builds the selected face skin's model under Contents.
    face = {
        "name": "Face", "position": [0, -7, 27],
        "components": [{"type": "ResultFace", "ContentsRoot": "Face/Contents"}],
        "children": [{"name": "Contents"}, {"name": "MouthRoot", "position": [0, 3.2, -1.2]}],
    }
    cameras = [
        {"name": "VCamera_Goal", "active": False, "position": [0, 8, 6],
         "components": [{"type": "VirtualCamera", "Priority": 20, "LookAt": "Face/MouthRoot"}]},
        # Back and under the floor, aimed below the face: the whole head shows in the upper
        # middle of a portrait screen (the result panel's layout leaves it free) and the
        # floor's end stays just above the view.
        {"name": "VCamera_Result", "active": False, "position": [0, -4.5, 7],
         "components": [{"type": "VirtualCamera", "Priority": 21, "LookAt": "Face",
                         "LookAtOffset": [0, -3, 0]}]},
    ]
    # Whatever falls into the mouth is swallowed: food touching it hides.
    swallow = {"template": "World/HideTrigger", "name": "Swallow", "position": [0, -3.8, 25.8],
               "overrides": [{"path": ".", "type": "BoxCollider", "center": [0, 0, 0],
                              "size": [3, 1, 3]}]}
    goal = {"type": "GoalGrid", "MouthRoot": "Face/MouthRoot", "VCamera_Goal": "VCamera_Goal",
            "VCamera_Result": "VCamera_Result", "ResultFace": "Face"}
    doc = block.template()
    doc["children"] += [trigger, face, swallow] + cameras
    doc["components"].append(goal)
    return doc




# --- descriptions ---------------------------------------------------------------------------

def load_toml(path):
    try:
        with open(path, "rb") as f:
            return tomllib.load(f)
    except tomllib.TOMLDecodeError as e:
        raise ContentError("%s: %s" % (os.path.relpath(path, REPO), e))


def food_types():
    """FoodType's members in value order, read from the game's header."""
    with open(os.path.join(REPO, "src", "game", "runner", "FoodType.h"), encoding="utf-8") as f:
        body = f.read().split("enum class FoodType", 1)[1].split("};", 1)[0]
    members = re.findall(r"([A-Z_]+) = (\d+),", body)
    return [name for name, _ in sorted(members, key=lambda m: int(m[1]))]


def template_name(food_type):
    """The food template under prefabs/Food/ for a kind: BANANA_PEEL -> BananaPeel."""
    folder = os.path.join(REPO, "assets", "prefabs", "Food")
    names = {f[:-5].lower(): f[:-5] for f in os.listdir(folder) if f.endswith(".json")}
    key = food_type.replace("_", "").lower()
    if key not in names:
        raise ContentError("src/game/runner/FoodType.h: the food kind %s has no template "
                           "prefabs/Food/<Name>.json (tools/runner makes them)" % food_type)
    return names[key]


FOOD_TYPES = food_types()
FOOD_TEMPLATES = {t: template_name(t) for t in FOOD_TYPES}
BAD_FOOD = {"GARBAGE", "SOCKS", "KRAKEN", "BANANA_PEEL", "POOP"}


def words(value):
    return value.split() if isinstance(value, str) else list(value)


def foods(source, entry, key, value):
    out = words(value)
    for kind in out:
        if kind not in FOOD_TEMPLATES:
            fail(source, entry, "%s: unknown food kind \"%s\" (known: %s)"
                 % (key, kind, " ".join(FOOD_TYPES)))
    return out


def numbers(source, entry, key, text, count, first_int=False):
    parts = text.split()
    try:
        vals = [int(parts[0]) if first_int else float(parts[0])] + [float(p) for p in parts[1:]]
    except (ValueError, IndexError):
        vals = []
    if len(vals) not in count:
        fail(source, entry, "%s: \"%s\" is not %s" % (key, text, " or ".join(
            "%d numbers" % c for c in count)))
    return vals


# Obstacle names a description may use beside template names under prefabs/World/.
# A puff over the start line clears as the first run gets going (it does not come back).
HAZARD_KINDS = {
    "StartPuff": ("World/Puff", [{"path": ".", "type": "DestroyFromTime", "AliveTime": 3}]),
    "Puff": ("World/Puff", [{"path": ".", "type": "DestroyFromTime", "AliveTime": 8}]),
    # A swing over three units, for a narrowing's neck.
    "ShortSwingBlade": ("World/SwingBlade", [{"path": ".", "type": "SinMove", "Width": 3}]),
    # A swing half a cycle behind the others: beside one, the two leave gaps that alternate.
    "LateSwingBlade": ("World/SwingBlade", [{"path": ".", "type": "SinMove", "StartSecond": 1.2}]),
    # Half as fast again as a plain spinning blade.
    "FastSpinBlade": ("World/SpinBlade", [{"path": "Rotor", "type": "Rotator", "Speed": 180}]),
}


def hazard(source, entry, text):
    """"Template x z [yaw]" -> (template, (x, 0, z), yaw, overrides)."""
    parts = text.split()
    if not parts:
        fail(source, entry, "hazards: an empty entry")
    name, rest = parts[0], " ".join(parts[1:])
    x, z, *yaw = numbers(source, entry, "hazards \"%s\"" % text, rest or "x", (2, 3))
    if name in HAZARD_KINDS:
        template, overrides = HAZARD_KINDS[name]
    else:
        template, overrides = (name if "/" in name else "World/" + name), None
        if not os.path.exists(os.path.join(REPO, "assets", "prefabs", template + ".json")):
            fail(source, entry, "hazards: unknown obstacle \"%s\" (no prefabs/%s.json)"
                 % (name, template))
    y = 1.5 if name in ("StartPuff", "Puff") else 0.0
    return (template, (x, y, z), yaw[0] if yaw else 0.0, overrides)


def on_ground(block, h):
    """An obstacle stands on the floor under it (a slope's below its flat start)."""
    template, (x, y, z), yaw, overrides = h
    return template, (x, y + block.ground_y(z), z), yaw, overrides


SHAPES = {
    "straight": (lambda n, d, pts: straight(n, d["length"], d.get("step", 10.0), pts,
                                           GROUND_ALT if d.get("alt") else GROUND),
                 ("length",)),
    "ramp": (lambda n, d, pts: ramp(n, d["flat"], d["length"], d["drop"], pts),
             ("flat", "length", "drop")),
    "turn": (lambda n, d, pts: turn(n, -1 if d["side"] == "left" else 1, d["radius"], d["angle"],
                                    d.get("segments", 6), d.get("run_in", 0.0), pts),
             ("side", "radius", "angle")),
    "sbend": (lambda n, d, pts: sbend(n, -1 if d["side"] == "left" else 1, d["radius"],
                                      d["angle"], d.get("segments", 4), d.get("run", 0.0), pts),
              ("side", "radius", "angle")),
    "narrow": (lambda n, d, pts: narrow(n, d["length"], d["width"], d.get("taper", 5.0), pts),
               ("length", "width")),
    "gap": (lambda n, d, pts: gap(n, d["length"], d["at"], d["span"], pts),
            ("length", "at", "span")),
}
BLOCK_KEYS = {"shape", "base", "food", "hazards", "gate", "gate_good", "gate_bad", "random",
              "weight",
              "length", "step", "alt", "flat", "drop", "side", "radius", "angle", "segments",
              "run_in", "run", "width", "taper", "at", "span", "comment"}


def load_blocks(path):
    desc = load_toml(path)
    blocks = {}

    def build(name, stack=()):
        if name in blocks:
            return blocks[name]
        if name in stack:
            fail(path, name, "base: the block is its own base")
        d = desc[name]
        for key in d:
            if key not in BLOCK_KEYS:
                fail(path, name, "unknown key \"%s\"" % key)
        if "base" in d:
            if d["base"] not in desc:
                fail(path, name, "base: unknown block \"%s\"" % d["base"])
            base = build(d["base"], stack + (name,))
            b = copy.copy(base)
            b.name = BLOCK_DIR + "/" + name
            b.hazards, b.gate, b.random = list(base.hazards), base.gate, None
            if "food" in d:
                fail(path, name, "food: a block on a base keeps the base's food points")
        else:
            if d.get("shape") not in SHAPES:
                fail(path, name, "shape: \"%s\" is none of %s" % (d.get("shape"), ", ".join(SHAPES)))
            make, needed = SHAPES[d["shape"]]
            for key in needed:
                if key not in d:
                    fail(path, name, "a %s needs \"%s\"" % (d["shape"], key))
            pts = []
            for text in d.get("food", []):
                i, a, b = numbers(path, name, "food \"%s\"" % text, text, (3,), first_int=True)
                pts.append((i, (a, FOOD_Y, b)) if d["shape"] in ("straight", "ramp", "narrow", "gap")
                           else (i, a, b))
            b = make(BLOCK_DIR + "/" + name, d, pts)
            if b.hazards or d.get("hazards") or "gate" in d:
                pass
        b.hazards = b.hazards + [on_ground(b, hazard(path, name, t)) for t in d.get("hazards", [])]
        if "gate" in d:
            good = [int(i) for i in d.get("gate_good", [])]
            bad = [int(i) for i in d.get("gate_bad", [])]
            if not good or not bad:
                fail(path, name, "a gate needs gate_good and gate_bad food point indices")
            b.gate = (float(d["gate"]), good, bad)
        if (b.hazards or b.gate) and "base" not in d:
            fail(path, name, "a block with hazards or a gate is made on a base block (the "
                 "hazard-free shape hand-made courses lay out)")
        if "base" in d:
            b.geometry = build(d["base"]).geometry
        if "random" in d:
            if d["random"] not in ("straight", "left", "right"):
                fail(path, name, "random: \"%s\" is not straight, left or right" % d["random"])
            b.random = d["random"]
            b.weight = int(d.get("weight", 1))
            if b.weight < 1:
                fail(path, name, "weight: draw a block at least once")
        blocks[name] = b
        return b

    for name in desc:
        build(name)
    if "Dummy" not in blocks:
        fail(path, "Dummy", "the plain lead-in block is missing")
    return blocks


# --- chaining (the block builder's rule: each block at the previous block's exit) ---------

def rot_y(yaw, p):
    a = math.radians(yaw)
    return (p[0] * math.cos(a) + p[2] * math.sin(a), p[1], -p[0] * math.sin(a) + p[2] * math.cos(a))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def chain(blocks, names):
    """[(name, pos, yaw)] for the lead-in, the blocks, a lead-in before the goal and the goal."""
    out = [("Dummy", (0.0, 0.0, -20.0), 0.0), ("Dummy", (0.0, 0.0, 0.0), 0.0)]
    pos, yaw = (0.0, 0.0, 20.0), 0.0
    for n in list(names) + ["Dummy"]:
        out.append((n, pos, yaw))
        b = blocks[n]
        pos, yaw = add(pos, rot_y(yaw, b.exit_pos)), yaw + b.exit_yaw
    out.append(("Goal", pos, yaw))
    return out


def hidden_food(kind, name, pos):
    return {"template": "Food/" + FOOD_TEMPLATES[kind], "name": name, "position": vec(*pos),
            "active": False, "overrides": [{"type": "Food", "InitialHide": True}]}


BACKGROUNDS = {"Sea": ("Sea", "Clouds", "Lava"), "Cloud": ("Clouds", "Sea", "Lava"),
               "Lava": ("Lava", "Clouds", "Sea")}


def background(kind="Sea", min_y=0.0):
    # The world's washable background (sea, clouds, lava), at the course's lowest anchor as
    # the block builder's FixGroundY puts it; a course may start on another of the three.
    bg = {"template": "World/Background", "name": "Background"}
    if min_y:
        bg["position"] = vec(0, min_y, 0)
    if kind != "Sea":
        base, good, bad = BACKGROUNDS[kind]
        bg["overrides"] = [{"path": ".", "type": "BGChangerOnGate",
                            "_baseBG": "Stage/Background/" + base,
                            "_goodGateBG": "Stage/Background/" + good,
                            "_badGateBG": "Stage/Background/" + bad}]
    return bg


def course_scene(blocks, c):
    placed = chain(blocks, c["blocks"])
    traps, food_children = [], []
    food = list(c["food"])
    gates = list(c["gates"])

    def world(k, local):
        _, pos, yaw = placed[k]
        return add(pos, rot_y(yaw, local)), yaw

    def add_hazard(k, h):
        template, local, yaw, overrides = h
        p, block_yaw = world(k, local)
        traps.append(hazard_instance(template, "%s_%02d" % (template.split("/")[-1], len(traps)),
                                     p, block_yaw + yaw, overrides))

    def add_gate(k, z):
        p, yaw = world(k, (0.0, 0.0, z))
        if not gates:
            fail(c["source"], c["name"], "gates: fewer gate food entries than gate pairs")
        good, bad = gates.pop(0)
        name = "Gate%02d" % len(traps)
        for side, kinds, root in ((-1, good, "Good"), (1, bad, "Bad")):
            group = {"name": name + root, "position": vec(*p), "children": [
                hidden_food(kind, "%s_%d" % (FOOD_TEMPLATES[kind], i), gate_food_place(side, i))
                for i, kind in enumerate(kinds)]}
            if yaw:
                group["rotation"] = vec(0, yaw, 0)
            food_children.append(group)
        traps.append(hazard_instance("World/GatePair", name, p, yaw, gate_override(
            "Stage/FoodRoot/%sGood" % name, "Stage/FoodRoot/%sBad" % name)))

    grid_children = []
    for k, (n, pos, yaw) in enumerate(placed):
        geometry = "Goal" if n == "Goal" else blocks[n].geometry.name.split("/")[-1]
        inst = {"template": BLOCK_DIR + "/" + geometry,
                "name": "Goal" if n == "Goal" else "Block%02d" % k, "position": vec(*pos)}
        if yaw:
            inst["rotation"] = vec(0, yaw, 0)
        grid_children.append(inst)
        if n == "Goal":
            continue
        b = blocks[n]
        for _, p in b.food_points:
            if not food:
                break
            kind = food.pop(0)
            w, _ = world(k, p)
            food_children.append({"template": "Food/" + FOOD_TEMPLATES[kind],
                                  "name": "%s_%02d" % (FOOD_TEMPLATES[kind], len(food_children)),
                                  "position": vec(*w)})
        for h in b.hazards:
            add_hazard(k, h)
        if b.gate:
            add_gate(k, b.gate[0])
    # Course obstacles: (index into the course's blocks, obstacle); index len(blocks) is the
    # lead-in before the goal, -1 the start block.
    for k, h in c["hazards"]:
        add_hazard(k + 2, on_ground(blocks[placed[k + 2][0]], h))
    for k, z in c["course_gates"]:
        add_gate(k + 2, z)
    if food:
        fail(c["source"], c["name"], "food: %d kinds more than the blocks' %d food points"
             % (len(food), len(c["food"]) - len(food)))
    if gates:
        fail(c["source"], c["name"], "gates: %d gate food entries more than gate pairs" % len(gates))
    root = {
        "name": "Stage",
        "components": [{"type": "StageData", "StageID": c["id"], "GridRoot": "Stage/GridRoot",
                        "FoodRoot": "Stage/FoodRoot", "TrapRoot": "Stage/TrapRoot",
                        "GoalGrid": "Stage/GridRoot/Goal", "BackgroundRoot": "Stage/Background"}],
        "children": [{"name": "GridRoot", "children": grid_children},
                     {"name": "FoodRoot", "children": food_children},
                     {"name": "TrapRoot", "children": traps},
                     background(c["background"], min(0.0, min(pos[1] for _, pos, _ in placed)))],
    }
    scene = {"objects": [root]}
    if c.get("comment"):
        scene["comment"] = c["comment"]
    return scene


def block_built_scene(stage_id, comment, kind="Sea"):
    root = {
        "name": "Stage",
        "components": [{"type": "StageData", "StageID": stage_id, "IsBlockBuild": True,
                        "GridRoot": "Stage/GridRoot", "FoodRoot": "Stage/FoodRoot",
                        "TrapRoot": "Stage/TrapRoot", "BackgroundRoot": "Stage/Background"}],
        "children": [{"name": "GridRoot"}, {"name": "FoodRoot"}, {"name": "TrapRoot"},
                     background(kind)],
    }
    return {"comment": comment, "objects": [root]}


COURSE_KEYS = {"id", "like", "swap", "blocks", "food", "hazards", "gates", "course_gates", "background",
               "comment", "built"}


def stage_id_of(name):
    m = re.match(r"Stage(?:_CR_)?(\d+)", name)
    return int(m.group(1)) if m else 1


def load_courses(paths, blocks):
    """Hand-made course scenes, in file order: name -> course."""
    courses = {}
    for path in paths:
        desc = load_toml(path)
        for name, d in desc.items():
            if name in courses:
                fail(path, name, "a course of this name is already described in %s"
                     % os.path.relpath(courses[name]["source"], REPO))
            for key in d:
                if key not in COURSE_KEYS:
                    fail(path, name, "unknown key \"%s\"" % key)
            c = {"name": name, "source": path, "id": stage_id_of(name), "blocks": [], "food": [],
                 "hazards": [], "gates": [], "course_gates": [], "background": "Sea",
                 "comment": ""}
            if "like" in d:
                if d["like"] not in courses:
                    fail(path, name, "like: unknown course \"%s\" (a variant follows its base)"
                         % d["like"])
                c.update({k: copy.deepcopy(v) for k, v in courses[d["like"]].items()
                          if k not in ("name", "source", "comment")})
            if "id" in d:
                c["id"] = int(d["id"])
            if "blocks" in d:
                c["blocks"] = words(d["blocks"])
            for b in c["blocks"]:
                if b not in blocks:
                    fail(path, name, "blocks: unknown block \"%s\"" % b)
            for pair in words(d.get("swap", "")):
                old, sep, new = pair.partition(">")
                if not sep or old not in blocks or new not in blocks:
                    fail(path, name, "swap: \"%s\" is not \"Block>Other\" of two known blocks" % pair)
                if blocks[old].geometry is not blocks[new].geometry:
                    fail(path, name, "swap: %s and %s are not the same shape" % (old, new))
                if old not in c["blocks"]:
                    fail(path, name, "swap: the course has no %s" % old)
                c["blocks"] = [new if b == old else b for b in c["blocks"]]
            if "food" in d:
                c["food"] = foods(path, name, "food", d["food"])
            if "hazards" in d:
                c["hazards"] = []
                for text in d["hazards"]:
                    k, _, rest = text.partition(" ")
                    try:
                        k = int(k)
                    except ValueError:
                        fail(path, name, "hazards: \"%s\" does not start with a block number" % text)
                    if not -1 <= k <= len(c["blocks"]):
                        fail(path, name, "hazards: \"%s\": no block %d" % (text, k))
                    c["hazards"].append((k, hazard(path, name, rest)))
            if "course_gates" in d:
                c["course_gates"] = [tuple(numbers(path, name, "course_gates", t, (2,), True))
                                     for t in d["course_gates"]]
            if "gates" in d:
                c["gates"] = []
                for text in d["gates"]:
                    good, sep, bad = text.partition("|")
                    if not sep:
                        fail(path, name, "gates: \"%s\" is not \"GOOD ... | BAD ...\"" % text)
                    c["gates"].append((foods(path, name, "gates", good), foods(path, name, "gates", bad)))
            if "background" in d:
                if d["background"] not in BACKGROUNDS:
                    fail(path, name, "background: \"%s\" is none of %s"
                         % (d["background"], ", ".join(BACKGROUNDS)))
                c["background"] = d["background"]
            c["comment"] = d.get("comment", "")
            if not c["blocks"]:
                fail(path, name, "blocks: a course needs blocks")
            c["like"] = d.get("like")
            courses[name] = c
    for name, c in courses.items():
        if c["like"]:
            check_variant(c, courses[c["like"]], blocks)
    return courses


HOT_FOOD = {"HOTPEPPER", "HOTPEPPER_YELLOW", "HOTPEPPER_GREEN"}
# Decorations and helpers that stand in a course's trap root but are nothing to steer past.
NOT_OBSTACLES = {"World/Spinner", "World/Jitter", "World/Puff", "World/JumpPad"}


def course_mix(c, blocks):
    """What a variant changes: all its food (standing and behind gates), and its obstacles."""
    food = list(c["food"]) + [k for good, bad in c["gates"] for k in good + bad]
    obstacles = [h[0] for b in c["blocks"] for h in blocks[b].hazards] + \
                [h[0] for _, h in c["hazards"]]
    obstacles = sorted(o for o in obstacles if o not in NOT_OBSTACLES)
    bad = sum(k in BAD_FOOD for k in food) / max(len(food), 1)
    hot = sum(k in HOT_FOOD for k in food)
    return food, bad, hot, obstacles


def check_variant(c, base, blocks):
    """A variant plays its base's layout with another mix, the one its letter stands for:
    _b more bad food, _c more peppers and no more bad food, _d other (harder) obstacles on the
    base's food; any other letter at least differs."""
    food, bad, hot, obstacles = course_mix(c, blocks)
    base_food, base_bad, base_hot, base_obstacles = course_mix(base, blocks)
    same = lambda key: c[key] == base[key]
    if all(same(k) for k in ("blocks", "food", "gates", "hazards", "course_gates")):
        fail(c["source"], c["name"], "like: the same course as %s (a variant changes its mix)"
             % base["name"])
    letter = c["name"].rsplit("_", 1)[-1]
    where = lambda what: fail(c["source"], c["name"], "%s (%s: %s)" % (what, base["name"], {
        "b": "bad share %.0f %%" % (100 * base_bad),
        "c": "%d peppers, bad share %.0f %%" % (base_hot, 100 * base_bad),
        "d": " ".join(o.split("/")[-1] for o in base_obstacles)}[letter]))
    if letter == "b" and not bad > base_bad:
        where("a _b variant has more bad food than its base: %.0f %%" % (100 * bad))
    if letter == "c" and not (hot > base_hot and bad <= base_bad):
        where("a _c variant has more peppers and no more bad food than its base: %d peppers, "
              "bad share %.0f %%" % (hot, 100 * bad))
    if letter == "d":
        if obstacles == base_obstacles:
            where("a _d variant has other obstacles than its base")
        if sorted(food) != sorted(base_food):
            where("a _d variant keeps its base's food mix")


BLOCK_COURSE_KEYS = {"background", "blocks", "food", "comment"}


def load_block_courses(path, blocks):
    out = {}
    for name, d in load_toml(path).items():
        for key in d:
            if key not in BLOCK_COURSE_KEYS:
                fail(path, name, "unknown key \"%s\"" % key)
        for b in words(d.get("blocks", "")):
            if b not in blocks:
                fail(path, name, "blocks: unknown block \"%s\"" % b)
        if d.get("background", "Sea") not in BACKGROUNDS:
            fail(path, name, "background: \"%s\" is none of %s" % (d["background"], ", ".join(BACKGROUNDS)))
        out[name] = {"ID": name, "BackGround": d.get("background", "Sea"),
                     "FoodList": foods(path, name, "food", d.get("food", "")),
                     "BlockList": [BLOCK_DIR + "/" + b for b in words(d.get("blocks", ""))],
                     "comment": d.get("comment", "")}
    return out


def main():
    try:
        generate()
    except ContentError as e:
        sys.exit("make_stage_content: " + str(e))


def rel(path):
    return os.path.relpath(path, REPO)


def generate():
    blocks_path = os.path.join(CONTENT, "blocks.toml")
    blocks = load_blocks(blocks_path)
    course_paths = sorted(glob.glob(os.path.join(CONTENT, "courses", "*.toml")))
    courses = load_courses(course_paths, blocks)
    block_courses_path = os.path.join(CONTENT, "block_courses.toml")
    block_courses = load_block_courses(block_courses_path, blocks)
    for name in block_courses:
        if name in courses:
            fail(block_courses_path, name, "also described as a hand-made course in %s"
                 % rel(courses[name]["source"]))
    registry_path = os.path.join(CONTENT, "build_list.toml")
    registry = load_toml(registry_path)
    scenes = words(registry.get("scenes", ""))
    for name in scenes:
        if name.startswith("Stage") and name != "Stage_Blank" and name not in courses \
                and name not in block_courses:
            fail(registry_path, "scenes", "\"%s\" is described by no course" % name)
    for name in list(courses) + [n for n in block_courses if n.startswith("Stage")]:
        if name not in scenes:
            fail(registry_path, "scenes", "the course \"%s\" is missing from the build list" % name)
    banks_path = os.path.join(CONTENT, "banks.toml")
    banks = load_toml(banks_path).get("bank", [])
    for k, bank in enumerate(banks):
        for key in bank:
            if key not in ("comment", "order"):
                fail(banks_path, "bank %d" % k, "unknown key \"%s\"" % key)
        if not bank.get("comment"):
            fail(banks_path, "bank %d" % k, "a bank says what it is for in \"comment\"")
        for entry in words(bank.get("order", "")):
            if entry not in courses and entry not in block_courses:
                fail(banks_path, "bank %d" % k, "order: unknown course \"%s\"" % entry)
    random_path = os.path.join(CONTENT, "random.toml")
    random = load_toml(random_path)

    src = lambda *paths: [rel(p) for p in paths]
    for key, block in blocks.items():
        write_json("prefabs/%s/%s.json" % (BLOCK_DIR, key), block.template(), TOOL, src(blocks_path))
    write_json("prefabs/%s/Goal.json" % BLOCK_DIR, goal_template(blocks), TOOL, [rel(__file__)])

    default_bank = words(banks[DEFAULT_BANK]["order"]) if len(banks) > DEFAULT_BANK else \
        words(banks[0]["order"]) if banks else []
    # Opened on its own, a course starts the game at its level in the default bank.
    for name, c in courses.items():
        if name in default_bank:
            c["id"] = default_bank.index(name) + 1
    for name, c in courses.items():
        write_json("scenes/%s.json" % name, course_scene(blocks, c), TOOL, src(c["source"]))
    for name, bc in block_courses.items():
        if name.startswith("Stage"):
            level = default_bank.index(name) + 1 if name in default_bank else stage_id_of(name)
            scene = block_built_scene(level, bc["comment"] or
                                      "A block-built course: its blocks are built on every change "
                                      "to it.", bc["BackGround"])
            write_json("scenes/%s.json" % name, scene, TOOL, src(block_courses_path))
    write_json("scenes/Stage_Blank.json", block_built_scene(
        len(default_bank) + 1, "Hosts block-built courses: the blocks are built on every change to it."),
        TOOL, [rel(__file__)])
    write_json("scenes/BuildList.json", {"scenes": scenes}, TOOL, src(registry_path))

    # The "tiles" look draws tiles and bright edges on the course boxes.
    for name, color, shader, look in (("Ground", "#EAD9B2", "Stage/Ground", "tiles"),
                                      ("GroundAlt", "#DCC597", "Stage/Ground", "tiles"),
                                      ("GoalFloor", "#F2B84B", "Stage/Ground", "tiles"),
                                      ("Face", "#F5C9A0", "Standard", None),
                                      ("Mouth", "#7A2633", "Standard", None)):
        doc = {"shader": shader}
        if look:
            doc["look"] = look
        doc["color"] = color
        write_json("materials/Stage/%s.json" % name, doc, TOOL, [rel(__file__)])

    block_ref = lambda n: BLOCK_DIR + "/" + n
    write_json("settings/StageBlockSetting.json", {
        "SettingList": [{k: v for k, v in bc.items() if k != "comment"}
                        for bc in block_courses.values()],
        "GoalGrid": block_ref("Goal"),
        "DummyGrid": block_ref("Dummy"),
    }, TOOL, src(block_courses_path))
    # A block drawn `weight` times as often is listed that many times.
    kinds = {k: [block_ref(n) for n, b in blocks.items() if b.random == k
                 for _ in range(b.weight)]
             for k in ("straight", "left", "right")}
    write_json("settings/StageRandomSetting.json", {
        "StraightBlockList": kinds["straight"], "LeftBlockList": kinds["left"],
        "RightBlockList": kinds["right"],
        "FoodList": foods(random_path, "random", "food", random.get("food", "")),
        "MaxBlockNum": int(random.get("blocks", 6)),
    }, TOOL, src(random_path, blocks_path))
    write_json("settings/StageOrderSetting.json", {"OrderList": [
        {"Comment": b["comment"], "Order": words(b.get("order", ""))} for b in banks]},
        TOOL, src(banks_path))


if __name__ == "__main__":
    main()
