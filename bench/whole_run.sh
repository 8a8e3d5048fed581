#!/usr/bin/env bash
# The whole program on generated outlines, in the indented and the flat
# report, beside xmllint --noout (parse only) and cat (reading the file) on
# the same files: wall time and peak memory in RUNS rounds (3 unless set)
# of bench/rounds.sh, and how the time grows when the outline doubles.
# Times are medians, ratios the median of the rounds' ratios (least-most),
# peaks the largest of the rounds. Exits non-zero when a target is missed.
#   [RUNS=N] bench/whole_run.sh BUILD_DIR [WORK_DIR]
# Generated files go to WORK_DIR, or to a folder of their own that goes at
# the end; those made only for the scaling go once measured.
set -euo pipefail

build="${1:?usage: bench/whole_run.sh BUILD_DIR [WORK_DIR]}"
work="${2:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
runs="${RUNS:-3}"
program="$build/varnolt-analyzer"
generator="$build/xml_bench"
cmake --build "$build" --target varnolt-analyzer xml_bench >/dev/null
command -v xmllint >/dev/null || { echo "xmllint not found (scripts/install-deps.sh installs it)" >&2; exit 2; }
source "$(dirname "$0")/rounds.sh"
rounds_use "$generator"

flat_dates=(-s 03/01/2026 -e 07/01/2026)

outline() {  # generator mode, count
  local file="$work/$1-$2.xml"
  [[ -s $file ]] || "$generator" "$1" "$file" "$2"
  echo "$file"
}

declare -A sizes
# "MiB (multiple of the file)" of a command's peak.
memory() { awk -v kb="$(peak_kib "$1")" -v b="$2" 'BEGIN { printf "%.0f (%.2fx)", kb / 1024, kb * 1024 / b }'; }
row() {  # label, file, tasks, report forms to run
  local label=$1 file=$2 tasks=$3 forms=$4 bytes megabytes lint_flags=()
  bytes=$(stat -c %s "$file")
  megabytes=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')
  [[ $label == chain* ]] && lint_flags=(--huge)  # xmllint refuses more than 256 levels without it
  new_rounds
  [[ $forms == *indented* ]] && timed "$label,indented" "$program" -f "$file"
  timed "$label,flat" "$program" -f "$file" "${flat_dates[@]}"
  timed "$label,xmllint" xmllint --noout "${lint_flags[@]}" "$file"
  timed "$label,cat" cat "$file"
  run_rounds "$runs"
  local indented="-" indented_memory="-" indented_ratio="-"
  if [[ $forms == *indented* ]]; then
    indented=$(median_seconds "$label,indented")
    indented_memory=$(memory "$label,indented" "$bytes")
    indented_ratio=$(per_round '$1 / $2' "$label,indented" "$label,xmllint" | spread)
  fi
  printf '%-16s %8s %6s | %8s %15s | %7s %15s | %7s %15s | %6s | %-17s %-17s %-17s\n' \
    "$label" "$tasks" "$megabytes" "$indented" "$indented_memory" "$(median_seconds "$label,flat")" \
    "$(memory "$label,flat" "$bytes")" "$(median_seconds "$label,xmllint")" "$(memory "$label,xmllint" "$bytes")" \
    "$(median_seconds "$label,cat")" "$indented_ratio" \
    "$(per_round '$1 / $2' "$label,flat" "$label,xmllint" | spread)" \
    "$(per_round '$1 / $2' "$label,flat" "$label,cat" | spread)"
  sizes[$label]=$bytes
}

echo "Whole runs, $runs rounds taking turns, on CPUs $(rounds_cpus): median seconds, largest peak"
echo "memory in MiB (and in multiples of the file's size), median of the rounds' ratios (least-most)."
echo "Indented: varnolt-analyzer -f FILE; flat: with ${flat_dates[*]}."
printf '%-16s %8s %6s | %8s %15s | %7s %15s | %7s %15s | %6s | %-17s %-17s %-17s\n' \
  outline tasks MB indented memory flat memory xmllint memory cat ind/lint flat/lint flat/cat
row "realistic 200k" "$(outline outline 200000)" 200000 indented,flat
row "realistic 1M" "$(outline outline 1000000)" 1000000 indented,flat
row "chain 100k deep" "$(outline chain 100000)" 100000 flat
row "chain 2k deep" "$(outline chain 2000)" 2000 indented,flat
echo "The indented report of a chain prints 3 spaces of indent a level on every line, so its size grows"
echo "with the square of the depth (terabytes at 100,000 levels): it is measured on the 2,000-deep chain."

echo
echo "Scaling, time(2N) / time(N), median seconds and the median of the rounds' ratios (least-most):"
printf '%9s %9s | %-8s %7s %-17s | %-7s %7s %-17s\n' N 2N "indented" "" ratio flat "" ratio
scaling_met=0
for n in 50000 100000 200000 400000; do
  small=$(outline outline "$n")
  large=$(outline outline $(( 2 * n )))
  new_rounds
  timed "$n,indented" "$program" -f "$small"
  timed "$((2 * n)),indented" "$program" -f "$large"
  timed "$n,flat" "$program" -f "$small" "${flat_dates[@]}"
  timed "$((2 * n)),flat" "$program" -f "$large" "${flat_dates[@]}"
  run_rounds "$runs"
  indented_step=$(per_round '$2 / $1' "$n,indented" "$((2 * n)),indented" | spread)
  flat_step=$(per_round '$2 / $1' "$n,flat" "$((2 * n)),flat" | spread)
  printf '%9s %9s | %8s %7s %-17s | %7s %7s %-17s\n' "$n" $(( 2 * n )) "$(median_seconds "$n,indented")" \
    "$(median_seconds "$((2 * n)),indented")" "$indented_step" "$(median_seconds "$n,flat")" \
    "$(median_seconds "$((2 * n)),flat")" "$flat_step"
  { at_most "$(median_of_spread "$indented_step")" 2.2 && at_most "$(median_of_spread "$flat_step")" 2.2; } ||
    scaling_met=1
  # The larger file is the smaller one of the next step; the outlines that
  # other parts use stay.
  [[ $n -eq 200000 ]] || rm -f "$small"
done
rm -f "$large"

echo
echo "Targets:"
verdict "scaling ratio at most 2.2 at every step, both report forms" $scaling_met
memory_met=0
# The 2,000-deep chain is too small a file for the ratio to mean anything:
# the program's own code and libraries take more memory than the file.
for label in "realistic 200k" "realistic 1M" "chain 100k deep"; do
  for form in indented flat; do
    [[ -n ${rounds_peak[$label,$form]:-} ]] || continue
    kib=$(peak_kib "$label,$form")
    at_most "$(( kib * 1024 ))" "$(( 3 * ${sizes[$label]} ))" || {
      memory_met=1
      echo "          $label, $form: $(awk -v a="$(( kib * 1024 ))" -v b="${sizes[$label]}" 'BEGIN { printf "%.2f", a / b }') times the file's size"
    }
  done
done
verdict "peak memory at most 3 times the file's size" $memory_met
flat_ratio=$(median_of_spread "$(per_round '$1 / $2' "realistic 200k,flat" "realistic 200k,xmllint" | spread)")
speed_met=0
at_most "$flat_ratio" 1.5 || speed_met=1
verdict "flat report of the 200k outline within 1.5 x xmllint's parse (median of the rounds' ratios: ${flat_ratio}x)" $speed_met
exit $missed
