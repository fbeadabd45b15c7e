#!/usr/bin/env bash
# The windowed game's memory over a long session: the autopilot plays LEVELS (100) levels
# in one unpaced window on the offscreen driver; resident memory is sampled as each level
# ends. Prints each level's line as it ends (a run cut short still shows its series), then
# the spread from level 3 and the peak, and fails when it is not flat within 5 MiB from
# level 3 on, or peaks above 150 MiB. scripts/window-soak.sh [LEVELS] [extra stackwich args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
levels=${1:-100}
shift || true
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
data=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
status=0
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/build/release/stackwich" --autoplay \
  --levels "$levels" --unpaced --stats --seed 1 --data-dir "$data" "$@" 2>&1 >/dev/null |
  tee "$log" | sed -un 's/^stats: level /level /p' || status=$?
grep -A8 '^stats: [0-9]*x[0-9]*$' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "window-soak: the game ended with status $status" >&2
  exit "$status"
fi
awk -v flat=5 -v peakLimit=150 '
  /^stats: level / {
    level = $3 + 0; rss = $5 + 0; peak = $8 + 0
    if (level >= 3) { if (lo == "" || rss < lo) lo = rss; if (rss > hi) hi = rss }
    if (peak > top) top = peak
  }
  END {
    printf "resident from level 3: %.1f..%.1f MiB (spread %.1f); peak %.1f MiB\n", lo, hi, hi - lo, top
    bad = 0
    if (hi - lo > flat) { print "window-soak: resident memory is not flat within " flat " MiB" > "/dev/stderr"; bad = 1 }
    if (top > peakLimit) { print "window-soak: peak above " peakLimit " MiB" > "/dev/stderr"; bad = 1 }
    exit bad
  }' "$log"
