#!/usr/bin/env bash
# Configures and builds one build flavour: build.sh <dir> <cmake args...>
set -euo pipefail
dir=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
# Paths below the checkout hash alike in every checkout, so the cache serves them all.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [ ! -f "$root/$dir/build.ninja" ]; then
  cmake -S "$root" -B "$root/$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
fi
# BUILD_TARGET builds one target only (a tool), else everything.
cmake --build "$root/$dir" --parallel "$jobs" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
