#!/usr/bin/env bash
# Plays every course of the catalogue with the autopilot (optimised build, each course on a
# throwaway data folder, the same seed for all) and prints a table: attempts to the goal,
# first-try clear, stars; then the first-try clears of each stretch of the campaign. With
# several seeds the table is the first seed's and the stretches are counted for every seed
# (the autopilot's chance draws make one seed's ten courses a noisy figure).
# catalogue.sh [jobs] [seed...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
BUILD_TARGET=stackwich-headless scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs=${1:-$(nproc)}
shift || true
seeds=${*:-1}
courses=$(python3 - <<'PY'
import json
scenes = json.load(open("assets/scenes/BuildList.json"))["scenes"]
blocks = [s["ID"] for s in json.load(open("assets/settings/StageBlockSetting.json"))["SettingList"]]
names = [s for s in scenes if s.startswith("Stage") and s != "Stage_Blank"]
print("\n".join(names + [b for b in blocks if b not in names]))
PY
)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for seed in $seeds; do
  mkdir -p "$out/$seed"
  echo "$courses" | xargs -P "$jobs" -I{} sh -c \
    'build/release/stackwich-headless --autoplay --course {} --seed "$1" --json > "$0/{}.jsonl" 2>/dev/null || true' "$out/$seed" "$seed"
done
python3 - "$out" "$seeds" $courses <<'PY'
import json, math, os, sys
out, seeds, names = sys.argv[1], sys.argv[2].split(), sys.argv[3:]
A = "assets"
BAD = {"GARBAGE", "SOCKS", "KRAKEN", "BANANA_PEEL", "POOP"}
load = lambda p: json.load(open(os.path.join(A, p)))
settings = {s["ID"]: s for s in load("settings/StageBlockSetting.json")["SettingList"]}
def block(t):
    d = load("prefabs/%s.json" % t)
    grid = next(c for c in d["components"] if c["type"] == "StageGrid")
    w = grid["WayPoints"]
    kids = {c["name"]: c for c in d.get("children", [])}
    def points(o):
        for c in o.get("children", []):
            yield from ([c] if any(k["type"] == "FoodPoint" for k in c.get("components", [])) else [])
            yield from points(c)
    pts = [next(k["Index"] for k in c["components"] if k["type"] == "FoodPoint")
           for c in points(kids.get("FoodRoot", {}))]
    return sum(math.dist(a, b) for a, b in zip(w, w[1:])), pts, len(kids.get("TrapRoot", {}).get("children", []))
def figures(name):
    if name in settings:
        s = settings[name]
        length, food, hazards = 0.0, [], 0
        for t in s["BlockList"]:
            l, pts, h = block(t)
            length += l; hazards += h
            food += [s["FoodList"][i] for i in pts if i < len(s["FoodList"])]
        return length, food, hazards
    root = load("scenes/%s.json" % name)["objects"][0]
    kids = {c["name"]: c for c in root["children"]}
    length = sum(block(c["template"])[0] for c in kids["GridRoot"]["children"][2:-2])
    def food(o):
        for c in o.get("children", []):
            if c.get("template", "").startswith("Food/"):
                yield c["template"]
            yield from food(c)
    up = {f.lower(): f for f in ["TOMATO", "SUSHI", "CHICKEN", "LETTUCE", "STEAK", "EGG", "GARBAGE", "CHEESE", "HOTPEPPER", "BACON", "SOCKS", "MEAT", "KRAKEN", "BANANA_PEEL", "POOP", "HOTPEPPER_YELLOW", "HOTPEPPER_GREEN", "AVOCADO"]}
    kinds = [up[t[5:].lower()] if t[5:].lower() in up else up[{"bananapeel": "banana_peel", "hotpepperyellow": "hotpepper_yellow", "hotpeppergreen": "hotpepper_green"}[t[5:].lower()]] for t in food(kids["FoodRoot"])]
    props = {"Spinner", "Jitter", "Puff"}
    hazards = sum(1 for c in kids["TrapRoot"].get("children", []) if c["template"].split("/")[-1] not in props)
    return length, kinds, hazards
print("%-18s %6s %5s %5s %7s %8s %9s %5s" % ("course", "length", "food", "bad%", "hazards", "attempts", "first-try", "stars"))
first, uncleared = {}, []
def play(seed, n):
    lines = [json.loads(l) for l in open(os.path.join(out, seed, n + ".jsonl")) if l.strip()]
    return lines, next((i for i, l in enumerate(lines) if l["outcome"] == "goal"), None)
for n in names:
    lines, goal = play(seeds[0], n)
    length, food, hazards = figures(n)
    bad = 100.0 * sum(f in BAD for f in food) / max(len(food), 1)
    print("%-18s %6.0f %5d %5.0f %7d %8s %9s %5s" % (n, length, len(food), bad, hazards,
          goal + 1 if goal is not None else "-", "yes" if goal == 0 else "no",
          lines[goal].get("stars", "") if goal is not None else ""))
for seed in seeds:
    for n in names:
        goal = play(seed, n)[1]
        first[seed, n] = goal == 0
        if goal is None: uncleared.append("%s (seed %s)" % (n, seed))
campaign = ["Stage%02d" % i for i in range(1, 42)]
print()
# The first ten, the middle in two, the last ten.
for lo, hi in ((1, 10), (11, 21), (22, 31), (32, 41)):
    stretch = [c for c in campaign[lo - 1:hi] if c in names]
    if stretch:
        counts = [sum(first[seed, c] for c in stretch) for seed in seeds]
        print("first-try clears %s-%s: %s of %d%s" % (stretch[0], stretch[-1],
              " ".join(map(str, counts)), len(stretch),
              " (mean %.1f)" % (sum(counts) / len(counts)) if len(seeds) > 1 else ""))
print("first-try clears, whole catalogue: %s of %d; not cleared: %s" % (
    " ".join(str(sum(first[seed, n] for n in names)) for seed in seeds), len(names),
    ", ".join(uncleared) or "-"))
PY
