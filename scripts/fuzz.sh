#!/usr/bin/env bash
# Fuzzes the note reading and the DANFE layout with libFuzzer (clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer) for the given number of
# seconds (default 300). The corpus starts from the sample notes and the
# saved inputs of fuzz/regressions and grows in build-fuzz/corpus; inputs
# that crash, leak or hang are written to build-fuzz/artifacts. Save one
# under fuzz/regressions (with a name saying what it shows) once it is fixed,
# so that the tests replay it.
#   scripts/fuzz.sh [seconds] [extra libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."

segundos="${1:-300}"
shift || true
amostras="$(cmake -L -N -B build-fuzz 2>/dev/null | sed -n 's/^VELMORA_SAMPLES_DIR:PATH=//p')"
amostras="${amostras:-$PWD/../shared/samples}"

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

mkdir -p build-fuzz/corpus build-fuzz/artifacts
if [ -d "$amostras" ]; then cp -n "$amostras"/*.xml build-fuzz/corpus/ 2>/dev/null || true; fi
cp -n fuzz/regressions/* build-fuzz/corpus/ 2>/dev/null || true

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}"
exec build-fuzz/fuzz/velmora_fuzz build-fuzz/corpus \
  -artifact_prefix=build-fuzz/artifacts/ \
  -max_total_time="$segundos" -max_len=262144 -timeout=20 -rss_limit_mb=4096 \
  -print_final_stats=1 "$@"
