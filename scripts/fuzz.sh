#!/usr/bin/env bash
# Builds the fuzz targets for libFuzzer (clang, AddressSanitizer + UBSan) and runs each for a
# while:  scripts/fuzz.sh [TARGET|all] [SECONDS]   (default: all, 60 seconds each)
# The working corpus grows in build/fuzz/corpus/<target> (seeded from fuzz/corpus); inputs
# that crash, leak or hang are kept in build/fuzz/findings/<target>. ./test replays the
# committed seeds with the g++ sanitizer build and needs none of this.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-60}
targets=(content_scene content_template content_settings save_records prefs_open)
if [ "$target" != all ]; then targets=("$target"); fi

scripts/setup.sh fuzz
CC=clang CXX=clang++ scripts/build.sh build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSW_FUZZ=ON

status=0
for t in "${targets[@]}"; do
  bin=build/fuzz/fuzz_$t
  corpus=build/fuzz/corpus/$t
  findings=build/fuzz/findings/$t
  mkdir -p "$corpus" "$findings"
  if [ -d "fuzz/corpus/$t" ]; then cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true; fi
  SW_FUZZ_WRITE_SEEDS="$corpus" "$bin"
  echo "fuzz: $t for ${seconds}s"
  # Each input must finish well within a second; a store's open may take longer under ASan.
  if ! "$bin" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
      2>"build/fuzz/$t.log"; then
    status=1
    echo "fuzz: $t found a failing input; see build/fuzz/$t.log and $findings" >&2
  fi
  grep -E "^stat::number_of_executed_units|^Done|ERROR|SUMMARY" "build/fuzz/$t.log" || true
done
exit $status
