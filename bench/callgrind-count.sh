#!/usr/bin/env bash
# Instruction count of one call inside one benchmark, which callgrind repeats exactly:
#   bench/callgrind-count.sh build-rel/bin/BenchElementIO 'BM_ReadElements/10$' 'CProElement::setProNode'
# runs the benchmark for one iteration under callgrind and prints the inclusive
# instructions of each call the benchmark function makes whose name contains the
# third argument (the untimed set-up and tear-down are calls of their own).
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 BENCH_PROGRAM FILTER CALLEE" >&2
  exit 2
fi
program=$1 filter=$2 callee=$3
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" "$program" --benchmark_filter="$filter" \
  --benchmark_min_time=0.0001 --benchmark_repetitions=1 >/dev/null 2>&1
bench=${filter%%/*}
bench=${bench%\$}
callgrind_annotate --inclusive=yes --tree=calling "$out" 2>/dev/null |
  awk -v b="::$bench\\\\(" -v c="$callee" '
    $0 ~ "\\*  " && $0 ~ b { inside = 1; next }
    inside && /^$/ { inside = 0 }
    inside && index($0, c) { sub(/\[.*$/, ""); print }'
