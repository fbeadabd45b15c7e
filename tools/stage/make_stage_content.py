#!/usr/bin/env python3
"""Writes the stage blocks, the course scenes and the stage settings assets under assets/.

Blocks are authored here once as geometry (waypoint polylines, ground boxes, food points,
exit anchor); the hand-made course scenes chain block instances the way the block builder
does, so their seams meet exactly. Run from the repository root:
    python3 tools/stage/make_stage_content.py
"""

import json
import math
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
BLOCK_DIR = "Stage/Block"
HALF_WIDTH = 5.0  # edge lines 5 units either side of the centre line
GROUND_THICKNESS = 1.0
GROUND = "Stage/Ground"
GROUND_ALT = "Stage/GroundAlt"
# Food point height above the ground: food templates stand on their origin.
FOOD_Y = 0.0


def r(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


def vec(*xs):
    return [r(x) for x in xs]


def ground(name, center, size, material=GROUND, rotation=None):
    obj = {
        "name": name,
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


def edges(centre, left_dir):
    """Left and right polylines HALF_WIDTH either side of the centre points."""
    left = [(c[0] + d[0] * HALF_WIDTH, c[1], c[2] + d[2] * HALF_WIDTH) for c, d in zip(centre, left_dir)]
    right = [(c[0] - d[0] * HALF_WIDTH, c[1], c[2] - d[2] * HALF_WIDTH) for c, d in zip(centre, left_dir)]
    return left, right


class Block:
    def __init__(self, name, centre, left_dir, exit_pos, exit_yaw, grounds, food_points):
        self.name = name
        self.centre = centre
        self.left, self.right = edges(centre, left_dir)
        self.exit_pos = exit_pos
        self.exit_yaw = exit_yaw
        self.grounds = grounds
        self.food_points = food_points  # [(index, (x, y, z))]

    def template(self, extra_children=None, extra_components=None):
        points = lambda ps: [vec(*p) for p in ps]
        assert len(self.centre) == len(self.left) == len(self.right)
        assert vec(*self.centre[-1]) == vec(*self.exit_pos), self.name
        assert vec(*self.centre[0]) == [0.0, 0.0, 0.0], self.name
        nxt = {"name": "Next", "position": vec(*self.exit_pos)}
        if self.exit_yaw:
            nxt["rotation"] = vec(0, self.exit_yaw, 0)
        food = {"name": "FoodRoot", "children": [
            {"name": "FoodPoint%d" % i, "position": vec(*p),
             "components": [{"type": "FoodPoint", "Index": index}]}
            for i, (index, p) in enumerate(self.food_points)]}
        traps = {"name": "TrapRoot", "children": [
            {"template": t, "name": "%s_%d" % (t.split("/")[-1], i), "position": vec(*p)}
            for i, (t, p) in enumerate(getattr(self, "traps", []))]}
        children = [{"name": "Ground", "children": self.grounds}, nxt, food, traps]
        children += extra_children or []
        components = [{
            "type": "StageGrid",
            "WayPoints": points(self.centre),
            "WayPointsL": points(self.left),
            "WayPointsR": points(self.right),
            "NextTransform": "Next",
            "FoodRoot": "FoodRoot",
            "TrapRoot": "TrapRoot",
        }] + (extra_components or [])
        return {"name": self.name.split("/")[-1], "components": components, "children": children}


def straight(name, length, step, points, material=GROUND):
    n = int(length / step)
    centre = [(0.0, 0.0, i * step) for i in range(n + 1)]
    left_dir = [(-1.0, 0.0, 0.0)] * len(centre)
    grounds = [ground("Floor", (0, -GROUND_THICKNESS / 2, length / 2),
                      (2 * HALF_WIDTH, GROUND_THICKNESS, length), material)]
    return Block(name, centre, left_dir, (0.0, 0.0, length), 0.0, grounds, points)


def ramp(name, flat, length, drop, points):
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
    return Block(name, centre, left_dir, (0.0, -drop, flat + length), 0.0, grounds, points)


def turn(name, side, radius, angle, segments, run_in, points_polar):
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


def food_line(indices, z0, dz, xs):
    return [(i, (x, FOOD_Y, z0 + k * dz)) for k, (i, x) in enumerate(zip(indices, xs))]


BLOCKS = {
    "Dummy": straight(BLOCK_DIR + "/Dummy", 20.0, 10.0, []),
    "Straight_A": straight(BLOCK_DIR + "/Straight_A", 20.0, 10.0,
                           food_line([0, 1, 2], 5.0, 5.0, [-2.5, 0.0, 2.5])),
    "Straight_B": ramp(BLOCK_DIR + "/Straight_B", 10.0, 20.0, 4.0,
                       food_line([3, 4, 5], 4.0, 9.0, [0.0, -2.5, 2.5])),
    "Straight_C": straight(BLOCK_DIR + "/Straight_C", 30.0, 10.0,
                           food_line([0, 6, 7, 8], 5.0, 6.5, [2.5, 0.0, -2.5, 0.0]), GROUND_ALT),
    "Left_A": turn(BLOCK_DIR + "/Left_A", -1, 10.0, 90.0, 6, 0.0, [(9, 30, 0.0), (10, 60, -2.0)]),
    "Left_B": turn(BLOCK_DIR + "/Left_B", -1, 20.0, 45.0, 4, 10.0, [(9, 15, 2.0), (10, 35, 0.0)]),
    "Right_A": turn(BLOCK_DIR + "/Right_A", 1, 10.0, 90.0, 6, 0.0, [(9, 30, 0.0), (10, 60, 2.0)]),
    "Right_B": turn(BLOCK_DIR + "/Right_B", 1, 20.0, 45.0, 4, 10.0, [(9, 15, -2.0), (10, 35, 0.0)]),
}



def with_traps(block, name, traps):
    """A copy of a block carrying obstacles in its own trap root. Only block-built courses use
    these: they move a block's trap root under the course's, where the level reset reaches
    it; hand-made courses put their obstacles under the course's trap root themselves."""
    import copy
    b = copy.copy(block)
    b.name = name
    b.traps = traps
    return b


BLOCKS["Straight_C_Rock"] = with_traps(BLOCKS["Straight_C"], BLOCK_DIR + "/Straight_C_Rock",
                                       [("World/Rock", (2.5, 0.0, 21.25))])
BLOCKS["Straight_B_Pole"] = with_traps(BLOCKS["Straight_B"], BLOCK_DIR + "/Straight_B_Pole",
                                       [("World/Pole", (-2.5, 0.0, 8.0))])

GOAL_LENGTH = 20.0


def goal_template():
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
    return block.template([trigger, face, swallow] + cameras, [goal])


# --- chaining (the block builder's rule: each block at the previous block's exit) ---------

def rot_y(yaw, p):
    a = math.radians(yaw)
    return (p[0] * math.cos(a) + p[2] * math.sin(a), p[1], -p[0] * math.sin(a) + p[2] * math.cos(a))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def chain(names):
    """[(name, pos, yaw)] for the lead-in, the blocks, a lead-in before the goal and the goal."""
    out = [("Dummy", (0.0, 0.0, -20.0), 0.0), ("Dummy", (0.0, 0.0, 0.0), 0.0)]
    pos, yaw = (0.0, 0.0, 20.0), 0.0
    for n in list(names) + ["Dummy"]:
        out.append((n, pos, yaw))
        b = BLOCKS[n]
        pos, yaw = add(pos, rot_y(yaw, b.exit_pos)), yaw + b.exit_yaw
    out.append(("Goal", pos, yaw))
    return out


def course_scene(stage_id, blocks, foods, obstacles=(), comment=""):
    placed = chain(blocks)
    # Obstacles: (index into `blocks`, template, position and yaw in that block[, overrides]).
    traps = []
    for k, (block, template, local, yaw, *overrides) in enumerate(obstacles):
        _, pos, block_yaw = placed[block + 2]
        inst = {"template": template, "name": "%s_%02d" % (template.split("/")[-1], k),
                "position": vec(*add(pos, rot_y(block_yaw, local)))}
        if block_yaw + yaw:
            inst["rotation"] = vec(0, block_yaw + yaw, 0)
        if overrides:
            inst["overrides"] = overrides[0]
        traps.append(inst)
    grid_children = []
    food_children = []
    foods = list(foods)
    for k, (n, pos, yaw) in enumerate(placed):
        inst = {"template": BLOCK_DIR + "/" + n, "name": "Goal" if n == "Goal" else "Block%02d" % k,
                "position": vec(*pos)}
        if yaw:
            inst["rotation"] = vec(0, yaw, 0)
        grid_children.append(inst)
        if n in ("Dummy", "Goal"):
            continue
        for _, p in BLOCKS[n].food_points:
            if not foods:
                break
            kind = foods.pop(0)
            w = add(pos, rot_y(yaw, p))
            food_children.append({"template": "Food/" + FOOD_TEMPLATES[kind],
                                  "name": "%s_%02d" % (FOOD_TEMPLATES[kind], len(food_children)),
                                  "position": vec(*w)})
    root = {
        "name": "Stage",
        "components": [{"type": "StageData", "StageID": stage_id, "GridRoot": "Stage/GridRoot",
                        "FoodRoot": "Stage/FoodRoot", "TrapRoot": "Stage/TrapRoot",
                        "GoalGrid": "Stage/GridRoot/Goal", "BackgroundRoot": "Stage/Background"}],
        "children": [{"name": "GridRoot", "children": grid_children},
                     {"name": "FoodRoot", "children": food_children},
                     {"name": "TrapRoot", "children": traps},
                     background(min(0.0, min(pos[1] for _, pos, _ in placed)))],
    }
    scene = {"objects": [root]}
    if comment:
        scene["comment"] = comment
    return scene


def background(min_y=0.0):
    # The world's washable background (sea, clouds, lava), at the course's lowest anchor as
    # the block builder's FixGroundY puts it.
    bg = {"template": "World/Background", "name": "Background"}
    if min_y:
        bg["position"] = vec(0, min_y, 0)
    return bg


def blank_scene(stage_id):
    root = {
        "name": "Stage",
        "components": [{"type": "StageData", "StageID": stage_id, "IsBlockBuild": True,
                        "GridRoot": "Stage/GridRoot", "FoodRoot": "Stage/FoodRoot",
                        "TrapRoot": "Stage/TrapRoot", "BackgroundRoot": "Stage/Background"}],
        "children": [{"name": "GridRoot"}, {"name": "FoodRoot"}, {"name": "TrapRoot"}, background()],
    }
    return {"comment": "Hosts block-built courses: the blocks are built on every change to it.",
            "objects": [root]}


# FoodType name -> template name under prefabs/Food/ (the runner's food templates).
FOOD_TEMPLATES = {
    "TOMATO": "Tomato", "SUSHI": "Sushi", "CHICKEN": "Chicken", "LETTUCE": "Lettuce",
    "STEAK": "Steak", "EGG": "Egg", "GARBAGE": "Garbage", "CHEESE": "Cheese",
    "HOTPEPPER": "HotPepper", "BACON": "Bacon", "SOCKS": "Socks", "MEAT": "Meat",
    "KRAKEN": "Kraken", "BANANA_PEEL": "BananaPeel", "POOP": "Poop",
    "HOTPEPPER_YELLOW": "HotPepperYellow", "HOTPEPPER_GREEN": "HotPepperGreen",
    "AVOCADO": "Avocado",
}

COURSES = {
    "Stage01": (1, ["Straight_A", "Straight_C", "Straight_A"],
                ["TOMATO", "LETTUCE", "CHEESE", "TOMATO", "EGG", "LETTUCE", "BACON", "CHEESE",
                 "TOMATO", "LETTUCE"]),
    "Stage02": (2, ["Straight_A", "Left_A", "Straight_C", "Right_A", "Straight_A"],
                ["BACON", "LETTUCE", "GARBAGE", "EGG", "CHEESE", "TOMATO", "SOCKS", "STEAK",
                 "LETTUCE", "AVOCADO", "TOMATO", "CHEESE", "BACON", "POOP"]),
    "Stage03": (4, ["Straight_C", "Straight_B", "Right_B", "Straight_A", "Straight_B"],
                ["SUSHI", "EGG", "HOTPEPPER", "CHICKEN", "LETTUCE", "TOMATO", "SUSHI", "BANANA_PEEL",
                 "AVOCADO", "CHEESE", "HOTPEPPER_GREEN", "CHICKEN", "EGG", "KRAKEN", "SUSHI",
                 "LETTUCE"]),
    "Stage04": (5, ["Straight_A", "Left_B", "Straight_C", "Right_B", "Straight_B", "Straight_A"],
                ["MEAT", "CHEESE", "LETTUCE", "HOTPEPPER_YELLOW", "TOMATO", "POOP", "BACON", "MEAT",
                 "EGG", "AVOCADO", "STEAK", "GARBAGE", "TOMATO", "CHEESE", "LETTUCE", "MEAT",
                 "HOTPEPPER", "SOCKS"]),
    "Stage05": (7, ["Straight_C", "Right_A", "Straight_B", "Left_A", "Straight_C", "Straight_A"],
                ["STEAK", "TOMATO", "LETTUCE", "CHICKEN", "CHEESE", "KRAKEN", "EGG", "BACON",
                 "HOTPEPPER", "SUSHI", "AVOCADO", "TOMATO", "POOP", "LETTUCE", "STEAK", "CHEESE",
                 "BANANA_PEEL", "BACON", "EGG"]),
}

# The world's obstacle templates, placed clear of the food of their blocks (a blade that
# reaches standing food knocks it off before the runner comes). Blades cover half the
# course's width and stand 2.5 units to one side: the runner steers past on the other half.
# Index len(blocks) is the lead-in before the goal.
# The gates tell the course's background which way the runner went.
GATE_EVENTS = [{"path": ".", "type": "FoodCreate",
                "EventOnPassGoodGate": [{"Target": "Stage/Background", "Message": "BGChangeGoodGate"}],
                "EventOnPassBadGate": [{"Target": "Stage/Background", "Message": "BGChangeBadGate"}],
                "EventOnInitGate": [{"Target": "Stage/Background", "Message": "ResetBackGrounds"}]}]
# A puff over the start line clears as the first run gets going (it does not come back).
START_PUFF = [{"path": ".", "type": "DestroyFromTime", "AliveTime": 3}]
OBSTACLES = {
    "Stage01": [(1, "World/Rock", (2.5, 0, 21.0), 0),
                (0, "World/Puff", (0, 1.5, 1.0), 0, START_PUFF),
                (0, "World/Spinner", (-4.6, 0, 10.0), 0), (1, "World/Spinner", (4.6, 0, 5.0), 0),
                (2, "World/Jitter", (4.6, 0, 10.0), 0), (1, "World/Jitter", (-4.6, 0, 25.0), 0)],
    "Stage02": [(0, "World/Pole", (-2.5, 0, 12.5), 0), (2, "World/JumpPad", (0, 0, 15.0), 0),
                (4, "World/Rock", (2.5, 0, 12.5), 0),
                (5, "World/GatePair", (0, 0, 3.0), 0, GATE_EVENTS)],
    "Stage03": [(0, "World/SwingBlade", (2.5, 0, 15.0), 0), (3, "World/Door", (0, 0, 14.0), 0),
                (4, "World/Pole", (2.5, 0, 2.0), 0), (5, "World/SpinBlade", (-2.5, 0, 10.0), 0),
                (3, "World/Spinner", (4.6, 0, 4.0), 0)],
    "Stage04": [(2, "World/BladeTrap", (2.5, 0, 15.0), 0), (4, "World/MovingRock", (0, 0, 2.0), 0),
                (5, "World/Rock", (-2.5, 0, 12.5), 0)],
    "Stage05": [(6, "World/SpinBlade", (-2.5, 0, 10.0), 0), (2, "World/Pole", (2.5, 0, 2.0), 0),
                (4, "World/SwingBlade", (2.5, 0, 21.0), 0), (5, "World/Rock", (0, 0, 12.5), 0)],
}

BLOCK_COURSES = [
    {"ID": "Block01", "BackGround": "Sea",
     "FoodList": ["TOMATO", "LETTUCE", "CHEESE", "BACON", "EGG", "GARBAGE", "AVOCADO", "TOMATO",
                  "STEAK", "LETTUCE", "HOTPEPPER"],
     "BlockList": ["Straight_A", "Straight_C_Rock", "Left_A", "Straight_B", "Straight_A"]},
    {"ID": "Block02", "BackGround": "Cloud",
     "FoodList": ["SUSHI", "CHICKEN", "POOP", "EGG", "CHEESE", "SOCKS", "LETTUCE", "TOMATO",
                  "BACON", "AVOCADO", "HOTPEPPER_GREEN"],
     "BlockList": ["Straight_C", "Right_B", "Straight_A", "Left_B", "Straight_B_Pole",
                   "Straight_C_Rock"]},
]

ORDER = ["Stage01", "Stage02", "Block01", "Stage03", "Stage04", "Block02", "Stage05"]


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(doc) + "\n")


def dumps(doc):
    """Indented JSON with lists of numbers (points, sizes) kept on one line."""
    text = json.dumps(doc, ensure_ascii=False, indent=1)
    return re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)


def material(color, shader="Standard", look=None):
    doc = {"shader": shader}
    if look:
        doc["look"] = look
    doc["color"] = color
    return doc


def main():
    # While the food templates or the FoodPoint component are missing, content can be made
    # without them to try the blocks alone.
    with_food_points = "--no-food-points" not in sys.argv
    if "--no-food" in sys.argv:
        for course in COURSES.values():
            course[2].clear()
    for key, block in BLOCKS.items():
        if not with_food_points:
            block.food_points = []
        write("prefabs/%s/%s.json" % (BLOCK_DIR, key), block.template())
    write("prefabs/%s/Goal.json" % BLOCK_DIR, goal_template())

    for name, (stage_id, blocks, foods) in COURSES.items():
        write("scenes/%s.json" % name, course_scene(stage_id, blocks, foods, OBSTACLES[name]))
    write("scenes/Stage_Blank.json", blank_scene(len(ORDER) + 1))

    # The "tiles" look draws tiles and bright edges on the course boxes.
    write("materials/Stage/Ground.json", material("#EAD9B2", "Stage/Ground", "tiles"))
    write("materials/Stage/GroundAlt.json", material("#DCC597", "Stage/Ground", "tiles"))
    write("materials/Stage/GoalFloor.json", material("#F2B84B", "Stage/Ground", "tiles"))
    write("materials/Stage/Face.json", material("#F5C9A0"))
    write("materials/Stage/Mouth.json", material("#7A2633"))

    block_ref = lambda n: BLOCK_DIR + "/" + n
    write("settings/StageBlockSetting.json", {
        "SettingList": [dict(c, BlockList=[block_ref(n) for n in c["BlockList"]]) for c in BLOCK_COURSES],
        "GoalGrid": block_ref("Goal"),
        "DummyGrid": block_ref("Dummy"),
    })
    write("settings/StageRandomSetting.json", {
        "StraightBlockList": [block_ref(n) for n in ("Straight_A", "Straight_B", "Straight_C",
                                                     "Straight_C_Rock", "Straight_B_Pole")],
        "LeftBlockList": [block_ref(n) for n in ("Left_A", "Left_B")],
        "RightBlockList": [block_ref(n) for n in ("Right_A", "Right_B")],
        "FoodList": ["TOMATO", "LETTUCE", "CHEESE", "BACON", "EGG", "GARBAGE", "AVOCADO",
                     "STEAK", "SUSHI", "HOTPEPPER", "POOP"],
        "MaxBlockNum": 6,
    })
    write("settings/StageOrderSetting.json", {"OrderList": [
        {"Comment": "Default bank: hand-made courses with two block-built ones in between; "
                    "later levels are random courses.", "Order": ORDER},
        {"Comment": "Block-built courses first.",
         "Order": ["Block01", "Stage01", "Block02", "Stage02", "Stage03", "Stage04", "Stage05"]},
    ]})


if __name__ == "__main__":
    main()
