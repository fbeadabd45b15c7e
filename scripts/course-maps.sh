#!/usr/bin/env bash
# Draws a top-down map of every course of the catalogue, from the courses as the game loads
# them: scripts/course-maps.sh [OUT_DIR] (default build/course-maps). Writes one PNG per course
# (OUT_DIR/courses/), the contact sheet OUT_DIR/contact-sheet.png, the figures as
# OUT_DIR/figures.csv and OUT_DIR/figures.md, and prints the markdown table.
# COURSE_MAPS_RANDOM sets how many random courses join the catalogue's (default 4).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/course-maps}
"$root/scripts/setup.sh"
# Only the export tool of the optimised flavour is needed.
BUILD_TARGET=stackwich-course-export "$root/scripts/build.sh" build/release -DCMAKE_BUILD_TYPE=Release
mkdir -p "$out"
"$root/build/release/stackwich-course-export" --random "${COURSE_MAPS_RANDOM:-4}" \
  --out "$out/courses.jsonl"
# Debian's Python, where python3-pil is installed.
/usr/bin/python3 "$root/tools/maps/draw_course_maps.py" "$out/courses.jsonl" "$out"
echo "course-maps: contact sheet $out/contact-sheet.png" >&2
