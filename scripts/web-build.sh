#!/usr/bin/env bash
# Builds the web edition into build/web/site (index.html, stackwich.js, .wasm, .data) with
# Debian's emscripten. Run scripts/web-setup.sh first (./play --web does both).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/web"
jobs=$(nproc 2>/dev/null || echo 2)
# Debian's emscripten runs its JavaScript tools with node; its acorn lives in Debian's folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

font="$dir/font/game-glyphs.ttf"
/usr/bin/python3 "$root/scripts/web-font.py" "$root" "$font"

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
if [ ! -f "$dir/build.ninja" ]; then
  emcmake cmake -S "$root/web" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DSW_WEB_FONT="$font" >/dev/null
fi
cmake --build "$dir" --parallel "$jobs"

site="$dir/site"
mkdir -p "$site"
cp "$root/web/index.html" "$site/index.html"
for f in stackwich.js stackwich.wasm stackwich.data; do cp "$dir/$f" "$site/$f"; done
