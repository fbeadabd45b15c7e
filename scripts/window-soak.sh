#!/usr/bin/env bash
# The windowed game's memory over a long session: the autopilot plays LEVELS (100) levels
# in one unpaced window on the offscreen driver; resident memory is sampled as each level
# ends. Prints each level's line as it ends (a run cut short still shows its series), then
# the spread from level 3 and the peak, and fails when the process's own memory (resident
# less file pages) is not flat within 5 MiB from level 3 on, or resident memory peaks above
# 150 MiB. File pages (library and driver code) come and go with the machine's memory
# pressure: on a busy machine the system drops tens of MiB of them within a level.
# The same seed is first played headless (seconds): each window line also shows the heap the
# window holds over the headless game's at the same level end, which tells the window's own
# growth from the game's (later courses are larger; the headless heap levels off once every
# course of the catalogue was played).
# scripts/window-soak.sh [LEVELS] [extra stackwich args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
levels=${1:-100}
shift || true
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
data=$(mktemp -d)
log=$(mktemp)
headless=$(mktemp)
trap 'rm -rf "$data" "$log" "$headless"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/build/release/stackwich" --autoplay \
  --levels "$levels" --stats --seed 1 --data-dir "$data/headless" 2>&1 >/dev/null |
  awk '/^stats: level / { sub(":", "", $3); print $3, $15 }' >"$headless" || true
status=0
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/build/release/stackwich" --autoplay \
  --levels "$levels" --unpaced --stats --seed 1 --data-dir "$data/window" "$@" 2>&1 >/dev/null |
  tee "$log" | awk -v headless="$headless" '
    BEGIN { while ((getline line < headless) > 0) { split(line, f, " "); heap[f[1]] = f[2] } }
    /^stats: level / {
      level = $3; sub(":", "", level); text = $0; sub(/^stats: level /, "level ", text)
      if (level in heap) text = text sprintf("; heap over headless %.1f MiB", $15 - heap[level])
      print text; fflush()
    }' || status=$?
grep -A8 '^stats: [0-9]*x[0-9]*$' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "window-soak: the game ended with status $status" >&2
  exit "$status"
fi
awk -v flat=5 -v peakLimit=150 -v headless="$headless" '
  function span(name, lo, hi) { printf "%s from level 3: %.1f..%.1f MiB (spread %.1f)\n", name, lo, hi, hi - lo }
  BEGIN { while ((getline line < headless) > 0) { split(line, f, " "); heap[f[1]] = f[2] } }
  /^stats: level / {
    level = $3 + 0; rss = $5 + 0; peak = $8 + 0; own = rss - $12
    if (level >= 3) {
      if (n++ == 0) { lo = hi = rss; ownLo = ownHi = own }
      if (rss < lo) lo = rss; if (rss > hi) hi = rss
      if (own < ownLo) ownLo = own; if (own > ownHi) ownHi = own
      if (level in heap) {
        over = $15 - heap[level]
        if (m++ == 0) overLo = overHi = over
        if (over < overLo) overLo = over; if (over > overHi) overHi = over
      }
    }
    if (peak > top) top = peak
  }
  END {
    span("resident", lo, hi)
    span("own (resident less file pages)", ownLo, ownHi)
    if (m > 0) span("heap over the headless game", overLo, overHi)
    printf "peak %.1f MiB\n", top
    bad = 0
    if (ownHi - ownLo > flat) { print "window-soak: own memory is not flat within " flat " MiB" > "/dev/stderr"; bad = 1 }
    if (top > peakLimit) { print "window-soak: peak above " peakLimit " MiB" > "/dev/stderr"; bad = 1 }
    exit bad
  }' "$log"
