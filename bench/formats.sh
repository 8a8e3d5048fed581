#!/usr/bin/env bash
# The CSV and JSON forms of the 1,000,000-task outline side by side with the
# text report, in both report forms, the table of hours by project by week
# (--summary --history=week) beside the indented text report, and the HTML page of a 10,000-task
# outline beside the text report of the same file: whole runs to /dev/null
# in RUNS rounds (5 unless set) of bench/rounds.sh; median seconds, the
# median of the rounds' ratios to the text report (least-most) and the
# largest peak memory of the rounds. Exits non-zero when a target is missed.
#   [RUNS=N] bench/formats.sh BUILD_DIR [WORK_DIR]
# Generated files go to WORK_DIR, or to a folder of their own that goes at
# the end.
set -euo pipefail

build="${1:?usage: bench/formats.sh BUILD_DIR [WORK_DIR]}"
work="${2:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
runs="${RUNS:-5}"
program="$build/varnolt-analyzer"
generator="$build/xml_bench"
cmake --build "$build" --target varnolt-analyzer xml_bench >/dev/null
source "$(dirname "$0")/rounds.sh"
rounds_use "$generator"
export TZ=UTC LANG=C LC_ALL=C

flat_dates=(-s 03/01/2026 -e 07/01/2026)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
output_mb() { "$@" 2>/dev/null | wc -c | awk '{ printf "%.0f", $1 / 1e6 }'; }

large="$work/outline-1000000.xml"
small="$work/outline-10000.xml"
[[ -s $large ]] || "$generator" outline "$large" 1000000
[[ -s $small ]] || "$generator" outline "$small" 10000

# Runs of one and the same command differ in peak memory by up to some
# 100 KiB: a peak within 1 MiB of the text report's counts as no more.
noise_kib=1024

formats=(text csv json)
forms=(indented flat)
form_args() { [[ $1 == flat ]] && echo "${flat_dates[@]}"; return 0; }

for form in "${forms[@]}"; do
  read -r -a extra <<< "$(form_args "$form")"
  for format in "${formats[@]}"; do
    timed "$format,$form" "$program" -f "$large" -o "$format" "${extra[@]}"
  done
  for format in text html; do
    timed "small,$format,$form" "$program" -f "$small" -o "$format" "${extra[@]}"
  done
done
timed "summary" "$program" -f "$large" --summary --history=week
run_rounds "$runs"

echo "$runs rounds of whole runs to /dev/null taking turns, on CPUs $(rounds_cpus): median seconds,"
echo "largest peak memory in MiB, output size in MB, median of the rounds' ratios (least-most). Flat: ${flat_dates[*]}. TZ=UTC."
line() { printf '%-10s %-8s %-6s | %7s %8s %7s | %-17s %7s\n' "$@"; }
line outline form format seconds MiB "out MB" "x text" "mem x"
time_met=0
memory_met=0
for form in "${forms[@]}"; do
  read -r -a extra <<< "$(form_args "$form")"
  for format in "${formats[@]}"; do
    times=$(per_round '$1 / $2' "$format,$form" "text,$form" | spread)
    line "1,000,000" "$form" "$format" "$(median_seconds "$format,$form")" "$(mib "$(peak_kib "$format,$form")")" \
      "$(output_mb "$program" -f "$large" -o "$format" "${extra[@]}")" "$times" \
      "$(ratio "$(peak_kib "$format,$form")" "$(peak_kib "text,$form")")"
    [[ $format == text ]] && continue
    at_most "$(median_of_spread "$times")" 1.5 || time_met=1
    at_most "$(peak_kib "$format,$form")" "$(( $(peak_kib "text,$form") + noise_kib ))" || memory_met=1
  done
  for format in text html; do
    line "10,000" "$form" "$format" "$(median_seconds "small,$format,$form")" \
      "$(mib "$(peak_kib "small,$format,$form")")" "$(output_mb "$program" -f "$small" -o "$format" "${extra[@]}")" \
      "$(per_round '$1 / $2' "small,$format,$form" "small,text,$form" | spread)" \
      "$(ratio "$(peak_kib "small,$format,$form")" "$(peak_kib "small,text,$form")")"
  done
done

summary_times=$(per_round '$1 / $2' summary text,indented | spread)
line "1,000,000" summary week "$(median_seconds summary)" "$(mib "$(peak_kib summary)")" \
  "$(output_mb "$program" -f "$large" --summary --history=week)" "$summary_times" \
  "$(ratio "$(peak_kib summary)" "$(peak_kib text,indented)")"
summary_met=0
at_most "$(median_of_spread "$summary_times")" 1 || summary_met=1
at_most "$(peak_kib summary)" "$(( $(peak_kib text,indented) + noise_kib ))" || summary_met=1

echo
echo "Targets:"
verdict "CSV and JSON of the 1,000,000-task outline within 1.5 times the text report's whole run, both forms" $time_met
verdict "the summary by week within the indented text report's time and peak memory" $summary_met
verdict "CSV and JSON peak memory no more than the text report's (within $noise_kib KiB), both forms" $memory_met
exit $missed
