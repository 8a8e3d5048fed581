#!/usr/bin/env bash
# The CSV and JSON forms of the 1,000,000-task outline side by side with the
# text report, in both report forms, the table of hours by project by week
# (--summary --history=week) beside the indented text report, and the HTML page of a 10,000-task
# outline beside the text report of the same file: whole runs, interleaved,
# output to /dev/null, median of RUNS runs (5 unless set) and the largest
# peak memory seen. Exits non-zero when a target is missed.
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
command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time not found (scripts/install-deps.sh installs it)" >&2; exit 2; }
export TZ=UTC LANG=C LC_ALL=C

flat_dates=(-s 03/01/2026 -e 07/01/2026)

declare -A samples peak
sample() {  # key, command...
  local key=$1 start took kilobytes
  shift
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/time.out" "$@" >/dev/null 2>"$work/stderr.out" || {
    echo "failed: $* ($(tail -n 1 "$work/stderr.out"))" >&2
    exit 2
  }
  took=$(( $(date +%s%N) - start ))
  samples[$key]+="$took "
  kilobytes=$(tail -n 1 "$work/time.out")
  (( kilobytes > ${peak[$key]:-0} )) && peak[$key]=$kilobytes
  return 0
}

median() {  # key: seconds
  tr ' ' '\n' <<< "${samples[$1]}" | grep . | sort -n |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m / 1e9 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
mib() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
output_mb() { "$@" 2>/dev/null | wc -c | awk '{ printf "%.0f", $1 / 1e6 }'; }

missed=0
verdict() {  # text, condition met (0) or not
  if [[ $2 -eq 0 ]]; then echo "  met     $1"; else echo "  MISSED  $1"; missed=1; fi
}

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

for _ in $(seq "$runs"); do
  for form in "${forms[@]}"; do
    read -r -a extra <<< "$(form_args "$form")"
    for format in "${formats[@]}"; do
      sample "$format,$form" "$program" -f "$large" -o "$format" "${extra[@]}"
    done
    for format in text html; do
      sample "small,$format,$form" "$program" -f "$small" -o "$format" "${extra[@]}"
    done
  done
  sample "summary" "$program" -f "$large" --summary --history=week
done

echo "Median of $runs interleaved whole runs to /dev/null, seconds; largest peak memory in MiB; output size in MB."
echo "Flat: ${flat_dates[*]}. TZ=UTC."
printf '%-14s %-8s %-6s | %7s %8s %7s | %7s %7s\n' outline form format seconds MiB "out MB" "x text" "mem x"
time_met=0
memory_met=0
for form in "${forms[@]}"; do
  read -r -a extra <<< "$(form_args "$form")"
  text_seconds=$(median "text,$form")
  for format in "${formats[@]}"; do
    seconds=$(median "$format,$form")
    printf '%-14s %-8s %-6s | %7s %8s %7s | %7s %7s\n' "1,000,000" "$form" "$format" "$seconds" \
      "$(mib "${peak[$format,$form]}")" "$(output_mb "$program" -f "$large" -o "$format" "${extra[@]}")" \
      "$(ratio "$seconds" "$text_seconds")" "$(ratio "${peak[$format,$form]}" "${peak[text,$form]}")"
    [[ $format == text ]] && continue
    at_most "$seconds" "$(awk -v s="$text_seconds" 'BEGIN { print 1.5 * s }')" || time_met=1
    at_most "${peak[$format,$form]}" "$(( ${peak[text,$form]} + noise_kib ))" || memory_met=1
  done
  small_text=$(median "small,text,$form")
  for format in text html; do
    seconds=$(median "small,$format,$form")
    printf '%-14s %-8s %-6s | %7s %8s %7s | %7s %7s\n' "10,000" "$form" "$format" "$seconds" \
      "$(mib "${peak[small,$format,$form]}")" "$(output_mb "$program" -f "$small" -o "$format" "${extra[@]}")" \
      "$(ratio "$seconds" "$small_text")" "$(ratio "${peak[small,$format,$form]}" "${peak[small,text,$form]}")"
  done
done

summary_seconds=$(median summary)
printf '%-14s %-8s %-6s | %7s %8s %7s | %7s %7s\n' "1,000,000" summary week "$summary_seconds" \
  "$(mib "${peak[summary]}")" "$(output_mb "$program" -f "$large" --summary --history=week)" \
  "$(ratio "$summary_seconds" "$(median text,indented)")" "$(ratio "${peak[summary]}" "${peak[text,indented]}")"
summary_met=0
at_most "$summary_seconds" "$(median text,indented)" || summary_met=1
at_most "${peak[summary]}" "$(( ${peak[text,indented]} + noise_kib ))" || summary_met=1

echo
echo "Targets:"
verdict "CSV and JSON of the 1,000,000-task outline within 1.5 times the text report's whole run, both forms" $time_met
verdict "the summary by week within the indented text report's time and peak memory" $summary_met
verdict "CSV and JSON peak memory no more than the text report's (within $noise_kib KiB), both forms" $memory_met
exit $missed
