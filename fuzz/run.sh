#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds, all at once, from
# the seed corpus in fuzz/corpus and what earlier runs found in the build
# directory. Exits non-zero when any target reports a finding; its input is
# kept under BUILD_DIR/findings.
#   fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail

build=${1:?build directory}
seconds=${2:?seconds per target}
source_dir=$(cd "$(dirname "$0")" && pwd)

# The report target reads a 14-byte header before the document (see
# report_fuzzer.cpp): the column count, which dates are given and the format,
# the two dates in seconds from 2026-01-01 UTC, each number 32-bit
# little-endian, and the report choices.
le32() {
  local value=$(( $1 & 0xFFFFFFFF ))
  printf "\\x$(printf %02x $(( value & 255 )))\\x$(printf %02x $(( value >> 8 & 255 )))"
  printf "\\x$(printf %02x $(( value >> 16 & 255 )))\\x$(printf %02x $(( value >> 24 & 255 )))"
}
report_header() {  # columns, flags, start, end, choices
  le32 "$1"
  printf "\\x$(printf %02x "$2")"
  le32 "$3"
  le32 "$4"
  printf "\\x$(printf %02x "${5:-0}")"
}

day=86400
report_seeds=$build/seeds/report
rm -rf "$report_seeds"
mkdir -p "$report_seeds" "$build/findings"
for document in "$source_dir"/corpus/*; do
  name=$(basename "$document")
  { report_header 75 0 0 0; cat "$document"; } > "$report_seeds/indented-$name"
  { report_header 75 3 $(( 59 * day )) $(( 304 * day )); cat "$document"; } > "$report_seeds/period-$name"
  { report_header 20 1 0 0; cat "$document"; } > "$report_seeds/narrow-start-$name"
  { report_header 0 2 0 $(( 151 * day )); cat "$document"; } > "$report_seeds/no-room-end-$name"
  # Every top-level task, one level deep, with a history by week.
  { report_header 75 0 0 0 $(( 1 | 1 << 1 | 8 | 1 << 4 )); cat "$document"; } > "$report_seeds/all-weeks-$name"
  { report_header 40 3 $(( 59 * day )) $(( 304 * day )) $(( 2 << 1 )); cat "$document"; } > "$report_seeds/months-$name"
  # The workbook, indented with every top-level task, and flat with a history.
  { report_header 75 16 0 0 1; cat "$document"; } > "$report_seeds/workbook-$name"
  { report_header 75 $(( 3 | 16 )) $(( 59 * day )) $(( 304 * day )) $(( 1 << 1 )); cat "$document"; } \
    > "$report_seeds/workbook-period-$name"
done

declare -A seeds=([parse_fuzzer]=$source_dir/corpus [parts_fuzzer]=$source_dir/corpus [load_fuzzer]=$source_dir/corpus
  [report_fuzzer]=$report_seeds)
# A report's output grows with the depth of nesting times the length of its
# lines, so its inputs are kept shorter.
declare -A max_len=([parse_fuzzer]=16384 [parts_fuzzer]=16384 [load_fuzzer]=16384 [report_fuzzer]=4096)

pids=()
for target in parse_fuzzer parts_fuzzer load_fuzzer report_fuzzer; do
  mkdir -p "$build/corpus/$target"
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${max_len[$target]}" \
    -dict="$source_dir/xml.dict" -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    "$build/corpus/$target" "${seeds[$target]}" > "$build/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
index=0
for target in parse_fuzzer parts_fuzzer load_fuzzer report_fuzzer; do
  if wait "${pids[$index]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")
    echo "$target: ${runs:-?} inputs in ${seconds} s, no finding"
  else
    failed=1
    echo "$target: FINDING (log: $build/$target.log, inputs: $build/findings/$target-*)"
    tail -n 40 "$build/$target.log"
  fi
  index=$(( index + 1 ))
done
exit $failed
