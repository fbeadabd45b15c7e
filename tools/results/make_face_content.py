#!/usr/bin/env python3
"""Generates the tasters' faces: materials, the shared animator controller and one
template per face skin (assets/materials/Face, assets/animators/Face, assets/prefabs/Face).

Faces are modelled at 25x their size at the goal (ResultFace scales them by 0.04): a head of
radius 100 with an opening where the goal block's MouthRoot is (the sandwich goes in there),
eyes, cheeks that redden for hot and a mouth that chews and reacts on its front (seen by the
goal's result camera), a tint shell for yucky, sweat and steam for the hot reactions.

Run from the repository root: python3 tools/results/make_face_content.py
"""
import json
import math
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.generated import marked  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# Face skins: id -> (skin colour, eye white scale, pupil colour).
FACES = {
    "FACE_01": ("#F5C9A0", 1.00, "#2B1B12"),
    "FACE_02": ("#8FD3F4", 1.10, "#102A43"),
    "FACE_03": ("#FFB347", 0.90, "#3B2000"),
    "FACE_04": ("#C3A6F2", 1.15, "#25123D"),
    "FACE_05": ("#9EE39A", 0.95, "#0E2F0C"),
    "FACE_06": ("#F7A1B5", 1.05, "#3D0E1A"),
}

HEAD_RADIUS = 100.0
# The goal block's MouthRoot, in the face's units (its local place / 0.04).
MOUTH_DIR = (0.0, 3.2, -1.2)
MOUTH_RADIUS = 30.0
# The opening is a flattened dark cap that hugs the head (its rim sinks into the skin), so it
# reads as a mouth from the goal camera and lies flat, not as a floating ring, from the front.
GULLET_CAP = 0.2
EYE_ELEVATION = 8.0
EYE_AZIMUTH = 27.0
CHEEK_ELEVATION = -14.0
# The mouth that chews and reacts, on the front below the eyes (the result camera's view).
MOUTH_ELEVATION = -34.0
MOUTH_WIDTH = 28.0
CHEEK_AZIMUTH = 46.0

CHEEK_REST = [0.98, 0.62, 0.60, 1.0]
PEPPER = {
    "red": [0.95, 0.12, 0.10, 1.0],
    "green": [0.25, 0.78, 0.20, 1.0],
    "yellow": [1.0, 0.85, 0.10, 1.0],
}
TINT_CLEAR = [0.45, 0.80, 0.25, 0.0]
TINT_YUCKY = [0.45, 0.80, 0.25, 0.55]


def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def surface(elevation, azimuth, radius=HEAD_RADIUS):
    """A point on the head; elevation up from the front (-Z), azimuth towards +X."""
    el, az = math.radians(elevation), math.radians(azimuth)
    return [round(radius * math.sin(az) * math.cos(el), 3), round(radius * math.sin(el), 3),
            round(-radius * math.cos(az) * math.cos(el), 3)]


def facing(elevation, azimuth):
    """Euler angles that turn local -Z to the outward normal at (elevation, azimuth)."""
    return [round(elevation, 3), round(-azimuth, 3), 0]


def mesh(shape, **keys):
    d = {"shape": shape}
    d.update(keys)
    return {"type": "MeshFilter", "mesh": d}


def renderer(material, shadows=True):
    r = {"type": "MeshRenderer", "materials": [material]}
    if not shadows:
        r["shadowCastingMode"] = "Off"
    return r


def obj(name, components=None, children=None, **placement):
    o = {"name": name}
    o.update(placement)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def face_template(face_id, skin, white_scale):
    # Where the sandwich goes in: a dark opening on the goal's MouthRoot direction.
    gullet_n = unit(MOUTH_DIR)
    gullet_el = math.degrees(math.asin(gullet_n[1]))
    # Where the head's surface meets the cap's rim.
    gullet_depth = math.sqrt(HEAD_RADIUS ** 2 - MOUTH_RADIUS ** 2) + 0.5
    gullet_pos = [round(c * gullet_depth, 3) for c in gullet_n]
    # Local +Y along the head's normal.
    gullet_rot = [round(gullet_el - 90.0, 3), 0, 0]
    mouth_pos = surface(MOUTH_ELEVATION, 0, HEAD_RADIUS - 1.5)
    mouth_rot = [round(MOUTH_ELEVATION - 90.0, 3), 0, 0]

    def eye_obj(side):
        sign = -1 if side == "L" else 1
        el, az = EYE_ELEVATION, sign * EYE_AZIMUTH
        return obj("Eye" + side, position=surface(el, az, HEAD_RADIUS - 6),
                   rotation=facing(el, az),
                   children=[obj("White", [mesh("sphere", radius=20, segments=20, rings=14),
                                           renderer("Face/EyeWhite")],
                                 [obj("Pupil", [mesh("sphere", radius=9, segments=16, rings=10),
                                                renderer("Face/Pupil_" + face_id)],
                                      position=[-sign * 4, 2, -17])],
                                 scale=[white_scale, white_scale, 0.6])])

    def cheek_obj(side):
        sign = -1 if side == "L" else 1
        el, az = CHEEK_ELEVATION, sign * CHEEK_AZIMUTH
        return obj("Cheek" + side, [mesh("sphere", radius=16, segments=16, rings=10),
                                    renderer("Face/Cheek", shadows=False)],
                   position=surface(el, az, HEAD_RADIUS - 4), rotation=facing(el, az),
                   scale=[1.3, 0.8, 0.35])

    def sweat_obj(side):
        sign = -1 if side == "L" else 1
        return obj("Sweat" + side, [mesh("sphere", radius=7, segments=12, rings=8),
                                    renderer("Face/Sweat", shadows=False)],
                   active=False, position=surface(22, sign * 58, HEAD_RADIUS + 4),
                   scale=[0.8, 1.2, 0.8])

    body = obj("Body", children=[
        obj("Head", [mesh("sphere", radius=HEAD_RADIUS, segments=36, rings=24),
                     renderer("Face/Skin_" + face_id)]),
        obj("Tint", [mesh("sphere", radius=HEAD_RADIUS + 0.8, segments=36, rings=24),
                     renderer("Face/Tint", shadows=False)], active=False),
        obj("Gullet", position=gullet_pos, rotation=gullet_rot, children=[
            obj("Opening", [mesh("sphere", radius=MOUTH_RADIUS, segments=32, rings=12),
                            renderer("Face/MouthInner", shadows=False)],
                scale=[1, GULLET_CAP, 1], children=[
                    obj("Lip", [mesh("torus", radius=MOUTH_RADIUS, tubeRadius=2.5,
                                     segments=32, rings=8),
                                renderer("Face/Lip_" + face_id, shadows=False)],
                        scale=[1, 1 / GULLET_CAP, 1])]),
        ]),
        obj("Mouth", position=mouth_pos, rotation=mouth_rot, children=[
            obj("Opening", [mesh("disc", radius=MOUTH_WIDTH, segments=32),
                            renderer("Face/MouthInner", shadows=False)],
                position=[0, 1.5, 0], scale=[1, 1, 0.15], children=[
                    obj("Lip", [mesh("torus", radius=MOUTH_WIDTH, tubeRadius=4,
                                     segments=32, rings=8),
                                renderer("Face/Lip_" + face_id, shadows=False)]),
                    obj("Tongue", [mesh("sphere", radius=14, segments=12, rings=8),
                                   renderer("Face/Tongue", shadows=False)],
                        position=[0, 0.5, 12], scale=[1.2, 0.2, 0.8])]),
        ]),
        eye_obj("L"), eye_obj("R"), cheek_obj("L"), cheek_obj("R"),
        sweat_obj("L"), sweat_obj("R"),
        obj("Steam", active=False, position=[0, HEAD_RADIUS + 25, -25], children=[
            obj("PuffL", [mesh("sphere", radius=16, segments=12, rings=8),
                          renderer("Face/Steam", shadows=False)], position=[-28, 0, 0]),
            obj("PuffR", [mesh("sphere", radius=13, segments=12, rings=8),
                          renderer("Face/Steam", shadows=False)], position=[26, 12, 0]),
        ]),
    ])
    return obj(face_id, [{"type": "Animator", "controller": "Face/Face"}], [body])


# --- animator -----------------------------------------------------------------------------

def v3(x, y=None, z=None):
    return [x, x, x] if y is None else [x, y, z]


# The rest pose: every property any clip drives, so a clip change never leaves one stale.
REST = {
    ("Body", "localScale"): v3(1),
    ("Body", "localEulerAngles.z"): 0,
    ("Body/Mouth/Opening", "localScale"): [1, 1, 0.15],
    ("Body/EyeL/White", "localScale.y"): 1,
    ("Body/EyeR/White", "localScale.y"): 1,
    ("Body/CheekL", "localScale"): [1.3, 0.8, 0.35],
    ("Body/CheekR", "localScale"): [1.3, 0.8, 0.35],
    ("Body/CheekL", "_Color"): CHEEK_REST,
    ("Body/CheekR", "_Color"): CHEEK_REST,
    ("Body/Tint", "active"): False,
    ("Body/Tint", "_Color"): TINT_CLEAR,
    ("Body/SweatL", "active"): False,
    ("Body/SweatR", "active"): False,
    ("Body/Steam", "active"): False,
    ("Body/Steam", "localScale"): v3(1),
}


def clip(length, loop, **over):
    """A clip holding REST except for `over`: {(path, prop): [[t, v], ...]}."""
    keys = {k: [[0, v]] for k, v in REST.items()}
    for k, v in over.items():
        path, prop = k.split("|")
        keys[(path, prop)] = v
    tracks = []
    for (path, prop), ks in keys.items():
        if prop.startswith("_"):
            tracks.append({"path": path, "material": prop, "component": "MeshRenderer",
                           "keys": ks})
        else:
            tracks.append({"path": path, "property": prop, "keys": ks})
    return {"loop": loop, "length": length, "tracks": tracks}


def k(*pairs):
    return [list(p) for p in pairs]


def hot_clip(colour, extra):
    c = PEPPER[colour]
    length = 0.5 if extra else 0.8
    cheek = [1.8, 1.1, 0.4] if extra else [1.55, 0.95, 0.4]
    over = {
        "Body|localEulerAngles.z": k((0, -3), (length / 2, 3), (length, -3)) if not extra
        else k((0, -6), (length / 4, 6), (length / 2, -6), (3 * length / 4, 6), (length, -6)),
        "Body/Mouth/Opening|localScale": k((0, [1.05, 1, 0.55]), (length / 2, [1.1, 1, 0.85]),
                                           (length, [1.05, 1, 0.55])),
        "Body/CheekL|_Color": k((0, c)),
        "Body/CheekR|_Color": k((0, c)),
        "Body/CheekL|localScale": k((0, cheek)),
        "Body/CheekR|localScale": k((0, cheek)),
        "Body/EyeL/White|localScale.y": k((0, 0.7)),
        "Body/EyeR/White|localScale.y": k((0, 0.7)),
        "Body/SweatL|active": k((0, True)),
        "Body/SweatR|active": k((0, True)),
    }
    if extra:
        over["Body/Steam|active"] = k((0, True))
        over["Body/Steam|localScale"] = k((0, v3(0.8)), (length / 2, v3(1.25)), (length, v3(0.8)))
        over["Body/Tint|active"] = k((0, True))
        over["Body/Tint|_Color"] = k((0, [c[0], c[1], c[2], 0.35]))
        over["Body|localScale"] = k((0, v3(1)), (length / 2, [1.04, 1.06, 1.04]), (length, v3(1)))
    return clip(length, True, **over)


def controller():
    clips = {
        "Idle": clip(2.0, True, **{
            "Body|localScale": k((0, v3(1)), (1.0, [1.0, 1.025, 1.0]), (2.0, v3(1))),
            "Body/EyeL/White|localScale.y": k((0, 1), (1.55, 1), (1.62, 0.1), (1.7, 1)),
            "Body/EyeR/White|localScale.y": k((0, 1), (1.55, 1), (1.62, 0.1), (1.7, 1)),
        }),
        "Eat": clip(1.0, False, **{
            "Body/Mouth/Opening|localScale": k((0, [1, 1, 0.15]), (0.15, [1.15, 1, 1.1]),
                                               (0.4, [1.15, 1, 1.1]), (0.55, [1, 1, 0.1]),
                                               (0.7, [1, 1, 0.45]), (0.85, [1, 1, 0.1]),
                                               (1.0, [1, 1, 0.2])),
            "Body|localScale": k((0, v3(1)), (0.5, v3(1)), (0.58, [1.05, 0.9, 1.05]),
                                 (0.72, [0.98, 1.05, 0.98]), (1.0, v3(1))),
            "Body/EyeL/White|localScale.y": k((0, 1), (0.15, 1.15), (0.5, 1.15), (0.6, 0.3),
                                              (1.0, 0.5)),
            "Body/EyeR/White|localScale.y": k((0, 1), (0.15, 1.15), (0.5, 1.15), (0.6, 0.3),
                                              (1.0, 0.5)),
        }),
        "Success": clip(1.2, True, **{
            "Body|localScale": k((0, v3(1)), (0.3, [1.04, 1.08, 1.04]), (0.6, v3(1)),
                                 (1.2, v3(1))),
            "Body/Mouth/Opening|localScale": k((0, [1.35, 1, 0.5])),
            "Body/EyeL/White|localScale.y": k((0, 0.3)),
            "Body/EyeR/White|localScale.y": k((0, 0.3)),
            "Body/CheekL|localScale": k((0, [1.45, 0.9, 0.4])),
            "Body/CheekR|localScale": k((0, [1.45, 0.9, 0.4])),
        }),
        "Yucky": clip(1.0, True, **{
            "Body|localEulerAngles.z": k((0, -4), (0.25, 4), (0.5, -4), (0.75, 4), (1.0, -4)),
            "Body|localScale": k((0, [1.03, 0.95, 1.03])),
            "Body/Mouth/Opening|localScale": k((0, [0.8, 1, 0.3]), (0.5, [0.9, 1, 0.45]),
                                               (1.0, [0.8, 1, 0.3])),
            "Body/EyeL/White|localScale.y": k((0, 0.15)),
            "Body/EyeR/White|localScale.y": k((0, 0.15)),
            "Body/Tint|active": k((0, True)),
            "Body/Tint|_Color": k((0, TINT_YUCKY)),
        }),
        "Hot": hot_clip("red", False),
        "HotGreen": hot_clip("green", False),
        "HotYellow": hot_clip("yellow", False),
        "Hot2": hot_clip("red", True),
        "HotGreen2": hot_clip("green", True),
        "HotYellow2": hot_clip("yellow", True),
        # Poses of the debug blend.
        "PoseNeutral": clip(0.1, True),
        "PoseTasty": clip(0.1, True, **{
            "Body/Mouth/Opening|localScale": k((0, [1.35, 1, 0.5])),
            "Body/EyeL/White|localScale.y": k((0, 0.3)),
            "Body/EyeR/White|localScale.y": k((0, 0.3)),
        }),
        "PoseYucky": clip(0.1, True, **{
            "Body/Mouth/Opening|localScale": k((0, [0.8, 1, 0.3])),
            "Body/EyeL/White|localScale.y": k((0, 0.15)),
            "Body/EyeR/White|localScale.y": k((0, 0.15)),
            "Body/Tint|active": k((0, True)),
            "Body/Tint|_Color": k((0, TINT_YUCKY)),
        }),
        "PoseHot": clip(0.1, True, **{
            "Body/CheekL|_Color": k((0, PEPPER["red"])),
            "Body/CheekR|_Color": k((0, PEPPER["red"])),
            "Body/CheekL|localScale": k((0, [1.55, 0.95, 0.4])),
            "Body/CheekR|localScale": k((0, [1.55, 0.95, 0.4])),
            "Body/SweatL|active": k((0, True)),
            "Body/SweatR|active": k((0, True)),
        }),
    }
    reactions = [
        ("result_success", "Success"), ("result_yucky", "Yucky"),
        ("result_hot", "Hot"), ("result_hot_green", "HotGreen"),
        ("result_hot_yellow", "HotYellow"), ("result_hot_2", "Hot2"),
        ("result_hot_green_2", "HotGreen2"), ("result_hot_yellow_2", "HotYellow2"),
    ]
    parameters = [{"name": "reset", "type": "Trigger"}, {"name": "eat", "type": "Trigger"}]
    parameters += [{"name": t, "type": "Trigger"} for t, _ in reactions]
    parameters += [{"name": "tasty", "type": "Float", "default": 0},
                   {"name": "hot", "type": "Float", "default": 0}]
    states = [{"name": "Idle", "clip": "Idle"}, {"name": "Eat", "clip": "Eat"}]
    states += [{"name": s, "clip": s} for _, s in reactions]
    states.append({"name": "Blend", "blend": {"parameter": "tasty", "parameterY": "hot",
                                              "motions": [
                                                  {"clip": "PoseNeutral", "position": [0, 0]},
                                                  {"clip": "PoseTasty", "position": [1, 0]},
                                                  {"clip": "PoseYucky", "position": [-1, 0]},
                                                  {"clip": "PoseHot", "position": [0, 1]}]}})
    transitions = [
        # "reset" may re-enter Idle, so it is always used up at once.
        {"from": "Any", "to": "Idle", "trigger": "reset", "duration": 0.2},
        {"from": "Any", "to": "Eat", "trigger": "eat", "duration": 0.1,
         "canTransitionToSelf": False},
    ]
    # The reaction waits for the bite to end.
    transitions += [{"from": "Eat", "to": s, "trigger": t, "exitTime": 1, "duration": 0.15}
                    for t, s in reactions]
    transitions.append({"from": "Eat", "to": "Idle", "exitTime": 1.5, "duration": 0.25})
    return {
        "comment": "Generated by tools/results/make_face_content.py. The taster: eats on "
                   "\"eat\", then plays the reaction trigger set with it; \"reset\" goes back "
                   "to Idle; \"Blend\" mixes the poses by \"tasty\" (-1..1) and \"hot\" (0..1).",
        "parameters": parameters,
        "defaultState": "Idle",
        "clips": clips,
        "states": states,
        "transitions": transitions,
    }


def materials():
    out = {
        "EyeWhite": {"shader": "Standard", "color": "#FFFFFF"},
        "MouthInner": {"shader": "Standard", "color": "#5A1420"},
        "Tongue": {"shader": "Standard", "color": "#E8737A"},
        "Cheek": {"shader": "Standard", "color": CHEEK_REST},
        "Tint": {"shader": "Standard", "blend": "transparent", "color": TINT_CLEAR},
        "Sweat": {"shader": "Standard", "blend": "transparent", "color": [0.55, 0.8, 1.0, 0.85]},
        "Steam": {"shader": "Standard", "blend": "transparent", "color": [1.0, 1.0, 1.0, 0.7]},
    }
    for face_id, (skin, _, pupil) in FACES.items():
        out["Skin_" + face_id] = {"shader": "Standard", "color": skin}
        out["Lip_" + face_id] = {"shader": "Standard", "color": darker(skin, 0.7)}
        out["Pupil_" + face_id] = {"shader": "Standard", "color": pupil}
    return out


def darker(hex_colour, f):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))


def write(relative, data):
    data = marked(data, __file__) if isinstance(data, dict) else data
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    for name, m in materials().items():
        write("materials/Face/%s.json" % name, m)
    write("animators/Face/Face.json", controller())
    for face_id, (skin, white, _) in FACES.items():
        write("prefabs/Face/%s.json" % face_id, face_template(face_id, skin, white))


if __name__ == "__main__":
    main()
