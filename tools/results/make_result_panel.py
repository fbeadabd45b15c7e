#!/usr/bin/env python3
"""Generates the result panel: its sprites (assets/sprites/Result), the panel template
(assets/prefabs/UI/UIResult.json) and the food list's display models
(assets/prefabs/UI/ResultFood/<Food>.json, one per food kind, copied from the course look of
the food templates in assets/prefabs/Food).

Run from the repository root: python3 tools/results/make_result_panel.py [food template dir]
"""
import json
import os
import re
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.generated import marked  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")

def food_types():
    """FoodType's members in value order, read from the game's header."""
    header = os.path.join(HERE, "..", "..", "src", "game", "runner", "FoodType.h")
    with open(header, encoding="utf-8") as f:
        body = f.read().split("enum class FoodType", 1)[1].split("};", 1)[0]
    members = re.findall(r"([A-Z_]+) = (\d+),", body)
    return [name for name, _ in sorted(members, key=lambda m: int(m[1]))]


FOOD_TYPES = food_types()
ROWS = 5
# Result types in ResultFace order, with their label keys.
BUBBLES = [("SUCCESS", "result.bubble_success"), ("HOT", "result.bubble_hot"),
           ("YUCKY", "result.bubble_yucky"), ("HOT_EX", "result.bubble_hot_ex")]
# The panel's world depth: far from the course, so the main camera never meets its models.
PANEL_DEPTH = -50000
# Drawn after the world's camera and over the UI, clearing depth only: the food models show
# on their rows.
CAMERA_UI_DEPTH = 10
# The layer of the food models, the only one the panel's camera sees (no other object uses it).
PANEL_LAYER = 5
# Food models lean back towards the panel's camera so flat foods read as discs.
MODEL_TILT = [-55, 20, 0]
# The panel's layout for portrait screens (canvas units, 1080 x 1920): the taster's face
# fills the upper middle (the goal's result camera frames it there), the run counters the
# top edge; the logo sits above the face, the bubble at its side, the judgement below it,
# then the food list and the reward above the HUD's next button.
LOGO_Y = -270          # from the top
STARS_Y = 1000         # from the bottom, as the rest below
NAME_Y = 850
NAME_SIZE = (980, 140)  # two lines of a long name at full size
FOOD_TITLE_Y = 752
FOOD_ROW_Y = 630
FOOD_ROW_SIZE = (190, 160)
FOOD_ROW_PITCH = 205
REWARD_Y = 460
AD_BUTTON_Y = 315
BUBBLE_AT = (300, 580)  # from the centre

SPRITES = {
    "Bubble": {"width": 96, "height": 96, "border": [36, 36, 36, 36], "shape": "roundedRect",
               "radius": 36, "color": "#FFFFFF"},
    "Banner": {"width": 96, "height": 96, "border": [40, 40, 40, 40], "shape": "roundedRect",
               "radius": 40, "color": "#FFFFFF"},
    "Row": {"width": 64, "height": 64, "border": [24, 24, 24, 24], "shape": "roundedRect",
            "radius": 24, "color": "#FFFFFF"},
    "Coin": {"width": 128, "height": 128, "layers": [
        {"shape": "circle", "color": "#F2A900"},
        {"shape": "circle", "color": "#FFD34D", "size": [0.8, 0.8]},
        {"shape": "star", "color": "#F2A900", "size": [0.5, 0.5]}]},
    "Video": {"width": 96, "height": 96, "layers": [
        {"shape": "roundedRect", "radius": 20, "color": "#FFFFFF"},
        {"shape": "play", "color": "#2E7D32", "size": [0.5, 0.5]}]},
}


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor),
         "anchorMax": list(anchor_max or anchor), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def full():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def image(sprite=None, colour="#FFFFFF", raycast=False):
    i = {"type": "Image", "color": colour, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    return i


def text(value, size, colour="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": colour,
            "alignment": align, "raycastTarget": False}


def fitted(t, smallest):
    """A text that shrinks to fit its box, down to `smallest`."""
    t["bestFit"] = True
    t["minFontSize"] = smallest
    return t


def node(name, components, children=None, **extra):
    o = {"name": name, "components": components}
    o.update(extra)
    if children:
        o["children"] = children
    return o


def label(name, key, value, size, colour, r, shadow="#00000080"):
    """A localised label with a cast shadow, as the other menus draw them."""
    return node(name, [r, {"type": "Localization", "key": key},
                       {"type": "SetLocalization", "mainText": None,
                        "castShadowText": None, "castShadowDistance": 6}],
                [node("Shadow", [full(), text(value, size, shadow)]),
                 node("Main", [full(), text(value, size, colour)])])


def fix_label_paths(o, path=""):
    """Points each label's SetLocalization at its own Main and Shadow children."""
    here = o["name"] if not path else path + "/" + o["name"]
    for c in o.get("components", []):
        if c.get("type") == "SetLocalization":
            c["mainText"] = here + "/Main"
            if "castShadowText" in c:
                c["castShadowText"] = here + "/Shadow"
    for child in o.get("children", []):
        fix_label_paths(child, here)


def star_row(filled):
    stars = []
    for i in range(3):
        lit = i < filled
        stars.append(node("Star%d" % i, [rect((0.5, 0.5), ((i - 1) * 165, 12 if i == 1 else 0),
                                              (150, 150) if i == 1 else (125, 125)),
                                         image("UI/StarFilled" if lit else "UI/StarEmpty")]))
    return node("Star%d" % filled, [full()], stars, active=False)


def logo(name, key, value, colour, banner):
    return node(name, [rect((0.5, 1), (0, LOGO_Y), (720, 140)), image("Result/Banner", banner)],
                [label("Label", key, value, 84, colour, full())], active=False)


def bubble(index, name, key):
    return node("Fukidashi_" + name, [rect((0.5, 0.5), BUBBLE_AT, (340, 130)),
                                      image("Result/Bubble")],
                [node("Tail", [rect((0.85, 0), (0, -8), (44, 44)), image("Result/Bubble")]),
                 node("Text", [rect((0, 0), (0, 0), (-40, -24), anchor_max=(1, 1)),
                               {"type": "Localization", "key": key},
                               {"type": "SetLocalization", "mainText": None}],
                      [node("Main", [full(), fitted(text(key, 54, "#3A2A1A"), 28)])])],
                active=False)


def food_row(i):
    return node("Row%d" % i,
                [rect((0.5, 0.5), ((i - (ROWS - 1) / 2) * FOOD_ROW_PITCH, 0), FOOD_ROW_SIZE),
                 image("Result/Row", "#FFFFFFB0"),
                 {"type": "ResultFoodListItem", "FoodRoot": "FoodList/Row%d/FoodRoot" % i,
                  "NumText": "FoodList/Row%d/Num" % i}],
                [node("FoodRoot", [rect((0.5, 1), (0, -58), (100, 100))]),
                 node("Num", [rect((0.5, 0), (0, 28), (170, 50)),
                              text("x 1", 42, "#3A2A1A")])],
                active=False)


def panel():
    bubbles = [bubble(i, n, k) for i, (n, k) in enumerate(BUBBLES)]
    rows = [food_row(i) for i in range(ROWS)]
    display = [{"DisplayObj": "Stars", "DisplayTime": 0.2, "Enable": True},
               {"DisplayObj": "FoodList/Title", "DisplayTime": 0.3, "Enable": True}]
    display += [{"DisplayObj": "FoodList/Row%d" % i, "DisplayTime": 0.45 + 0.15 * i,
                 "Enable": True} for i in range(ROWS)]
    children = [
        logo("CompleteLogo", "result.complete", "COMPLETE!", "#FFD34D", "#E2573BE6"),
        logo("FailureLogo", "result.failure", "FAILED", "#FFFFFF", "#5C6670E6"),
        node("Stars", [rect((0.5, 0), (0, STARS_Y), (520, 150)), {"type": "ResultStar",
              "StarList": ["Stars/Star1", "Stars/Star2", "Stars/Star3"]}],
             [star_row(1), star_row(2), star_row(3)], active=False),
        # Long names wrap in the box and shrink to fit it.
        node("Name", [rect((0.5, 0), (0, NAME_Y), NAME_SIZE),
                      fitted(text("", 56, "#FFFFFF"), 28)], active=False),
        node("FoodList", [rect((0.5, 0), (0, FOOD_ROW_Y), (0, 0)),
                          {"type": "ResultFoodList", "ResultContents": ".",
                           "ItemList": ["FoodList/Row%d" % i for i in range(ROWS)],
                           "FoodPrefabList": ["UI/ResultFood/%s" % n for n in FOOD_NAMES]}],
             [label("Title", "result.food_list", "INGREDIENTS", 40, "#FFFFFF",
                    rect((0.5, 0.5), (0, FOOD_TITLE_Y - FOOD_ROW_Y), (420, 46)))] + rows),
    ] + bubbles + [
        node("RewardCoin", [rect((0.5, 0), (0, REWARD_Y), (440, 110)),
                            image("Result/Banner", "#00000080")],
             [node("Icon", [rect((0, 0.5), (70, 0), (86, 86)), image("Result/Coin")]),
              node("Value", [rect((0.5, 0.5), (45, 0), (300, 100)),
                             text("0", 72, "#FFD34D")])], active=False),
        node("AdButton", [rect((0.5, 0), (0, AD_BUTTON_Y), (560, 120)),
                          image("Result/Banner", "#43A047"), {"type": "Button"}],
             [node("Icon", [rect((0, 0.5), (70, 0), (80, 80)), image("Result/Video")]),
              label("Label", "result.ad_button", "WATCH TO MULTIPLY", 34, "#FFFFFF",
                    rect((0.5, 0.5), (40, 22), (420, 50))),
              node("Pow", [rect((0.5, 0.5), (40, -28), (300, 60)),
                           text("\u00d72", 54, "#FFFFFF")]),
              {"template": "UI/AdLogo", "name": "AdLogo"}], active=False),
        # The panel's own camera: it looks at the panel's plane, one canvas unit to a world unit.
        {"name": "CameraUI", "position": [0, 0, -1000],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 960,
                         "nearClipPlane": 1, "farClipPlane": 2000, "depth": CAMERA_UI_DEPTH,
                         "clearFlags": "Depth", "cullingMask": 1 << PANEL_LAYER}]},
    ]
    root = node("UIResult", [
        full(),
        {"type": "UIResult", "ResultStar": "Stars", "CompleteLogo": "CompleteLogo",
         "FailureLogo": "FailureLogo", "NameText": "Name", "ResultFoodList": "FoodList",
         "FukidashiList": ["Fukidashi_" + n for n, _ in BUBBLES], "CameraUI": "CameraUI",
         "UIResult_DisplayObjs": ".", "RewardCoinContents": "RewardCoin",
         "RewardCoinText": "RewardCoin/Value", "AdButton": "AdButton",
         "AdPowText": "AdButton/Pow"},
        {"type": "UIResult_DisplayObj", "UIResult_DisplayObjs": display},
    ], children, position=[0, 0, PANEL_DEPTH])
    root["comment"] = ("Generated by tools/results/make_result_panel.py. The result panel; "
                       "place it active under the HUD canvas (the food list hides its rows "
                       "when it first starts).")
    for child in root["children"]:
        fix_label_paths(child)
    return root


def strip(o):
    """Keeps the look of a template object: meshes and renderers only, on the panel's layer."""
    out = {"name": o["name"], "layer": PANEL_LAYER}
    for key in ("position", "rotation", "scale", "active"):
        if key in o:
            out[key] = o[key]
    comps = [c for c in o.get("components", []) if c.get("type") in ("MeshFilter",
                                                                       "MeshRenderer")]
    if comps:
        out["components"] = comps
    kids = [strip(c) for c in o.get("children", [])]
    if kids:
        out["children"] = kids
    return out


def food_models(food_dir):
    by_type = {}
    for file in sorted(os.listdir(food_dir)):
        if not file.endswith(".json"):
            continue
        with open(os.path.join(food_dir, file), encoding="utf-8") as f:
            t = json.load(f)
        kind = next((c.get("Type") for c in t.get("components", [])
                     if c.get("type") == "Food"), None)
        look = next((c for c in t.get("children", []) if c["name"] == "OnStage"), None)
        if kind in FOOD_TYPES and look is not None:
            by_type[kind] = (file[:-5], look)
    missing = [k for k in FOOD_TYPES if k not in by_type]
    if missing:
        sys.exit("no food template for " + ", ".join(missing))
    models = []
    for kind in FOOD_TYPES:
        name, look = by_type[kind]
        look = strip(look)
        look["active"] = True
        models.append((name, {"name": name, "layer": PANEL_LAYER, "comment": "Generated by "
                              "tools/results/make_result_panel.py from prefabs/Food/%s." % name,
                              "children": [{"name": "Pivot", "layer": PANEL_LAYER,
                                            "rotation": MODEL_TILT,
                                            "children": [look]}]}))
    return models


def write(relative, data):
    data = marked(data, __file__) if isinstance(data, dict) else data
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


FOOD_NAMES = []


def main():
    food_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ASSETS, "prefabs", "Food")
    for name, model in food_models(food_dir):
        FOOD_NAMES.append(name)
        write("prefabs/UI/ResultFood/%s.json" % name, model)
    for name, sprite in SPRITES.items():
        write("sprites/Result/%s.json" % name, sprite)
    write("prefabs/UI/UIResult.json", panel())


if __name__ == "__main__":
    main()
