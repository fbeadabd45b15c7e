#!/usr/bin/python3
"""Draws the designers' course maps from the course export (one JSON object per line, as
stackwich-course-export writes it): a top-down PNG per course, one contact sheet of the whole
catalogue, and the courses' figures as CSV and as a markdown table.

usage: draw_course_maps.py COURSES.jsonl OUT_DIR
"""

import csv
import json
import math
import re
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT_PATH = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# Food colours by kind: good food in its own colour, hot peppers in theirs, bad food dark.
FOOD_COLOURS = {
    "TOMATO": (229, 57, 53),
    "SUSHI": (255, 183, 77),
    "CHICKEN": (215, 160, 90),
    "LETTUCE": (102, 187, 106),
    "STEAK": (141, 71, 45),
    "EGG": (255, 238, 88),
    "CHEESE": (255, 202, 40),
    "BACON": (240, 128, 128),
    "MEAT": (183, 28, 28),
    "AVOCADO": (85, 139, 47),
    "HOTPEPPER": (255, 23, 68),
    "HOTPEPPER_YELLOW": (255, 214, 0),
    "HOTPEPPER_GREEN": (0, 200, 83),
    "GARBAGE": (97, 97, 97),
    "SOCKS": (121, 134, 203),
    "KRAKEN": (123, 31, 162),
    "BANANA_PEEL": (205, 220, 57),
    "POOP": (93, 64, 55),
}
TRAP_COLOUR = (211, 47, 47)
WALL_COLOUR = (230, 126, 34)
DOOR_COLOUR = (41, 98, 255)
JUMP_COLOUR = (0, 188, 212)
GATE_GOOD = (46, 160, 67)
GATE_BAD = (142, 36, 170)
SURFACE = (236, 233, 226)
EDGE = (90, 90, 90)
BACKGROUND = (250, 250, 250)

SCALE = 4  # pixels per unit on a course's own map
MARGIN = 24
SHEET_SCALE = 2  # pixels per unit on the contact sheet
SHEET_WIDTH = 2400


def font(size):
    try:
        return ImageFont.truetype(FONT_PATH, size)
    except OSError:
        return ImageFont.load_default()


def figures(course):
    f = course["figures"]
    return {
        "course": course["course"],
        "length": round(f["length"], 1),
        "food": f["food"],
        "bad_share": round(f["badShare"], 2),
        "hazards": f["hazards"],
        "gates": f["gates"],
        "jump_pads": f["jumpPads"],
        "hazard_kinds": "; ".join(f"{k} {n}" for k, n in sorted(f["hazardKinds"].items())),
    }


def points_of(course):
    pts = []
    for key in ("centre", "left", "right"):
        pts += course["path"][key]
    for h in course["hazards"]:
        for outline in h["outlines"]:
            pts += outline
    return pts


def draw_course(course, scale):
    pts = points_of(course)
    xs = [p[0] for p in pts]
    zs = [p[1] for p in pts]
    min_x, max_x, min_z, max_z = min(xs), max(xs), min(zs), max(zs)
    width = int((max_x - min_x) * scale) + 2 * MARGIN
    height = int((max_z - min_z) * scale) + 2 * MARGIN
    image = Image.new("RGB", (width, height), BACKGROUND)
    draw = ImageDraw.Draw(image, "RGBA")

    # The course runs up the page: +z is up, +x (the runner's right) is right.
    def px(p):
        return (MARGIN + (p[0] - min_x) * scale, MARGIN + (max_z - p[1]) * scale)

    left, right, centre = course["path"]["left"], course["path"]["right"], course["path"]["centre"]
    for i in range(len(centre) - 1):
        quad = [px(left[i]), px(left[i + 1]), px(right[i + 1]), px(right[i])]
        draw.polygon(quad, fill=SURFACE)
    draw.line([px(p) for p in left], fill=EDGE, width=max(1, scale // 2))
    draw.line([px(p) for p in right], fill=EDGE, width=max(1, scale // 2))
    for i in range(len(centre) - 1):
        a, b = px(centre[i]), px(centre[i + 1])
        length = math.dist(a, b)
        steps = max(1, int(length // 8))
        for s in range(0, steps, 2):
            t0, t1 = s / steps, min(1.0, (s + 1) / steps)
            draw.line([(a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0),
                       (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1)],
                      fill=(180, 180, 180), width=1)

    for pad in course["jumpPads"]:
        draw.polygon([px(p) for p in pad], fill=JUMP_COLOUR + (200,), outline=(0, 96, 100))

    for h in course["hazards"]:
        colour = DOOR_COLOUR if h["kind"] == "door" else (
            TRAP_COLOUR if h["tag"] == "Trap" else WALL_COLOUR)
        outlines = h["outlines"]
        # A moving hazard shows where its motion takes it: each moment faintly, the start firmly.
        alpha = 255 if len(outlines) == 1 else 70
        for outline in outlines[1:]:
            draw.polygon([px(p) for p in outline], fill=colour + (alpha,))
        draw.polygon([px(p) for p in outlines[0]], fill=colour + (230,), outline=(40, 0, 0))
        # Small at a small scale: a dot keeps it visible.
        cx = sum(p[0] for p in outlines[0]) / len(outlines[0])
        cz = sum(p[1] for p in outlines[0]) / len(outlines[0])
        x, y = px((cx, cz))
        dot = max(3, scale)
        draw.ellipse([x - dot, y - dot, x + dot, y + dot], fill=colour, outline=(40, 0, 0))

    r = max(3, int(0.6 * scale))
    for gate in course["gates"]:
        for kind, colour in (("good", GATE_GOOD), ("bad", GATE_BAD)):
            for f in gate[kind]:
                x, y = px(f["at"])
                draw.rectangle([x - r - 2, y - r - 2, x + r + 2, y + r + 2], outline=colour,
                               width=2)
                draw.ellipse([x - r, y - r, x + r, y + r], fill=FOOD_COLOURS.get(f["type"], EDGE))
    for f in course["food"]:
        x, y = px(f["at"])
        outline = (0, 0, 0) if f["bad"] else (255, 255, 255)
        draw.ellipse([x - r, y - r, x + r, y + r], fill=FOOD_COLOURS.get(f["type"], EDGE),
                     outline=outline, width=2 if f["bad"] else 1)
        if f["bad"]:
            draw.line([x - r, y - r, x + r, y + r], fill=(0, 0, 0), width=1)

    gx, gy = px(course["goal"])
    star = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rad = (3.2 if k % 2 == 0 else 1.4) * scale
        star.append((gx + rad * math.cos(a), gy + rad * math.sin(a)))
    draw.polygon(star, fill=(255, 193, 7), outline=(120, 80, 0))
    return image


def caption_lines(f):
    return [
        f["course"],
        f"{f['length']:.0f} u · food {f['food']} · bad {f['bad_share'] * 100:.0f}%",
        f"hazards {f['hazards']} · gates {f['gates']} · jump pads {f['jump_pads']}",
    ]


def with_caption(image, f, size):
    lines = caption_lines(f)
    fonts = [font(size + 4)] + [font(size)] * (len(lines) - 1)
    probe = ImageDraw.Draw(image)
    text_w = max(probe.textlength(t, font=ft) for t, ft in zip(lines, fonts)) + 16
    heights = [ft.size + 6 for ft in fonts]
    out = Image.new("RGB", (max(image.width, int(text_w)), image.height + sum(heights) + 8),
                    BACKGROUND)
    out.paste(image, ((out.width - image.width) // 2, 0))
    draw = ImageDraw.Draw(out)
    y = image.height + 4
    for text, ft, h in zip(lines, fonts, heights):
        draw.text((8, y), text, fill=(20, 20, 20) if ft is fonts[0] else (70, 70, 70), font=ft)
        y += h
    return out


def legend():
    items = [("blade (Trap)", TRAP_COLOUR), ("rock, pole (Wall)", WALL_COLOUR),
             ("door", DOOR_COLOUR), ("jump pad", JUMP_COLOUR), ("gate: good food", GATE_GOOD),
             ("gate: bad food", GATE_BAD), ("goal", (255, 193, 7))]
    foods = sorted(FOOD_COLOURS.items())
    image = Image.new("RGB", (300, 40 + 26 * (len(items) + len(foods) + 2)), BACKGROUND)
    draw = ImageDraw.Draw(image)
    f = font(16)
    draw.text((10, 8), "Legend", fill=(20, 20, 20), font=font(20))
    y = 40
    for name, colour in items:
        draw.rectangle([10, y, 30, y + 16], fill=colour)
        draw.text((40, y - 2), name, fill=(30, 30, 30), font=f)
        y += 26
    draw.text((10, y), "food (bad: black ring)", fill=(30, 30, 30), font=f)
    y += 26
    for name, colour in foods:
        draw.ellipse([12, y, 28, y + 16], fill=colour)
        draw.text((40, y - 2), name.lower().replace("_", " "), fill=(30, 30, 30), font=f)
        y += 26
    return image


def file_name(course):
    return re.sub(r"[^A-Za-z0-9_.-]+", "_", course) + ".png"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    courses = [json.loads(line) for line in Path(sys.argv[1]).read_text().splitlines() if line]
    out = Path(sys.argv[2])
    (out / "courses").mkdir(parents=True, exist_ok=True)
    rows, thumbs = [], []
    for course in courses:
        f = figures(course)
        rows.append(f)
        with_caption(draw_course(course, SCALE), f, 16).save(out / "courses" /
                                                            file_name(course["course"]))
        thumbs.append((course, f))

    images = [with_caption(draw_course(c, SHEET_SCALE), f, 15) for c, f in thumbs]
    # Shelves of courses at one scale, so lengths and turns compare at a glance.
    cells = [legend()] + images
    gap = 14
    placed, x, y, shelf = [], gap, 64, 0
    for image in cells:
        if x > gap and x + image.width > SHEET_WIDTH:
            x, y, shelf = gap, y + shelf + gap, 0
        placed.append((image, x, y))
        x += image.width + gap
        shelf = max(shelf, image.height)
    sheet = Image.new("RGB", (SHEET_WIDTH, y + shelf + gap), (255, 255, 255))
    draw = ImageDraw.Draw(sheet)
    draw.text((gap, 14), f"Course catalogue: {len(images)} courses", fill=(0, 0, 0),
              font=font(30))
    for image, px_, py_ in placed:
        sheet.paste(image, (px_, py_))
    sheet.save(out / "contact-sheet.png")

    fields = ["course", "length", "food", "bad_share", "hazards", "gates", "jump_pads",
              "hazard_kinds"]
    with open(out / "figures.csv", "w", newline="") as handle:
        writer = csv.DictWriter(handle, fieldnames=fields)
        writer.writeheader()
        writer.writerows(rows)
    table = ["| course | length | food | bad share | hazards | gates | jump pads | hazard kinds |",
             "|---|---:|---:|---:|---:|---:|---:|---|"]
    for r in rows:
        table.append(f"| {r['course']} | {r['length']:.0f} | {r['food']} | "
                     f"{r['bad_share'] * 100:.0f} % | {r['hazards']} | {r['gates']} | "
                     f"{r['jump_pads']} | {r['hazard_kinds']} |")
    (out / "figures.md").write_text("\n".join(table) + "\n")
    print("\n".join(table))


if __name__ == "__main__":
    main()
