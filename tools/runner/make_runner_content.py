#!/usr/bin/env python3
"""Writes the runner's content under assets/: the 18 food templates and their physical
copies (in FoodType order), the default bread skin, the runner template and its animator
controller, and their materials. The bread skin catalogue is the skins' (tools/skins).

Looks are built from the engine's generated meshes. Every food model stands on its origin
(its base) and is `height` thick; the course look is the same model raised and enlarged.
Run from the repository root:
    python3 tools/runner/make_runner_content.py
"""

import json
import math
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.generated import marked  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# Layers: the runner, food items and thrown-away copies (paintable copies are on 10, which the
# game code sets).
PLAYER_LAYER = 8
FOOD_LAYER = 9
PHYSICS_FOOD_LAYER = 11

# Course look: raised and enlarged so it reads from the runner's camera.
ON_STAGE_LIFT = 0.35
ON_STAGE_SCALE = 1.2
IDLE_RADIUS = 0.9
# Small while riding: a stacked item meets a trap with its own body, not its neighbours'.
RIDE_RADIUS = 0.35
SPIN_DEGREES_PER_SECOND = 90.0
# Thrown-away copies disappear after this many seconds.
PHYSICS_FOOD_LIFETIME = 4.0
PHYSICS_FOOD_MASS = 0.3

BREAD_SIZE = (2.4, 0.35, 2.4)

MATERIALS = {
    "Runner/Paint": {"blend": "transparent", "color": [1, 1, 1, 0]},
    "Runner/Bread": {"color": "#EBC07A"},
    "Runner/BreadCrust": {"color": "#A0602D"},
    "Runner/TomatoSkin": {"color": "#E53935"},
    "Runner/TomatoFlesh": {"color": "#FF7961"},
    "Runner/TomatoSeed": {"color": "#FFE082"},
    "Runner/TomatoGel": {"color": "#FF8A65"},
    "Runner/TomatoCore": {"color": "#FFAB91"},
    "Runner/Rice": {"color": "#F5F5F5"},
    "Runner/Salmon": {"color": "#FF8A65"},
    "Runner/Nori": {"color": "#263238"},
    "Runner/Chicken": {"color": "#E89A35"},
    "Runner/ChickenCrisp": {"color": "#C06A1E"},
    "Runner/Bone": {"color": "#FFF8E1"},
    "Runner/Lettuce": {"color": "#7CB342"},
    "Runner/LettuceLight": {"color": "#AED581"},
    "Runner/LettuceVein": {"color": "#C5E1A5"},
    "Runner/Steak": {"color": "#A0483A"},
    "Runner/SteakFat": {"color": "#FBE9E7"},
    "Runner/Grill": {"color": "#2B1B14"},
    "Runner/EggWhite": {"color": "#FAFAFA"},
    "Runner/EggYolk": {"color": "#FFB300"},
    "Runner/Garbage": {"color": "#37474F"},
    "Runner/Fly": {"color": "#212121"},
    "Runner/Wing": {"blend": "transparent", "color": [0.9, 0.95, 1.0, 0.6]},
    "Runner/GarbageTie": {"color": "#FFC107"},
    "Runner/Can": {"color": "#90A4AE"},
    "Runner/Cheese": {"color": "#FDD835"},
    "Runner/CheeseHole": {"color": "#F9A825"},
    "Runner/PepperRed": {"color": "#D32F2F"},
    "Runner/PepperYellow": {"color": "#FBC02D"},
    "Runner/PepperGreen": {"color": "#43A047"},
    "Runner/PepperStem": {"color": "#1B5E20"},
    "Runner/Bacon": {"color": "#B5483F"},
    "Runner/BaconFat": {"color": "#F3C6B0"},
    "Runner/Sock": {"color": "#D7D4C8"},
    "Runner/SockStripe": {"color": "#E53935"},
    "Runner/SockHeel": {"color": "#1E88E5"},
    "Runner/Stain": {"color": "#6D5C2E"},
    "Runner/Stink": {"blend": "transparent", "color": [0.55, 0.75, 0.2, 0.55]},
    "Runner/Meat": {"color": "#8D4E3A"},
    "Runner/MeatTop": {"color": "#3E2118"},
    "Runner/Kraken": {"color": "#8E24AA"},
    "Runner/KrakenArm": {"color": "#AB47BC"},
    "Runner/Eye": {"color": "#FFFFFF"},
    "Runner/Pupil": {"color": "#111111"},
    "Runner/Banana": {"color": "#FFEB3B"},
    "Runner/BananaInner": {"color": "#FFF9C4"},
    "Runner/BananaTip": {"color": "#5D4037"},
    "Runner/BananaSpot": {"color": "#8D6E3F"},
    "Runner/Poop": {"color": "#5D4037"},
    "Runner/PoopShine": {"color": "#795548"},
    "Runner/Avocado": {"color": "#C5E17A"},
    "Runner/AvocadoSkin": {"color": "#33691E"},
    "Runner/AvocadoPit": {"color": "#795548"},
}


def r(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


def vec(*xs):
    return [r(x) for x in xs]


def part(name, mesh, material, pos=(0, 0, 0), rot=None, scale=None):
    obj = {"name": name, "position": vec(*pos),
           "components": [{"type": "MeshFilter", "mesh": mesh},
                          {"type": "MeshRenderer", "materials": [material]}]}
    if rot:
        obj["rotation"] = vec(*rot)
    if scale:
        obj["scale"] = vec(*scale)
    return obj


def cyl(radius, height, segments=24):
    return {"shape": "cylinder", "radius": radius, "height": height, "segments": segments}


def sphere(radius):
    return {"shape": "sphere", "radius": radius}


def rbox(size, radius):
    return {"shape": "roundedBox", "size": vec(*size), "radius": radius}


def box(size):
    return {"shape": "box", "size": vec(*size)}


def capsule(radius, height):
    return {"shape": "capsule", "radius": radius, "height": height}


def torus(radius, tube):
    return {"shape": "torus", "radius": radius, "tubeRadius": tube}


def disc(radius):
    return {"shape": "disc", "radius": radius}


def around(n, radius, y, phase=0.0):
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        yield i, (radius * math.cos(a), y, radius * math.sin(a)), math.degrees(-a)


# Each kind: (FoodType name, template name, thickness, footprint (x, z), main parts, other
# parts). The main parts share one material and become the paintable copy.
def chain(name, radii, points, material, flat=1.0):
    """Overlapping stretched balls along a path: a tapering, bending body (a chili, an arm)."""
    parts = []
    for i, (rad, (x, y, z)) in enumerate(zip(radii, points)):
        nx, nz = points[min(i + 1, len(points) - 1)][0], points[min(i + 1, len(points) - 1)][2]
        px, pz = points[max(i - 1, 0)][0], points[max(i - 1, 0)][2]
        yaw = -math.degrees(math.atan2(nz - pz, nx - px))
        parts.append(part("%s%d" % (name, i), sphere(rad), material, (x, y, z), (0, yaw, 0),
                          (1.7, flat, 1)))
    return parts


def ruffle(radius, height, waves, amplitude, segments=64):
    return {"shape": "ruffle", "radius": radius, "height": height, "waves": waves,
            "amplitude": amplitude, "segments": segments}


def tomato():
    main = [part("Skin", cyl(0.9, 0.12, 32), "Runner/TomatoSkin", (0, 0.06, 0))]
    deco = [part("Flesh", cyl(0.78, 0.125, 32), "Runner/TomatoFlesh", (0, 0.0625, 0)),
            part("Core", sphere(0.2), "Runner/TomatoCore", (0, 0.12, 0), scale=(1, 0.06, 1))]
    # Five jelly chambers, each with its seeds: the slice's tell-tale star.
    for i, p, yaw in around(5, 0.45, 0.12):
        deco.append(part("Gel%d" % i, sphere(0.25), "Runner/TomatoGel", p, (0, yaw, 0), (1, 0.04, 0.8)))
        for k, off in enumerate((-0.07, 0.07)):
            a = math.radians(-yaw)
            q = (p[0] - math.sin(a) * off * 1.4, 0.128, p[2] + math.cos(a) * off * 1.4)
            deco.append(part("Seed%d_%d" % (i, k), sphere(0.055), "Runner/TomatoSeed", q, (0, yaw, 0),
                             (1.5, 0.4, 0.9)))
    return main, deco


def sushi():
    main = [part("Rice", rbox((1.5, 0.22, 0.75), 0.1), "Runner/Rice", (0, 0.11, 0))]
    deco = [part("Salmon", rbox((1.6, 0.09, 0.8), 0.04), "Runner/Salmon", (0, 0.265, 0)),
            part("Nori", box((0.28, 0.34, 0.8)), "Runner/Nori", (0, 0.16, 0))]
    return main, deco


def chicken():
    # A drumstick: a crumbed teardrop round a bone with a knuckle at the end.
    main = [part("Meat", sphere(0.5), "Runner/Chicken", (-0.25, 0.15, 0), scale=(1.25, 0.3, 1)),
            part("Taper", sphere(0.32), "Runner/Chicken", (0.3, 0.13, 0), scale=(1.3, 0.38, 0.75))]
    deco = [part("Bone", capsule(0.08, 0.6), "Runner/Bone", (0.72, 0.12, 0), (0, 0, 90)),
            part("Knuckle0", sphere(0.11), "Runner/Bone", (0.98, 0.12, -0.07)),
            part("Knuckle1", sphere(0.11), "Runner/Bone", (0.98, 0.12, 0.07))]
    for i, p, _ in around(7, 0.32, 0.27, 0.3):
        deco.append(part("Crisp%d" % i, sphere(0.11), "Runner/ChickenCrisp", (p[0] * 1.2 - 0.25, p[1], p[2]),
                         scale=(1, 0.3, 1)))
    return main, deco


def lettuce():
    main = [part("Leaf", ruffle(0.95, 0.035, 9, 0.05), "Runner/Lettuce", (0, 0.05, 0))]
    deco = [part("Inner", ruffle(0.62, 0.03, 7, 0.03), "Runner/LettuceLight", (0.08, 0.075, 0.05), (0, 20, 0))]
    deco += [part("Vein%d" % i, box((0.55, 0.02, 0.04)), "Runner/LettuceVein", (p[0], 0.088, p[2]), (0, yaw, 0))
             for i, p, yaw in around(5, 0.36, 0, 0.5)]
    return main, deco


def steak():
    # An oval cut with its white fat edge and a grill's cross-hatch.
    main = [part("Meat", sphere(0.9), "Runner/Steak", (0, 0.1, 0), scale=(1, 0.11, 0.7))]
    deco = [part("Fat", sphere(0.5), "Runner/SteakFat", (-0.05, 0.1, 0.42), (0, 8, 0), (1.6, 0.17, 0.35))]
    deco += [part("Grill%d" % i, box((1.2, 0.012, 0.06)), "Runner/Grill", (x, 0.2, -0.05), (0, 45, 0))
             for i, x in enumerate((-0.4, 0.0, 0.4))]
    deco += [part("GrillX%d" % i, box((1.0, 0.012, 0.06)), "Runner/Grill", (x, 0.2, -0.05), (0, -45, 0))
             for i, x in enumerate((-0.3, 0.3))]
    return main, deco


def egg():
    main = [part("White", cyl(0.9, 0.06), "Runner/EggWhite", (0, 0.03, 0), scale=(1.1, 1, 0.95))]
    deco = [part("Yolk", sphere(0.36), "Runner/EggYolk", (0.12, 0.08, 0.05), scale=(1, 0.4, 1))]
    return main, deco


def flies(y, spots):
    parts = []
    for i, (x, z) in enumerate(spots):
        parts.append(part("Fly%d" % i, sphere(0.06), "Runner/Fly", (x, y, z)))
        for k, side in enumerate((-1, 1)):
            parts.append(part("Wing%d_%d" % (i, k), sphere(0.06), "Runner/Wing", (x + 0.04 * side, y + 0.05, z),
                              (0, 0, 30 * side), (1.2, 0.3, 0.7)))
    return parts


def garbage():
    # A tied sack with rubbish spilling out and flies about it.
    main = [part("Bag", sphere(0.6), "Runner/Garbage", (0, 0.3, 0), scale=(1, 0.5, 0.9)),
            part("Neck", sphere(0.22), "Runner/Garbage", (0, 0.56, 0), scale=(1, 0.8, 1))]
    deco = [part("Tie", torus(0.13, 0.06), "Runner/GarbageTie", (0, 0.62, 0)),
            part("Ear0", sphere(0.18), "Runner/Garbage", (-0.16, 0.7, 0), (0, 0, -40), (1.3, 0.45, 0.6)),
            part("Ear1", sphere(0.18), "Runner/Garbage", (0.16, 0.7, 0), (0, 0, 40), (1.3, 0.45, 0.6)),
            part("Can", cyl(0.14, 0.34), "Runner/Can", (0.45, 0.14, -0.62), (0, 70, 90)),
            part("Paper", sphere(0.13), "Runner/Eye", (0.62, 0.12, -0.2)),
            part("Spine", capsule(0.03, 0.7), "Runner/Bone", (-0.55, 0.05, -0.45), (0, -20, 90))]
    deco += [part("Rib%d" % i, capsule(0.025, 0.3), "Runner/Bone", (-0.55 + 0.15 * (i - 1.5) * 0.94, 0.05,
                                                                     -0.45 - 0.15 * (i - 1.5) * 0.34), (90, -20, 0))
             for i in range(4)]
    deco += flies(0.85, [(0.35, 0.1), (-0.3, -0.2)])
    return main, deco


def cheese():
    main = [part("Slice", rbox((1.9, 0.05, 1.9), 0.02), "Runner/Cheese", (0, 0.025, 0), (0, 45, 0))]
    holes = [(0.0, 0.0, 0.2), (0.55, 0.2, 0.13), (-0.45, 0.45, 0.16), (-0.3, -0.6, 0.1),
             (0.35, -0.45, 0.17), (-0.75, -0.1, 0.09), (0.8, -0.05, 0.08), (0.1, 0.75, 0.1)]
    deco = [part("Hole%d" % i, disc(rr), "Runner/CheeseHole", (x, 0.052, z)) for i, (x, z, rr) in enumerate(holes)]
    return main, deco


def pepper(material):
    # Two chilies: fat at the green cap, bending to a thin tip.
    main, deco = [], []
    radii = (0.19, 0.18, 0.16, 0.135, 0.11, 0.085, 0.06)
    for c, (z0, bend) in enumerate(((-0.25, 1), (0.25, -1))):
        pts, x = [], 0.5
        for i, rad in enumerate(radii):
            pts.append((x, 0.19, z0 + bend * 0.012 * i * i))
            x -= rad * 1.15
        main += chain("Chili%d_" % c, radii, pts, material)
        deco.append(part("Cap%d" % c, cyl(0.17, 0.08, 12), "Runner/PepperStem", (0.66, 0.19, z0), (0, 0, 90)))
        deco.append(part("Stem%d" % c, cyl(0.045, 0.25, 8), "Runner/PepperStem", (0.78, 0.25, z0), (0, 0, 60)))
    return main, deco


def bacon():
    # Two wavy rashers, each a run of tilted pieces with fat streaks along them.
    main, deco = [], []
    pieces = 4
    length = 1.9 / pieces
    for i, (z, yaw) in enumerate(((-0.22, 6), (0.22, -6))):
        for k in range(pieces):
            x = -0.95 + length * (k + 0.5)
            up = (k + i) % 2 == 0
            y = 0.03 if up else 0.04
            tilt = 10 if up else -10
            a = math.radians(yaw)
            pos = (x * math.cos(a), y, z - x * math.sin(a))
            main.append(part("Strip%d_%d" % (i, k), box((length + 0.02, 0.035, 0.38)), "Runner/Bacon", pos,
                             (0, yaw, tilt)))
            for f, off in enumerate((-0.1, 0.08)):
                deco.append(part("Fat%d_%d_%d" % (i, k, f), box((length + 0.025, 0.037, 0.06)), "Runner/BaconFat",
                                 (pos[0] + off * math.sin(a), y, pos[2] + off * math.cos(a)), (0, yaw, tilt)))
    return main, deco


def socks():
    # A sock lying flat, L-shaped, grubby, with stripes at the cuff and a whiff above it.
    main = [part("Leg", rbox((0.5, 0.16, 1.1), 0.07), "Runner/Sock", (-0.25, 0.08, -0.15)),
            part("Foot", rbox((0.95, 0.16, 0.5), 0.07), "Runner/Sock", (0.1, 0.08, 0.45)),
            part("Toe", sphere(0.25), "Runner/Sock", (0.56, 0.08, 0.45), scale=(1, 0.32, 1))]
    deco = [part("Stripe%d" % i, box((0.52, 0.165, 0.08)), "Runner/SockStripe", (-0.25, 0.08, z))
            for i, z in enumerate((-0.62, -0.45))]
    deco += [part("Heel", sphere(0.26), "Runner/SockHeel", (-0.25, 0.085, 0.45), scale=(1, 0.33, 1)),
             part("ToeCap", sphere(0.2), "Runner/SockHeel", (0.62, 0.09, 0.45), scale=(1, 0.33, 1.1)),
             part("Stain0", sphere(0.16), "Runner/Stain", (-0.2, 0.16, -0.1), scale=(1, 0.12, 1.3)),
             part("Stain1", sphere(0.1), "Runner/Stain", (0.15, 0.16, 0.5), scale=(1.4, 0.12, 1))]
    deco += [part("Stink%d" % i, sphere(0.09 + 0.02 * i), "Runner/Stink", (-0.1 + 0.12 * (i % 2), 0.3 + 0.13 * i, 0.1))
             for i in range(3)]
    return main, deco


def meat():
    # A burger patty: round-edged, dark, bumpy, with char lines.
    main = [part("Patty", cyl(0.78, 0.28, 32), "Runner/Meat", (0, 0.14, 0)),
            part("Edge", torus(0.78, 0.14), "Runner/Meat", (0, 0.14, 0))]
    deco = [part("Bump%d" % i, sphere(0.14), "Runner/Meat", (p[0], 0.275, p[2]), scale=(1, 0.3, 1))
            for i, p, _ in around(6, 0.45, 0, 0.2)]
    deco += [part("Char%d" % i, box((1.3, 0.01, 0.07)), "Runner/MeatTop", (0, 0.283, z), (0, 20, 0))
             for i, z in enumerate((-0.35, 0.0, 0.35))]
    return main, deco


def kraken():
    main = [part("Head", sphere(0.5), "Runner/Kraken", (0, 0.3, 0), scale=(1, 0.75, 1))]
    deco = []
    # Arms curl out from under the head.
    for i, p, yaw in around(6, 0.5, 0):
        a = math.radians(-yaw)
        pts = [(math.cos(a) * (0.35 + 0.17 * k) - math.sin(a) * 0.02 * k * k, 0.08,
                math.sin(a) * (0.35 + 0.17 * k) + math.cos(a) * 0.02 * k * k) for k in range(4)]
        deco += chain("Arm%d_" % i, (0.12, 0.1, 0.08, 0.06), pts, "Runner/KrakenArm", 0.7)
    for side in (-1, 1):
        deco.append(part("Eye%s" % ("L" if side < 0 else "R"), sphere(0.12), "Runner/Eye",
                         (0.18 * side, 0.4, -0.42)))
        deco.append(part("Pupil%s" % ("L" if side < 0 else "R"), sphere(0.06), "Runner/Pupil",
                         (0.18 * side, 0.4, -0.52)))
    return main, deco


def banana_peel():
    # The peel splayed in four flaps round a stalk, browning at the tips and freckled.
    main, deco = [], []
    for i, p, yaw in around(4, 0.45, 0.05, math.pi / 4):
        main.append(part("Flap%d" % i, sphere(0.5), "Runner/Banana", p, (0, yaw, 0), (1.0, 0.09, 0.34)))
        deco.append(part("Inside%d" % i, sphere(0.4), "Runner/BananaInner", (p[0] * 0.9, 0.085, p[2] * 0.9),
                         (0, yaw, 0), (1.0, 0.04, 0.22)))
        a = math.radians(-yaw)
        deco.append(part("Tip%d" % i, sphere(0.09), "Runner/BananaTip", (math.cos(a) * 0.93, 0.05, math.sin(a) * 0.93),
                         scale=(1, 0.5, 1)))
        deco.append(part("Spot%d" % i, disc(0.05), "Runner/BananaSpot",
                         (math.cos(a + 0.15) * 0.6, 0.097, math.sin(a + 0.15) * 0.6)))
    deco.append(part("Stalk", cyl(0.13, 0.14, 12), "Runner/Banana", (0, 0.08, 0)))
    deco.append(part("StalkEnd", cyl(0.09, 0.04, 12), "Runner/BananaTip", (0, 0.16, 0)))
    return main, deco


def poop():
    main = [part("Coil0", torus(0.45, 0.2), "Runner/Poop", (0, 0.2, 0)),
            part("Coil1", torus(0.3, 0.16), "Runner/Poop", (0, 0.46, 0)),
            part("Tip", sphere(0.2), "Runner/Poop", (0, 0.66, 0), scale=(1, 1.1, 1))]
    deco = [part("Shine", sphere(0.08), "Runner/PoopShine", (-0.25, 0.5, -0.3))]
    deco += flies(0.9, [(0.3, 0.0), (-0.25, 0.15)])
    return main, deco


def avocado():
    main = [part("Flesh", sphere(0.9), "Runner/Avocado", (0, 0.07, 0), scale=(1, 0.16, 0.72))]
    deco = [part("Skin", torus(0.86, 0.06), "Runner/AvocadoSkin", (0, 0.07, 0), scale=(1, 1, 0.72)),
            part("Pit", sphere(0.27), "Runner/AvocadoPit", (0.2, 0.1, 0), scale=(1, 0.6, 1))]
    return main, deco


# In FoodType order; the template lists of the game controller are indexed by it.
FOODS = [
    ("TOMATO", "Tomato", 0.13, (1.8, 1.8), tomato),
    ("SUSHI", "Sushi", 0.31, (1.6, 0.8), sushi),
    ("CHICKEN", "Chicken", 0.3, (1.6, 1.1), chicken),
    ("LETTUCE", "Lettuce", 0.1, (1.9, 1.9), lettuce),
    ("STEAK", "Steak", 0.21, (1.8, 1.3), steak),
    ("EGG", "Egg", 0.12, (2.0, 1.7), egg),
    ("GARBAGE", "Garbage", 0.6, (1.4, 1.3), garbage),
    ("CHEESE", "Cheese", 0.055, (1.9, 1.9), cheese),
    ("HOTPEPPER", "HotPepper", 0.36, (1.5, 0.9), lambda: pepper("Runner/PepperRed")),
    ("BACON", "Bacon", 0.07, (1.9, 0.9), bacon),
    ("SOCKS", "Socks", 0.28, (1.8, 0.9), socks),
    ("MEAT", "Meat", 0.28, (1.8, 1.8), meat),
    ("KRAKEN", "Kraken", 0.6, (1.6, 1.6), kraken),
    ("BANANA_PEEL", "BananaPeel", 0.14, (1.9, 1.9), banana_peel),
    ("POOP", "Poop", 0.8, (1.3, 1.3), poop),
    ("HOTPEPPER_YELLOW", "HotPepperYellow", 0.36, (1.5, 0.9), lambda: pepper("Runner/PepperYellow")),
    ("HOTPEPPER_GREEN", "HotPepperGreen", 0.36, (1.5, 0.9), lambda: pepper("Runner/PepperGreen")),
    ("AVOCADO", "Avocado", 0.13, (1.8, 1.3), avocado),
]


def model(build, name="Model"):
    main, deco = build()
    return {"name": name, "children": [{"name": "PaintPart", "children": main},
                                       {"name": "Deco", "children": deco}]}


def food_template(kind, name, height, build):
    on_stage = model(build)
    on_stage["position"] = vec(0, ON_STAGE_LIFT, 0)
    on_stage["scale"] = vec(ON_STAGE_SCALE, ON_STAGE_SCALE, ON_STAGE_SCALE)
    return {
        "name": name,
        "tag": "Food",
        "layer": FOOD_LAYER,
        "components": [
            {"type": "Food", "Type": kind, "Height": height, "GroundHeight": 0.0,
             "IdleColliderRadius": IDLE_RADIUS, "RideColliderRadius": RIDE_RADIUS,
             "OnStageContents": "OnStage", "CoockedContents": "Coocked",
             "PaintTarget": "Coocked/Model/PaintPart", "PaintMaterial": "Runner/Paint"},
            {"type": "SphereCollider", "isTrigger": True, "radius": IDLE_RADIUS,
             "center": vec(0, 0.3, 0)},
            # Moving, so a stacked item meets traps that stand still.
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "AutoRotate", "RotateSpeed": vec(0, SPIN_DEGREES_PER_SECOND, 0)},
        ],
        "children": [
            {"name": "OnStage", "children": [on_stage]},
            # Authored active so the item's renderer list (taken at creation) holds both looks;
            # Initialize shows the course look.
            {"name": "Coocked", "children": [model(build)]},
        ],
    }


def physics_template(name, height, footprint, build):
    return {
        "name": name,
        "layer": PHYSICS_FOOD_LAYER,
        "components": [
            {"type": "Rigidbody", "mass": PHYSICS_FOOD_MASS, "drag": 0.1, "angularDrag": 0.2},
            {"type": "BoxCollider", "size": vec(footprint[0], max(height, 0.05), footprint[1]),
             "center": vec(0, max(height, 0.05) / 2, 0)},
            {"type": "DestroyFromTime", "AliveTime": PHYSICS_FOOD_LIFETIME},
        ],
        "children": [model(build)],
    }


def loaf(material, name, y, height, grow):
    """The classic slice outline: a square base under a two-lobed top, `height` thick at y."""
    w, _, d = BREAD_SIZE
    g = grow
    lobe = 0.68
    return [part(name + "0", rbox((w + 2 * g, height, d * 0.72 + 2 * g), r(min(0.14 + g, height / 2))), material,
                 (0, y, -d * 0.14)),
            part(name + "1", cyl(r(lobe + g), r(height), 28), material, (-0.5, y, d / 2 - lobe)),
            part(name + "2", cyl(r(lobe + g), r(height), 28), material, (0.5, y, d / 2 - lobe)),
            part(name + "3", rbox((1.0 + 2 * g, height, 0.6 + 2 * g), r(min(0.14 + g, height / 2))), material,
                 (0, y, d / 2 - 0.5))]


def bread_template(name, top):
    w, h, d = BREAD_SIZE
    # Crust round the side, the crumb on the inner face (framed by the crust on the upper slice).
    if top:
        children = loaf("Runner/BreadCrust", "Crust", h * 0.45, h * 0.9, 0.0)
        children += loaf("Runner/Bread", "Crumb", h * 0.8, h * 0.4, -0.09)
    else:
        children = loaf("Runner/BreadCrust", "Crust", h * 0.4, h * 0.8, 0.0)
        children += loaf("Runner/Bread", "Crumb", h * 0.6, h * 0.8, -0.09)
    return {"name": name,
            "components": [{"type": "BoxCollider", "size": vec(w, h, d), "center": vec(0, h / 2, 0)}],
            "children": children}


def toast(name, root_name, extra_children=None, position=(0, 0, 0)):
    children = [{"name": root_name}] + (extra_children or [])
    return {"name": name, "position": vec(*position),
            "components": [{"type": "Food", "Height": BREAD_SIZE[1], "PaintMaterial": "Runner/Paint"},
                           {"type": "SphereCollider", "isTrigger": True, "radius": 0.5,
                            "center": vec(0, 0.2, 0)}],
            "children": children}


def player_template():
    return {
        "name": "PlayerRoot",
        "comment": "The runner with its path follower and markers; put it at the course start.",
        "children": [
            # Before the runner, so the follower has advanced when the runner places itself.
            {"name": "WayPoint", "components": [{"type": "WayPointMove", "TestObject": "WayPointTarget"}]},
            {"name": "WayPointTarget"},
            {
                "name": "Player", "tag": "Player", "layer": PLAYER_LAYER,
                "components": [
                    {"type": "CharacterController", "center": vec(0, 0.6, 0), "radius": 0.5,
                     "height": 1.2, "stepOffset": 0.3, "slopeLimit": 45},
                    {"type": "SphereCollider", "isTrigger": True, "center": vec(0, 0.6, 0),
                     "radius": 1.0},
                    # The desktop game reads the mouse (touches drive it on a touch screen).
                    {"type": "TouchEvent", "isEditor": True},
                    {"type": "Animator", "controller": "Player"},
                    {"type": "Player",
                     "FoodRoot": "Player/Body/FoodRoot",
                     "UpToastRoot": "UpperToast/UpToastRoot",
                     "BottomBreadRoot": "Player/Body/FoodRoot/BottomToast/BottomBreadRoot",
                     "BottomToast": "Player/Body/FoodRoot/BottomToast",
                     "UpperToast": "UpperToast",
                     "Animator": "Player",
                     "FollowTransform": "WayPointTarget",
                     "WayPointMove": "WayPoint",
                     "TopLimit": "TopLimit",
                     "TopLimitFollow": "TopLimitFollow",
                     "OfsLimit": "OfsLimit",
                     "PaintMaterial": "Runner/Paint"},
                ],
                "children": [{"name": "Body", "children": [
                    {"name": "FoodRoot", "children": [toast("BottomToast", "BottomBreadRoot")]}]}],
            },
            # Outside the runner so it sways behind the stack instead of being carried.
            toast("UpperToast", "UpToastRoot", position=(0, BREAD_SIZE[1], 0)),
            {"name": "TopLimit"},
            {"name": "TopLimitFollow",
             "components": [{"type": "FollowTarget", "Target": "TopLimit", "MovePow": vec(1, 0.2, 1)}]},
            {"name": "OfsLimit"},
        ],
    }


def clip(length, loop, tracks):
    return {"loop": loop, "length": length, "tracks": tracks}


def track(prop, keys, path="Body"):
    return {"path": path, "property": prop, "keys": keys}


def player_animator():
    return {
        "defaultState": "Idle",
        "clips": {
            "Idle": clip(1.2, True, [track("localScale", [[0, [1, 1, 1]], [0.6, [1.03, 0.96, 1.03]],
                                                          [1.2, [1, 1, 1]]])]),
            "Run": clip(0.4, True, [track("localPosition.y", [[0, 0], [0.2, 0.08], [0.4, 0]]),
                                    track("localEulerAngles.x", [[0, 0], [0.2, 4], [0.4, 0]])]),
            "Jump": clip(0.6, False, [track("localEulerAngles.x", [[0, 0], [0.3, -20], [0.6, 0]]),
                                      track("localScale", [[0, [1, 1, 1]], [0.1, [1.1, 0.85, 1.1]],
                                                           [0.3, [0.95, 1.1, 0.95]], [0.6, [1, 1, 1]]])]),
            "Dead": clip(0.8, False, [track("localEulerAngles.z", [[0, 0], [0.8, 90]]),
                                      track("localPosition.y", [[0, 0], [0.3, 0.4], [0.8, 0]])]),
            "Yoroke": clip(0.5, False, [track("localEulerAngles.z", [[0, 0], [0.12, 12], [0.25, -10],
                                                                     [0.38, 6], [0.5, 0]])]),
        },
        "states": [{"name": n, "clip": n} for n in ("Idle", "Run", "Dead", "Jump", "Yoroke")],
        "transitions": [],
    }


def bread_sprite():
    return {"width": 128, "height": 128, "layers": [
        {"shape": "roundedRect", "radius": 28, "color": "#A0602D", "size": [0.9, 0.8], "center": [0.5, 0.45]},
        {"shape": "roundedRect", "radius": 22, "color": "#EBC07A", "size": [0.78, 0.66], "center": [0.5, 0.45]},
        {"shape": "circle", "color": "#A0602D", "size": [0.9, 0.5], "center": [0.5, 0.72]},
        {"shape": "circle", "color": "#EBC07A", "size": [0.78, 0.4], "center": [0.5, 0.72]}]}


def write(rel, data):
    data = marked(data, __file__) if isinstance(data, dict) else data
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for name, mat in MATERIALS.items():
        write("materials/%s.json" % name, dict({"shader": "Standard"}, **mat))
    for kind, name, height, footprint, build in FOODS:
        write("prefabs/Food/%s.json" % name, food_template(kind, name, height, build))
        write("prefabs/FoodPhysics/%s.json" % name, physics_template(name, height, footprint, build))
    write("prefabs/Bread/BREAD_01_Top.json", bread_template("BREAD_01_Top", True))
    write("prefabs/Bread/BREAD_01_Bottom.json", bread_template("BREAD_01_Bottom", False))
    write("prefabs/Player.json", player_template())
    write("animators/Player.json", player_animator())
    write("sprites/Skins/BREAD_01.json", bread_sprite())


if __name__ == "__main__":
    main()
