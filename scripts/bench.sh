#!/usr/bin/env bash
# Builds the optimised flavour and runs the benchmarks: scripts/bench.sh [benchmark args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build/release -DCMAKE_BUILD_TYPE=Release
"$root/build/release/sw_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
