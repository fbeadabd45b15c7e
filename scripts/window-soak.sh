#!/usr/bin/env bash
# The windowed game's memory over a long session: the autopilot plays LEVELS (100) levels
# in one unpaced window on the offscreen driver; resident memory is sampled as each level
# ends. Prints each level's line as it ends (a run cut short still shows its series), then
# the spread from level 3 and the peak, and fails when the process's own memory (resident
# less file pages) is not flat within 5 MiB from level 3 on, or resident memory peaks above
# 150 MiB. File pages (library and driver code) come and go with the machine's memory
# pressure: on a busy machine the system drops tens of MiB of them within a level.
# scripts/window-soak.sh [LEVELS] [extra stackwich args...]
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
  function span(name, lo, hi) { printf "%s from level 3: %.1f..%.1f MiB (spread %.1f)\n", name, lo, hi, hi - lo }
  /^stats: level / {
    level = $3 + 0; rss = $5 + 0; peak = $8 + 0; own = rss - $12
    if (level >= 3) {
      if (n++ == 0) { lo = hi = rss; ownLo = ownHi = own }
      if (rss < lo) lo = rss; if (rss > hi) hi = rss
      if (own < ownLo) ownLo = own; if (own > ownHi) ownHi = own
    }
    if (peak > top) top = peak
  }
  END {
    span("resident", lo, hi)
    span("own (resident less file pages)", ownLo, ownHi)
    printf "peak %.1f MiB\n", top
    bad = 0
    if (ownHi - ownLo > flat) { print "window-soak: own memory is not flat within " flat " MiB" > "/dev/stderr"; bad = 1 }
    if (top > peakLimit) { print "window-soak: peak above " peakLimit " MiB" > "/dev/stderr"; bad = 1 }
    exit bad
  }' "$log"
