#!/usr/bin/env bash
# Regenerates every generated asset under assets/ from the generators in tools/ and the
# descriptions in content/. Generators that read what another wrote run after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for tool in \
  tools/world/make_background_content.py \
  tools/runner/make_runner_content.py \
  tools/skins/make_skin_content.py \
  tools/results/make_face_content.py \
  tools/results/make_result_panel.py \
  tools/stage/make_stage_content.py; do
  python3 "$tool"
done
