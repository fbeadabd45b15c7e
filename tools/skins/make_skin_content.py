#!/usr/bin/env python3
"""Writes the skin content under assets/: the bread skin catalogue and its slices, icons and
materials, the face skin catalogue (the face models are the result face's templates
"Face/FACE_01".."Face/FACE_06"), the bread and face pages, the price banks, the reward table,
the mysterious-bonus orders, and the UI templates of the skin window, the mysterious gauge and
the prize offer.

BREAD_01 (its slices and icon) is the runner's; the catalogue only lists it.
Run from the repository root:
    python3 tools/skins/make_skin_content.py
"""

import json
import math
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.generated import marked  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# The runner's slice size: the stack measures slices by their box collider.
BREAD_SIZE = (2.4, 0.35, 2.4)

GRID_COLUMNS = 3
GRID_ROWS = 3
CELL = 270
CELL_STEP = 290


def r(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


def vec(*xs):
    return [r(x) for x in xs]


# --------------------------------------------------------------------------------------------
# Bread skins

# id: (comment, crumb colour, crust colour, decoration, icon accent)
BREADS = {
    "BREAD_02": ("whole-wheat", "#C8955A", "#7A4A24", "seeds", "#E9D8B4"),
    "BREAD_03": ("rye", "#8B6A4E", "#4E3524", "caraway", "#3A2A1C"),
    "BREAD_04": ("toasted", "#D9A05B", "#5C3317", "grill", "#4A2810"),
    "BREAD_05": ("brioche", "#F2B544", "#B5651D", "dome", "#FFE08A"),
    "BREAD_06": ("milk bread", "#FFF4DC", "#E8C48A", "none", "#FFFFFF"),
    "BREAD_07": ("matcha", "#A8C66C", "#5E7D32", "dots", "#DCEBB8"),
    "BREAD_08": ("chocolate", "#7B4A2D", "#3E2418", "chips", "#2A160C"),
    "BREAD_09": ("strawberry", "#F7B2C4", "#D45D7A", "dots", "#FFFFFF"),
    "BREAD_10": ("melon pan (pack)", "#E8E27A", "#C4B24A", "grid", "#A89A36"),
    "BREAD_11": ("cinnamon roll (pack)", "#E3B27A", "#8B5A2B", "swirl", "#8B5A2B"),
    "BREAD_12": ("rainbow", "#FFFFFF", "#FF8A65", "rainbow", "#4FC3F7"),
    "BREAD_13": ("golden", "#FFD700", "#C9A100", "sparkle", "#FFF59D"),
    "BREAD_14": ("charcoal", "#3A3A3A", "#151515", "seeds", "#BDBDBD"),
    "BREAD_15": ("galaxy (secret)", "#2A1B5C", "#120A30", "stars", "#FFFFFF"),
    "BREAD_16": ("crystal (secret)", "#9FE6FFCC", "#5AC8FACC", "sparkle", "#E1F5FE"),
    "BREAD_17": ("lava (secret)", "#3B1F1A", "#1C0E0B", "cracks", "#FF5722"),
    "BREAD_18": ("cloud (secret)", "#FFFFFF", "#DDE7F0", "puffs", "#B3E5FC"),
    "BREAD_19": ("pizza (secret)", "#F4C542", "#C8742E", "pepperoni", "#B22222"),
    "BREAD_20": ("watermelon (secret)", "#FF5A6E", "#2E8B57", "seeds_dark", "#1B1B1B"),
}

# The slice's outline seen from above; every outline fits the runner's slice box.
SHAPES = {
    "BREAD_02": "loaf", "BREAD_03": "oval", "BREAD_04": "loaf", "BREAD_05": "round",
    "BREAD_06": "square", "BREAD_07": "round", "BREAD_08": "square", "BREAD_09": "heart",
    "BREAD_10": "round", "BREAD_11": "round", "BREAD_12": "square", "BREAD_13": "octagon",
    "BREAD_14": "loaf", "BREAD_15": "star", "BREAD_16": "hexagon", "BREAD_17": "rock",
    "BREAD_18": "cloud", "BREAD_19": "triangle", "BREAD_20": "round",
}

# How far in from the box's edge the decorations stay, by outline.
DECO_FIT = {"triangle": 0.6, "star": 0.45, "heart": 0.75, "cloud": 0.8, "oval": 0.8}

RAINBOW = ["#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#8E24AA"]

PACKS = {"PACK_01": ["BREAD_10", "BREAD_11"]}

BREAD_PAGES = [
    ("Everyday breads", "Common", ["BREAD_01", "BREAD_02", "BREAD_03", "BREAD_04", "BREAD_05", "BREAD_06"]),
    ("Sweet breads; PACK_01 grants one of its breads", "Rare", ["BREAD_07", "BREAD_08", "BREAD_09", "PACK_01"]),
    ("Showpieces", "SuperRare", ["BREAD_12", "BREAD_13", "BREAD_14"]),
    ("Mysterious bonus only", "Secret", ["BREAD_15", "BREAD_16", "BREAD_17", "BREAD_18", "BREAD_19", "BREAD_20"]),
]


def material_name(skin, part):
    return "Skins/%s_%s" % (skin, part)


def mesh_part(name, mesh, material, pos, rot=None, scale=None):
    obj = {"name": name, "position": vec(*pos),
           "components": [{"type": "MeshFilter", "mesh": mesh},
                          {"type": "MeshRenderer", "materials": [material]}]}
    if rot:
        obj["rotation"] = vec(*rot)
    if scale:
        obj["scale"] = vec(*scale)
    return obj


def rbox(size, radius):
    return {"shape": "roundedBox", "size": vec(*size), "radius": radius}


def box(size):
    return {"shape": "box", "size": vec(*size)}


def sphere(radius):
    return {"shape": "sphere", "radius": radius}


def cyl(radius, height):
    return {"shape": "cylinder", "radius": radius, "height": height, "segments": 20}


def torus(radius, tube):
    return {"shape": "torus", "radius": radius, "tubeRadius": tube}


def scatter(n, seed, spread=0.9):
    """Deterministic points on the slice's face, in -spread..spread of the half size."""
    w, _, d = BREAD_SIZE
    out = []
    for i in range(n):
        a = (i * 2.399963 + seed) % (2 * math.pi)
        rr = math.sqrt((i + 0.5) / n) * spread
        out.append((math.cos(a) * rr * w / 2, math.sin(a) * rr * d / 2))
    return out


def outline(shape, material, name, y, height, grow):
    """The parts that make a slab of the outline `height` thick centred at y, `grow` wider."""
    w, _, d = BREAD_SIZE
    g = grow

    def circle(i, radius, x, z, segments=28, scale=None, rot=None):
        return mesh_part("%s%d" % (name, i), {"shape": "cylinder", "radius": r(radius + g), "height": r(height),
                                               "segments": segments}, material, (x, y, z), rot, scale)

    def rect(i, sw, sd, x, z, radius=0.14, yaw=None):
        return mesh_part("%s%d" % (name, i), rbox((sw + 2 * g, height, sd + 2 * g), r(min(radius + g, height / 2))),
                         material, (x, y, z), (0, yaw, 0) if yaw else None)

    if shape == "loaf":
        # The classic slice: a square base under a two-lobed top.
        return [rect(0, w, d * 0.72, 0, -d * 0.14), circle(1, 0.68, -0.5, d / 2 - 0.68),
                circle(2, 0.68, 0.5, d / 2 - 0.68), rect(3, 1.0, 0.6, 0, d / 2 - 0.5)]
    if shape == "round":
        return [circle(0, w / 2, 0, 0, 40)]
    if shape == "oval":
        return [circle(0, w / 2, 0, 0, 40, scale=(1, 1, 0.68))]
    if shape == "octagon":
        return [circle(0, w / 2 / math.cos(math.pi / 8) * 0.95, 0, 0, 8, rot=(0, 22.5, 0))]
    if shape == "hexagon":
        return [circle(0, w / 2 / math.cos(math.pi / 6) * 0.92, 0, 0, 6)]
    if shape == "rock":
        return [circle(0, w / 2 * 0.95, 0, 0, 7, rot=(0, 10, 0)), circle(1, w / 2 * 0.8, 0.12, -0.1, 5, rot=(0, 40, 0))]
    if shape == "triangle":
        # A wedge pointing forward with its wide crust at the back.
        return [circle(0, w * 0.62, 0, -0.2, 3, rot=(0, 90, 0))]
    if shape == "heart":
        lobe = 0.62
        return [circle(0, lobe, -0.5, d / 2 - lobe), circle(1, lobe, 0.5, d / 2 - lobe),
                rect(2, 1.3, 1.3, 0, -0.15, 0.1, 45)]
    if shape == "cloud":
        puffs = [(0, 0.15, 0.75), (-0.62, -0.25, 0.55), (0.62, -0.25, 0.55), (-0.3, -0.5, 0.6), (0.35, -0.45, 0.6)]
        return [circle(i, rad, x, z, 28) for i, (x, z, rad) in enumerate(puffs)]
    if shape == "star":
        # Five diamonds round a core: each a square turned on its corner and squeezed.
        parts = [circle(0, 0.5, 0, 0, 10)]
        for i in range(5):
            yaw = 90 + 72 * i
            a = math.radians(yaw)
            arm = {"name": "%sArm%d" % (name, i), "position": vec(math.cos(a) * 0.55, y, math.sin(a) * 0.55),
                   "rotation": vec(0, -yaw, 0), "scale": vec(1, 1, 0.5),
                   "children": [mesh_part("Diamond", box((0.95 + 2 * g, height, 0.95 + 2 * g)), material, (0, 0, 0),
                                          (0, 45, 0))]}
            parts.append(arm)
        return parts
    return [rect(0, w, d, 0, 0)]


def decorations(skin, kind, top_y, materials, fit=1.0):
    """Parts on the upper face of the upper slice (top_y is that face's height)."""
    w, h, d = BREAD_SIZE
    parts = []

    def pts(n, seed, spread=0.9):  # kept inside the outline
        return scatter(n, seed, spread * fit)

    accent = material_name(skin, "Accent")
    if kind in ("seeds", "seeds_dark", "caraway"):
        count = 14 if kind != "caraway" else 18
        for i, (x, z) in enumerate(pts(count, 1.3)):
            parts.append(mesh_part("Seed%d" % i, sphere(0.06), accent, (x, top_y, z), scale=(1.6, 0.6, 1)))
    elif kind == "dots":
        for i, (x, z) in enumerate(pts(10, 0.7)):
            parts.append(mesh_part("Dot%d" % i, cyl(0.1, 0.02), accent, (x, top_y, z)))
    elif kind == "chips":
        for i, (x, z) in enumerate(pts(9, 2.1)):
            parts.append(mesh_part("Chip%d" % i, sphere(0.1), accent, (x, top_y, z), scale=(1, 0.7, 1)))
    elif kind == "grill":
        for i in range(4):
            x = -0.75 + i * 0.5
            parts.append(mesh_part("Grill%d" % i, box((0.12, 0.02, d * 0.8)), accent, (x, top_y, 0), rot=(0, 30, 0)))
    elif kind == "dome":
        parts.append(mesh_part("Dome", sphere(0.9), material_name(skin, "Crust"), (0, top_y - 0.12, 0),
                               scale=(1.25, 0.35, 1.25)))
        parts.append(mesh_part("Shine", sphere(0.25), accent, (-0.35, top_y + 0.15, -0.3), scale=(1, 0.3, 1)))
    elif kind == "grid":
        for i in range(3):
            off = -0.6 + i * 0.6
            parts.append(mesh_part("GridA%d" % i, box((0.06, 0.02, d * 0.85)), accent, (off, top_y, 0), rot=(0, 45, 0)))
            parts.append(mesh_part("GridB%d" % i, box((0.06, 0.02, d * 0.85)), accent, (off, top_y, 0), rot=(0, -45, 0)))
    elif kind == "swirl":
        for i, radius in enumerate((0.25, 0.55, 0.85)):
            parts.append(mesh_part("Swirl%d" % i, torus(radius, 0.06), accent, (0, top_y, 0)))
    elif kind == "sparkle":
        for i, (x, z) in enumerate(pts(7, 0.4, 0.8)):
            parts.append(mesh_part("Sparkle%d" % i, sphere(0.08), accent, (x, top_y + 0.02, z)))
    elif kind == "stars":
        for i, (x, z) in enumerate(pts(16, 3.1)):
            size = 0.04 + (i % 3) * 0.02
            parts.append(mesh_part("Star%d" % i, sphere(size), accent, (x, top_y, z)))
    elif kind == "cracks":
        for i in range(5):
            a = 36 * i + 10
            parts.append(mesh_part("Crack%d" % i, box((0.08, 0.02, 1.1)), accent, (0, top_y, 0), rot=(0, a, 0)))
    elif kind == "puffs":
        for i, (x, z) in enumerate(pts(6, 0.9, 0.6)):
            parts.append(mesh_part("Puff%d" % i, sphere(0.35), material_name(skin, "Crumb"), (x, top_y - 0.05, z),
                                   scale=(1, 0.5, 1)))
    elif kind == "pepperoni":
        for i, (x, z) in enumerate(pts(7, 1.7, 0.75)):
            parts.append(mesh_part("Pepperoni%d" % i, cyl(0.22, 0.03), accent, (x, top_y, z)))
    return parts


def bread_template(skin, kind, top):
    w, h, d = BREAD_SIZE
    crust_h = h * 0.35
    crumb = material_name(skin, "Crumb")
    crust = material_name(skin, "Crust")
    shape = SHAPES.get(skin, "square")
    fit = DECO_FIT.get(shape, 1.0)
    children = []
    if kind == "rainbow":
        # The crumb in six coloured layers.
        layer_h = h * 0.8 / len(RAINBOW)
        base = h * 0.2 if top else 0.0
        for i in range(len(RAINBOW)):
            children.append(mesh_part("Layer%d" % i, box((w, layer_h, d)), material_name(skin, "Layer%d" % i),
                                      (0, base + layer_h * (i + 0.5), 0)))
        if top:
            children.append(mesh_part("Crust", rbox((w + 0.06, crust_h, d + 0.06), 0.12), crust,
                                      (0, h - crust_h / 2, 0)))
        else:
            children.append(mesh_part("Crust", rbox((w + 0.06, crust_h, d + 0.06), 0.12), crust,
                                      (0, crust_h / 2, 0)))
    else:
        # Crust round the side, the crumb showing on the inner face: above on the lower slice,
        # and framed by the crust's rim on the upper one.
        if top:
            children += outline(shape, crust, "Crust", h * 0.45, h * 0.9, 0.0)
            children += outline(shape, crumb, "Crumb", h * 0.8, h * 0.4, -0.09)
        else:
            children += outline(shape, crust, "Crust", h * 0.4, h * 0.8, 0.0)
            children += outline(shape, crumb, "Crumb", h * 0.6, h * 0.8, -0.09)
    if top:
        children += decorations(skin, kind, h + 0.01, None, fit)
    name = "%s_%s" % (skin, "Top" if top else "Bottom")
    return {"name": name,
            "comment": BREADS[skin][0],
            "components": [{"type": "BoxCollider", "size": vec(w, h, d), "center": vec(0, h / 2, 0)}],
            "children": children}


def bread_materials(skin, look):
    _, crumb, crust, kind, accent = look
    mats = {}

    def solid(colour):
        m = {"shader": "Standard", "color": colour}
        if len(colour) == 9:
            m["blend"] = "transparent"
        return m

    mats[material_name(skin, "Crumb")] = solid(crumb)
    mats[material_name(skin, "Crust")] = solid(crust)
    mats[material_name(skin, "Accent")] = solid(accent)
    if kind == "rainbow":
        for i, colour in enumerate(RAINBOW):
            mats[material_name(skin, "Layer%d" % i)] = solid(colour)
    return mats


def icon_outline(shape, colour, k):
    """The slice's outline seen from above as sprite layers, scaled by k about the centre."""
    def at(x, y):
        return [r(0.5 + (x - 0.5) * k), r(0.5 + (y - 0.5) * k)]

    def layer(kind, w, h, x=0.5, y=0.5, **extra):
        out = {"shape": kind, "color": colour, "size": [r(w * k), r(h * k)], "center": at(x, y)}
        out.update(extra)
        return out

    if shape == "loaf":
        return [layer("roundedRect", 0.92, 0.62, 0.5, 0.38, radius=r(14 * k)),
                layer("circle", 0.5, 0.5, 0.27, 0.66), layer("circle", 0.5, 0.5, 0.73, 0.66),
                layer("solid", 0.5, 0.3, 0.5, 0.7)]
    if shape == "round":
        return [layer("circle", 0.94, 0.94)]
    if shape == "oval":
        return [layer("circle", 0.96, 0.66)]
    if shape == "square":
        return [layer("roundedRect", 0.9, 0.9, radius=r(16 * k))]
    if shape == "heart":
        return [layer("heart", 0.98, 0.98, 0.5, 0.46)]
    if shape == "octagon":
        return [layer("polygon", 0.98, 0.98, sides=8, rotation=22.5)]
    if shape == "hexagon":
        return [layer("polygon", 0.98, 0.98, sides=6)]
    if shape == "star":
        return [layer("star", 1.0, 1.0, 0.5, 0.47)]
    if shape == "triangle":
        return [layer("polygon", 1.08, 1.08, 0.5, 0.4, sides=3)]
    if shape == "rock":
        return [layer("polygon", 0.92, 0.92, 0.48, 0.5, sides=7, rotation=10),
                layer("polygon", 0.78, 0.78, 0.56, 0.46, sides=5, rotation=40)]
    if shape == "cloud":
        puffs = [(0.5, 0.6, 0.62), (0.24, 0.44, 0.46), (0.76, 0.44, 0.46), (0.37, 0.3, 0.48), (0.64, 0.31, 0.48)]
        return [layer("circle", d, d, x, y) for x, y, d in puffs]
    return [layer("roundedRect", 0.9, 0.9, radius=r(16 * k))]


# Where decorations sit inside the crumb, as in the slice's scatter (unit square, y up).
ICON_SPOTS = [(0.38, 0.6), (0.62, 0.62), (0.5, 0.46), (0.34, 0.36), (0.66, 0.38), (0.5, 0.7), (0.5, 0.28)]


def icon_decorations(kind, crumb, crust, accent, fit):
    def spot(x, y):
        return [r(0.5 + (x - 0.5) * fit), r(0.5 + (y - 0.5) * fit)]

    def dots(shape, size, spots=ICON_SPOTS, colour=accent, **extra):
        out = []
        for x, y in spots:
            d = {"shape": shape, "color": colour, "size": [size, size], "center": spot(x, y)}
            d.update(extra)
            out.append(d)
        return out

    if kind in ("seeds", "seeds_dark", "caraway"):
        return [{"shape": "circle", "color": accent, "size": [0.09, 0.05], "center": spot(x, y),
                 "rotation": 30 * i} for i, (x, y) in enumerate(ICON_SPOTS)]
    if kind == "dots":
        return dots("circle", 0.09)
    if kind == "chips":
        return dots("circle", 0.11)
    if kind in ("stars", "sparkle"):
        return dots("star", 0.12)
    if kind == "pepperoni":
        return dots("circle", 0.17, ICON_SPOTS[:5])
    if kind == "puffs":
        return dots("circle", 0.22, ICON_SPOTS[:4], "#FFFFFF")
    if kind == "grill":
        return [{"shape": "solid", "color": accent, "size": [0.06, 0.62], "center": spot(0.28 + 0.15 * i, 0.5),
                 "rotation": -30} for i in range(4)]
    if kind == "grid":
        return [{"shape": "solid", "color": accent, "size": [0.04, 0.66], "center": spot(0.32 + 0.18 * i, 0.5),
                 "rotation": a} for a in (45, -45) for i in range(3)]
    if kind == "swirl":
        return [{"shape": "ring", "color": accent, "size": [d, d], "thickness": 0.14}
                for d in (0.2, 0.42, 0.64)]
    if kind == "cracks":
        return [{"shape": "solid", "color": accent, "size": [0.04, 0.6], "rotation": 36 * i + 10}
                for i in range(5)]
    if kind == "dome":
        return [{"shape": "circle", "color": crust, "size": [0.62, 0.62]},
                {"shape": "circle", "color": accent, "size": [0.18, 0.12], "center": [0.38, 0.62]}]
    return []


def bread_icon(skin, look):
    """The slice from above in its own outline and colours: crust rim, crumb, decorations."""
    _, crumb, crust, kind, accent = look
    shape = SHAPES.get(skin, "square")
    layers = icon_outline(shape, crust[:7], 1.0) + icon_outline(shape, crumb[:7], 0.84)
    fit = DECO_FIT.get(shape, 1.0)
    if kind == "rainbow":
        for i, colour in enumerate(RAINBOW):
            layers.append({"shape": "solid", "color": colour, "size": [0.72, 0.1],
                           "center": [0.5, r(0.24 + i * 0.104)]})
    else:
        layers += icon_decorations(kind, crumb[:7], crust[:7], accent[:7], fit)
    return {"width": 128, "height": 128, "layers": layers}


def bread_catalogue():
    skins = [{"ID": "BREAD_01", "TopBreadPrefab": "Bread/BREAD_01_Top",
              "BottomBreadPrefab": "Bread/BREAD_01_Bottom", "BreadSprite": "Skins/BREAD_01"}]
    for skin in BREADS:
        skins.append({"ID": skin, "TopBreadPrefab": "Bread/%s_Top" % skin,
                      "BottomBreadPrefab": "Bread/%s_Bottom" % skin, "BreadSprite": "Skins/%s" % skin})
    return {"SettingList": skins,
            "SkinPackList": [{"PackID": pack, "SkinList": members} for pack, members in PACKS.items()]}


def pages(page_specs):
    return [{"Comment": c, "Rarity": rarity, "SkinList": ids} for c, rarity, ids in page_specs]


# --------------------------------------------------------------------------------------------
# Face skins: the models are the result face's templates.

FACES = {
    "FACE_01": ("Common", "classic taster", "#FFD1A4", "#5D4037"),
    "FACE_02": ("Common", "bear", "#8D6E63", "#3E2723"),
    "FACE_03": ("Common", "cat", "#FFB74D", "#4E342E"),
    "FACE_04": ("Rare", "robot", "#90A4AE", "#263238"),
    "FACE_05": ("Rare", "alien", "#81C784", "#1B5E20"),
    "FACE_06": ("SuperRare", "king", "#FFD54F", "#6D4C41"),
}

FACE_BANKS = [
    ("Default line-up", [("Everyday tasters", "Common", ["FACE_01", "FACE_02", "FACE_03"]),
                         ("Odd tasters", "Rare", ["FACE_04", "FACE_05"]),
                         ("Royalty", "SuperRare", ["FACE_06"])]),
    ("Alternative line-up", [("Starters", "Common", ["FACE_01", "FACE_04"]),
                             ("Animals and guests", "Rare", ["FACE_02", "FACE_05", "FACE_03"]),
                             ("Royalty", "SuperRare", ["FACE_06"])]),
]


def face_icon(face, colour, feature):
    layers = [{"shape": "circle", "color": colour, "size": [0.86, 0.86]}]
    if face == "FACE_02":
        layers = [{"shape": "circle", "color": colour, "size": [0.3, 0.3], "center": [0.2, 0.8]},
                  {"shape": "circle", "color": colour, "size": [0.3, 0.3], "center": [0.8, 0.8]}] + layers
    if face == "FACE_03":
        layers = [{"shape": "play", "color": colour, "size": [0.3, 0.3], "center": [0.22, 0.82], "rotation": 90},
                  {"shape": "play", "color": colour, "size": [0.3, 0.3], "center": [0.78, 0.82], "rotation": 90}] + layers
    if face == "FACE_04":
        layers = [{"shape": "roundedRect", "radius": 16, "color": colour, "size": [0.8, 0.76]},
                  {"shape": "solid", "color": feature, "size": [0.04, 0.16], "center": [0.5, 0.93]}]
    if face == "FACE_06":
        layers.append({"shape": "star", "color": "#FFA000", "size": [0.34, 0.34], "center": [0.5, 0.88]})
    layers += [{"shape": "circle", "color": feature, "size": [0.12, 0.12], "center": [0.35, 0.56]},
               {"shape": "circle", "color": feature, "size": [0.12, 0.12], "center": [0.65, 0.56]},
               {"shape": "heart" if face == "FACE_05" else "circle", "color": "#D84343",
                "size": [0.26, 0.14], "center": [0.5, 0.32]}]
    return {"width": 128, "height": 128, "layers": layers}


def face_catalogue():
    return {"SettingList": [{"ID": face, "Rarity": rarity, "Prefab": "Face/%s" % face, "Thumbnail": "Skins/%s" % face}
                            for face, (rarity, _, _, _) in FACES.items()]}


# --------------------------------------------------------------------------------------------
# Prices, rewards, orders

PRICE_BANKS = [
    ("Bank 0: gentle prices", {"Common": [100, 150, 200, 250, 300, 350],
                               "Rare": [300, 400, 500, 600],
                               "SuperRare": [800, 1000, 1200]}),
    ("Bank 1 (default): prices rise as a page is completed",
     {"Common": [200, 300, 400, 500, 600, 700],
      "Rare": [500, 700, 900, 1100],
      "SuperRare": [1500, 2000, 2500]}),
]

REWARD = {"StarCoin": [0, 30, 60, 100], "ResultAdCoinPow": 3, "SkinAdCoin": 150}

ORDERS = [("Page order", [0, 1, 2, 3, 4, 5]),
          ("Showpieces first", [2, 0, 4, 1, 5, 3])]


# --------------------------------------------------------------------------------------------
# UI

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=None):
    rt = {"type": "RectTransform", "anchorMin": vec(*anchor_min),
          "anchorMax": vec(*(anchor_max or anchor_min)), "anchoredPosition": vec(*pos), "sizeDelta": vec(*size)}
    if pivot:
        rt["pivot"] = vec(*pivot)
    return rt


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def image(colour="#FFFFFF", sprite=None, raycast=True, **extra):
    img = {"type": "Image", "color": colour, "raycastTarget": raycast}
    if sprite:
        img["sprite"] = sprite
    img.update(extra)
    return img


def label(name, text, size, colour, key=None, path=None, rt=None, align="MiddleCenter"):
    comps = [rt or stretch(),
             {"type": "Text", "text": text, "fontSize": size, "color": colour, "alignment": align,
              "raycastTarget": False}]
    if key:
        comps.append({"type": "Localization", "key": key})
        comps.append({"type": "SetLocalization", "mainText": path})
    return {"name": name, "components": comps}


def button(name, pos, size, colour, children, sprite="UI/SkinButton"):
    return {"name": name, "components": [rect(pos=pos, size=size), image(colour, sprite), {"type": "Button"}],
            "children": children}


def cell(index, base):
    path = "%s/Cell%d" % (base, index)
    col = index % GRID_COLUMNS
    row = index // GRID_COLUMNS
    x = (col - (GRID_COLUMNS - 1) / 2) * CELL_STEP
    y = ((GRID_ROWS - 1) / 2 - row) * CELL_STEP
    icon_rt = rect(pos=(0, 0), size=(CELL - 50, CELL - 50))
    return {
        "name": "Cell%d" % index,
        "components": [
            rect(pos=(x, y), size=(CELL, CELL)),
            image("#FFF8E7", "UI/SkinCell"),
            {"type": "Toggle", "transition": "None", "graphic": path + "/SelectedContents/Frame",
             "group": base},
            {"type": "SkinIcon", "ItemID": "",
             "IconImageList": [path + "/EnableContents/Icon", path + "/DisableContents/Icon"],
             "EnableContents": path + "/EnableContents", "DisableContents": path + "/DisableContents",
             "SelectedContents": path + "/SelectedContents", "Toggle": path},
        ],
        "children": [
            {"name": "EnableContents", "components": [stretch()],
             "children": [{"name": "Icon", "components": [icon_rt, image(raycast=False, preserveAspect=True)]}]},
            {"name": "DisableContents", "active": False, "components": [stretch()],
             "children": [{"name": "Icon", "components": [icon_rt, image("#FFFFFF66", raycast=False, preserveAspect=True)]},
                          {"name": "Lock", "components": [rect(pos=(0, 0), size=(110, 110)),
                                                          image("#6D4C41", "UI/Lock", raycast=False)]}]},
            {"name": "SelectedContents", "components": [stretch()],
             "children": [{"name": "Frame", "components": [rect((1, 1), None, (-36, -36), (76, 76)),
                                                           image("#FFFFFF", "UI/SkinSelected", raycast=False)]}]},
        ],
    }


def skin_window(category):
    name = "SkinSelectWindow_%s" % category
    grid = "Panel/Grid"
    bread = category == "Bread"
    tab_on, tab_off = "#FF8A65", "#FFE0B2"
    cells = [cell(i, grid) for i in range(GRID_COLUMNS * GRID_ROWS)]
    panel_children = [
        label("Title", "SKINS", 72, "#6D4C41", "skin.title", "Panel/Title", rect(pos=(0, 700), size=(900, 110))),
        {"name": "Tabs", "components": [rect(pos=(0, 585), size=(900, 110))], "children": [
            button("SkinTab", (-230, 0), (420, 100), tab_on if bread else tab_off,
                   [label("Label", "BREAD", 52, "#5D4037", "skin.tab_bread", "Panel/Tabs/SkinTab/Label")]),
            button("GoalTab", (230, 0), (420, 100), tab_off if bread else tab_on,
                   [label("Label", "TASTER", 52, "#5D4037", "skin.tab_face", "Panel/Tabs/GoalTab/Label")]),
        ]},
        {"name": "Grid", "components": [rect(pos=(0, 100), size=(GRID_COLUMNS * CELL_STEP, GRID_ROWS * CELL_STEP)),
                                        {"type": "ToggleGroup", "allowSwitchOff": True}],
         "children": cells},
        button("PrevArrow", (-465, 100), (70, 160), "#FF8A65",
               [{"name": "Icon", "components": [rect(pos=(0, 0), size=(50, 50)),
                                                image("#FFFFFF", "UI/ArrowLeft", raycast=False)]}]),
        button("NextArrow", (465, 100), (70, 160), "#FF8A65",
               [{"name": "Icon", "components": [rect(pos=(0, 0), size=(50, 50)),
                                                image("#FFFFFF", "UI/ArrowRight", raycast=False)]}]),
        label("PageInfo", "Secret breads come from the mystery bonus.", 44, "#6D4C41", "skin.page_info",
              "Panel/PageInfo", rect(pos=(0, -450), size=(900, 160))),
        button("UnlockButton", (-215, -450), (410, 160), "#66BB6A", [
            label("Label", "UNLOCK RANDOM", 40, "#FFFFFF", "skin.unlock", "Panel/UnlockButton/Label",
                  rect(pos=(0, 35), size=(390, 60))),
            {"name": "CoinIcon", "components": [rect(pos=(-70, -30), size=(50, 50)),
                                                image("#FFD24A", "UI/Coin", raycast=False)]},
            label("Price", "0", 48, "#FFFFFF", rt=rect(pos=(40, -30), size=(200, 60)), align="MiddleLeft"),
            {"name": "UnlockButton_max", "comment": "Covers the unlock button while the balance is below the price.",
             "components": [stretch(), image("#9E9E9E", "UI/SkinButton"), {"type": "Button"}],
             "children": [label("Label", "NOT ENOUGH COINS", 38, "#FFFFFF", "skin.unlock_max",
                                "Panel/UnlockButton/UnlockButton_max/Label")]},
        ]),
        button("AdCoinButton", (215, -450), (410, 160), "#42A5F5", [
            {"name": "VideoIcon", "components": [rect(pos=(-140, 0), size=(70, 70)),
                                                 image("#FFFFFF", "UI/Video", raycast=False)]},
            label("Label", "FREE COINS", 40, "#FFFFFF", "skin.ad_coin", "Panel/AdCoinButton/Label",
                  rect(pos=(40, 35), size=(300, 60))),
            label("Amount", "+0", 48, "#FFF59D", rt=rect(pos=(40, -30), size=(300, 60))),
            {"template": "UI/AdLogo", "name": "AdLogo"},
        ]),
        button("CloseButton", (0, -650), (380, 120), "#EF5350",
               [label("Label", "CLOSE", 52, "#FFFFFF", "skin.close", "Panel/CloseButton/Label")]),
    ]
    return {
        "name": name,
        "comment": "The %s skin window. It hides itself when it wakes; the HUD opens it. The canvas group sits on "
                   "the root, so showing the window and activating its object are one." % category.lower(),
        "components": [
            stretch(),
            {"type": "CanvasGroup", "alpha": 0},
            {"type": "SkinSelectWindow", "SkinCategory": category, "CanvasGroup": ".",
             "SkinIconList": ["%s/Cell%d" % (grid, i) for i in range(GRID_COLUMNS * GRID_ROWS)],
             "UnlockButton": "Panel/UnlockButton", "UnlockPriceText": "Panel/UnlockButton/Price",
             "UnlockButton_max": "Panel/UnlockButton/UnlockButton_max",
             "AdCoinButton": "Panel/AdCoinButton", "AdCoinText": "Panel/AdCoinButton/Amount",
             "SkinCamera": "Preview/SkinCamera", "SkinRoot": "Preview/SkinRoot",
             "PageInfo": "Panel/PageInfo", "PrevArrow": "Panel/PrevArrow", "NextArrow": "Panel/NextArrow",
             "CloseButton": "Panel/CloseButton", "SkinTab": "Panel/Tabs/SkinTab", "GoalTab": "Panel/Tabs/GoalTab"},
        ],
        "children": [
            {"name": "Dim", "components": [stretch(), image("#00000099")]},
            {"name": "Panel", "components": [rect(pos=(0, 0), size=(1000, 1560)), image("#FFF3E0", "UI/SkinPanel")],
             "children": panel_children},
            {"name": "Preview", "comment": "The face preview, away from the course.",
             "position": [0, -200, 0],
             "children": [
                 {"name": "SkinCamera", "position": [0, 0.8, -4], "rotation": [8, 0, 0],
                  "components": [{"type": "Camera", "fieldOfView": 35}]},
                 {"name": "SkinRoot", "rotation": [0, 180, 0]},
             ]},
        ],
    }


# Below the sandwich name, in the room the result's judgement and food list leave when the
# bonus hides them.
def mysterious_gauge():
    return {
        "name": "MysteriousGauge",
        "comment": "The mysterious bonus's percent gauge; hidden until the bonus opens it.",
        "components": [rect((0.5, 0.5), None, (0, -300), (860, 260)),
                       {"type": "MysteriousGauge", "FillImage": "Bar/Fill", "GaugeText": "Bar/Percent"}],
        "children": [
            label("Title", "MYSTERY BONUS", 64, "#FFFFFF", "hud.mysterious_gauge", "Title",
                  rect(pos=(0, 80), size=(860, 90))),
            {"name": "Bar", "components": [rect(pos=(0, -40), size=(800, 110)), image("#4E342E", "UI/SkinButton", raycast=False)],
             "children": [
                 {"name": "Fill", "components": [rect((0, 0), (1, 1), (0, 0), (-16, -16)),
                                                 image("#AB47BC", raycast=False, imageType="Filled",
                                                       fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]},
                 label("Percent", "0", 64, "#FFFFFF", rt=rect(pos=(-20, 0), size=(240, 100)), align="MiddleRight"),
                 label("PercentSign", "%", 56, "#FFFFFF", rt=rect(pos=(140, 0), size=(80, 100)), align="MiddleLeft"),
             ]},
        ],
    }


def claim_bread_info():
    return {
        "name": "ClaimBreadInfo",
        "comment": "Explains the prize bread shown above it.",
        "components": [rect((0.5, 0.5), None, (0, 620), (900, 240)), image("#FFF3E0", "UI/SkinButton")],
        "children": [label("Text", "Watch a video to get this secret bread!", 50, "#6D4C41", "hud.claim_bread_info",
                           "Text", rect((0, 0), (1, 1), (0, 0), (-60, -40)))],
    }


def claim_bread_button():
    return {
        "name": "ClaimBreadButton",
        "comment": "Claims the prize bread for a video. ContinueButton_skin below it declines the offer.",
        "components": [rect((0.5, 0.5), None, (0, -520), (560, 170)), image("#66BB6A", "UI/SkinButton"), {"type": "Button"}],
        "children": [
            {"name": "VideoIcon", "components": [rect(pos=(-190, 0), size=(80, 80)),
                                                 image("#FFFFFF", "UI/Video", raycast=False)]},
            label("Label", "CLAIM", 64, "#FFFFFF", "hud.claim_bread", "Label", rect(pos=(40, 0), size=(400, 150))),
            {"name": "ContinueButton_skin", "components": [rect(pos=(0, -190), size=(420, 100)),
                                                    image("#FFFFFF00"), {"type": "Button"}],
             "children": [label("Label", "NO, THANKS", 46, "#FFFFFF", "hud.continue_skin",
                                "ContinueButton_skin/Label")]},
        ],
    }


UI_SPRITES = {
    "UI/SkinCell": {"width": 96, "height": 96, "border": [30, 30, 30, 30], "shape": "roundedRect", "radius": 30,
                    "color": "#FFFFFF"},
    "UI/SkinSelected": {"width": 96, "height": 96, "layers": [
        {"shape": "circle", "color": "#FF7043"},
        {"shape": "check", "color": "#FFFFFF", "size": [0.6, 0.6], "thickness": 0.2}]},
    # Drawn stretched: sized near the shapes they fill so the corners stay round.
    "UI/SkinPanel": {"width": 250, "height": 390, "shape": "roundedRect", "radius": 14, "color": "#FFFFFF"},
    "UI/SkinButton": {"width": 205, "height": 80, "shape": "roundedRect", "radius": 22, "color": "#FFFFFF"},
    "UI/Lock": {"width": 96, "height": 96, "layers": [
        {"shape": "ring", "color": "#FFFFFF", "size": [0.5, 0.5], "center": [0.5, 0.66], "thickness": 0.22},
        {"shape": "roundedRect", "radius": 10, "color": "#FFFFFF", "size": [0.7, 0.5], "center": [0.5, 0.32]}]},
    "UI/ArrowLeft": {"width": 64, "height": 64, "shape": "play", "color": "#FFFFFF", "rotation": 180},
    "UI/ArrowRight": {"width": 64, "height": 64, "shape": "play", "color": "#FFFFFF"},
    "UI/Coin": {"width": 64, "height": 64, "layers": [
        {"shape": "circle", "color": "#FFB300"},
        {"shape": "circle", "color": "#FFD54F", "size": [0.76, 0.76]},
        {"shape": "star", "color": "#FFB300", "size": [0.45, 0.45]}]},
    "UI/Video": {"width": 64, "height": 64, "layers": [
        {"shape": "roundedRect", "radius": 12, "color": "#FFFFFF", "size": [1, 0.76]},
        {"shape": "play", "color": "#42A5F5", "size": [0.4, 0.4]}]},
}


# --------------------------------------------------------------------------------------------

def write(rel, data):
    data = marked(data, __file__) if isinstance(data, dict) else data
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for skin, look in BREADS.items():
        for name, mat in bread_materials(skin, look).items():
            write("materials/%s.json" % name, mat)
        write("prefabs/Bread/%s_Top.json" % skin, bread_template(skin, look[3], True))
        write("prefabs/Bread/%s_Bottom.json" % skin, bread_template(skin, look[3], False))
        write("sprites/Skins/%s.json" % skin, bread_icon(skin, look))
    for face, (_, _, colour, feature) in FACES.items():
        write("sprites/Skins/%s.json" % face, face_icon(face, colour, feature))
    for name, sprite in UI_SPRITES.items():
        write("sprites/%s.json" % name, sprite)

    write("settings/BreadSkinSetting.json", bread_catalogue())
    write("settings/BreadSkinPageSetting.json", {"PageList": pages(BREAD_PAGES)})
    write("settings/FaceSkinSetting.json", face_catalogue())
    write("settings/FaceSkinPageSetting.json",
          {"PageBankList": [{"Comment": c, "PageList": pages(p)} for c, p in FACE_BANKS]})
    write("settings/SkinPriceSetting.json",
          {"SkinPriceSetList": [{"Comment": c, "PriceSetList": [{"Rarity": k, "PriceList": v} for k, v in lists.items()]}
                                for c, lists in PRICE_BANKS]})
    write("settings/RewardSetting.json", REWARD)
    write("settings/MysteriousSkinSetting.json",
          {"SkinOrderList": [{"Comment": c, "Order": o} for c, o in ORDERS]})

    write("prefabs/UI/SkinSelectWindow_Bread.json", skin_window("Bread"))
    write("prefabs/UI/SkinSelectWindow_Face.json", skin_window("Face"))
    write("prefabs/UI/MysteriousGauge.json", mysterious_gauge())
    write("prefabs/UI/ClaimBreadInfo.json", claim_bread_info())
    write("prefabs/UI/ClaimBreadButton.json", claim_bread_button())


if __name__ == "__main__":
    main()
