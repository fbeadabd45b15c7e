#!/usr/bin/env bash
# Plays every course of the catalogue once with the autopilot (optimised build, each course
# on a throwaway data folder) and prints a table: attempts to the goal, first-try clear, stars.
# catalogue.sh [jobs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs=${1:-$(nproc)}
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
echo "$courses" | xargs -P "$jobs" -I{} sh -c \
  'build/release/stackwich-headless --autoplay --course {} --json > "$0/{}.jsonl" 2>/dev/null || true' "$out"
printf "%-20s %8s %9s %5s\n" course attempts first-try stars
echo "$courses" | while read -r c; do
  python3 - "$out/$c.jsonl" "$c" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
goal = next((i for i, l in enumerate(lines) if l["outcome"] == "goal"), None)
attempts = (goal + 1) if goal is not None else "-"
stars = lines[goal].get("stars", "") if goal is not None else ""
print("%-20s %8s %9s %5s" % (sys.argv[2], attempts, "yes" if goal == 0 else "no", stars))
PY
done
