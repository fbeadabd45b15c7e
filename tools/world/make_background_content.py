#!/usr/bin/env python3
"""Writes the course background template (assets/prefabs/World/Background.json) and its
materials: the sea at the start, clouds after a good gate, lava after a bad gate. The
BGChangerOnGate component washes every material of a background white through _ADDColor,
so each one declares it.

Decoration uses unit meshes placed by scale, so equal pieces share one draw. Placement is
seeded: running this again writes the same files. Run from the repository root:
    python3 tools/world/make_background_content.py
"""

import json
import math
import os
import sys
import random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.generated import marked  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

WASH = {"_ADDColor": [1, 1, 1, 0]}
MATERIALS = {
    # The sea and the lava animate their surface; clouds are soft-lit.
    "World/Sea": {"shader": "World/Sea", "look": "water", "color": "#2A93E0"},
    "World/SeaFoam": {"shader": "Unlit/AddColor", "look": "unlit", "color": "#E8F6FF"},
    "World/Sky": {"shader": "Unlit/AddColor", "look": "unlit", "color": "#A9D8FF"},
    "World/Cloud": {"shader": "World/Cloud", "look": "soft", "color": "#FFFFFF"},
    "World/Lava": {"shader": "World/Lava", "look": "magma", "color": "#F0521A"},
    "World/LavaCrust": {"shader": "Standard", "color": "#4A2A22"},
}

# The course runs along +Z from the origin, about 300 units; the backgrounds lie below it.
FLOOR_Y = -8.0
FLOOR_SIZE = 800.0
FLOOR_Z = 200.0
SPREAD_X = 90.0
CLEAR_X = 9.0  # nothing right under the course
LENGTH = (-40.0, 420.0)

NO_SHADOWS = {"shadowCastingMode": "Off", "receiveShadows": False}


def r(v):
    v = round(v, 3)
    return 0.0 if v == 0 else v


def piece(name, pos, mesh, material, scale=None, rotation=None):
    obj = {"name": name, "position": [r(p) for p in pos]}
    if rotation:
        obj["rotation"] = [r(a) for a in rotation]
    if scale:
        obj["scale"] = [r(s) for s in scale]
    obj["components"] = [
        {"type": "MeshFilter", "mesh": mesh},
        dict({"type": "MeshRenderer", "materials": material}, **NO_SHADOWS),
    ]
    return obj


def side_x(rng):
    side = rng.choice((-1, 1))
    return side * rng.uniform(CLEAR_X, SPREAD_X)


def floor(name, y, material):
    return piece(name, (0, y, FLOOR_Z), {"shape": "plane", "size": [FLOOR_SIZE, 0, FLOOR_SIZE]},
                 material)


UNIT_DISC = {"shape": "disc", "radius": 1, "segments": 20}
UNIT_BALL = {"shape": "sphere", "radius": 1, "segments": 16, "rings": 8}
UNIT_ROCK = {"shape": "roundedBox", "size": [1, 1, 1], "radius": 0.3, "segments": 2}


def sea(rng):
    children = [floor("Water", FLOOR_Y, "World/Sea")]
    for i in range(28):
        # Long flat streaks of foam, as the swell breaks.
        length = rng.uniform(2.5, 7.0)
        children.append(piece("Foam%d" % i, (side_x(rng), FLOOR_Y + 0.05, rng.uniform(*LENGTH)),
                              UNIT_DISC, "World/SeaFoam", scale=(length, 1, length * 0.18),
                              rotation=(0, rng.uniform(-20, 20), 0)))
    return {"name": "Sea", "children": children}


def clouds(rng):
    children = [floor("Sky", FLOOR_Y - 4, "World/Sky")]
    for i in range(14):
        x, z = side_x(rng), rng.uniform(*LENGTH)
        size = rng.uniform(3.0, 6.5)
        puffs = [(0, 0, 0, 1.0), (0.9, -0.1, 0.2, 0.7), (-0.85, -0.15, -0.1, 0.75),
                 (0.3, 0.25, -0.5, 0.6)]
        for j, (dx, dy, dz, s) in enumerate(puffs):
            k = size * s
            children.append(piece("Cloud%d_%d" % (i, j),
                                  (x + dx * size, FLOOR_Y + 1 + dy * size, z + dz * size),
                                  UNIT_BALL, "World/Cloud", scale=(k * 1.2, k * 0.7, k)))
    return {"name": "Clouds", "children": children}


def lava(rng):
    children = [floor("Magma", FLOOR_Y, "World/Lava")]
    for i in range(22):
        w, d = rng.uniform(2.5, 7.5), rng.uniform(2.5, 7.5)
        children.append(piece("Crust%d" % i, (side_x(rng), FLOOR_Y + 0.1, rng.uniform(*LENGTH)),
                              UNIT_ROCK, "World/LavaCrust", scale=(w, rng.uniform(0.5, 1.4), d),
                              rotation=(0, rng.uniform(0, 90), 0)))
    return {"name": "Lava", "children": children}


def dumps_background(doc):
    """Readable: one line per decoration piece."""
    head = {k: v for k, v in doc.items() if k != "children"}
    lines = ["{"]
    for k, v in head.items():
        lines.append("  %s: %s," % (json.dumps(k), json.dumps(v)))
    lines.append('  "children": [')
    for gi, group in enumerate(doc["children"]):
        lines.append('    {"name": %s, "children": [' % json.dumps(group["name"]))
        kids = group["children"]
        for i, kid in enumerate(kids):
            lines.append("      " + json.dumps(kid) + ("," if i + 1 < len(kids) else ""))
        lines.append("    ]}" + ("," if gi + 1 < len(doc["children"]) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines)


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def main():
    rng = random.Random(20240611)
    for name, m in MATERIALS.items():
        write("materials/%s.json" % name, json.dumps(marked(dict(m, colors=WASH), __file__)))
    write("prefabs/World/Background.json", dumps_background({
        "comment": "Generated by tools/world/make_background_content.py. The course "
                   "background: sea at the start, clouds after a good gate, lava after a bad "
                   "gate (while the developer option PassGateAndBGChange is on). Every "
                   "material draws _ADDColor as a white wash.",
        "name": "Background",
        "components": [
            {"type": "BGChangerOnGate", "_baseBG": "Sea", "_goodGateBG": "Clouds",
             "_badGateBG": "Lava", "_fadeInTime": 0.3, "_fadeOutTime": 0.9,
             "_whiteOutTime": 0.2, "_whiteOutColor": [1, 1, 1, 1]},
        ],
        "children": [sea(rng), clouds(rng), lava(rng)],
    }))


if __name__ == "__main__":
    main()
