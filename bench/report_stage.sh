#!/usr/bin/env bash
# The program beside the pugixml peer, in one run, interleaved: whole runs
# (both report forms, output to a file and to /dev/null), the peer also with
# a write after every line, and each reader alone (our xml_bench parse, the
# peer's --parse-only, both whole processes) on generated outlines of
# 200,000 and 1,000,000 tasks. The report stage of each is its whole run
# less its reader alone, within each round. RUNS rounds (5 unless set) of
# bench/rounds.sh: times are medians, ratios the median of the rounds'
# ratios with their range, peaks the largest of the rounds. Exits non-zero
# when a target is missed.
#   [RUNS=N] [PEER=report_pugixml] bench/report_stage.sh BUILD_DIR [WORK_DIR]
# Generated files go to WORK_DIR, or to a folder of their own that goes at
# the end.
set -euo pipefail

build="${1:?usage: bench/report_stage.sh BUILD_DIR [WORK_DIR]}"
work="${2:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
runs="${RUNS:-5}"
program="$build/varnolt-analyzer"
generator="$build/xml_bench"
cmake --build "$build" --target varnolt-analyzer xml_bench >/dev/null
# PEER names a peer built elsewhere; by default it is built here.
peer="${PEER:-$("$(dirname "$0")/build_peer.sh" "$build")}"
source "$(dirname "$0")/rounds.sh"
rounds_use "$generator"

# The whole run of the 200,000-task indented report to a file before the
# report went through one buffer (commit d0cfe8b), on this project's build
# machine: the yardstick of the speed-up.
before_indented_200k=2.65
# The peak memory of those whole runs then, in KiB, by number of tasks: the
# yardstick of "memory does not grow".
declare -A before_peak=([200000]=103424 [1000000]=489472)
flat_dates=(-s 03/01/2026 -e 07/01/2026)
# The peer compares dates without a time zone; so does the program in UTC.
export TZ=UTC LANG=C LC_ALL=C

minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v kb="$1" 'BEGIN { printf "%.0f", kb / 1024 }'; }

declare -A file_of
for tasks in 200000 1000000; do
  file_of[$tasks]="$work/outline-$tasks.xml"
  [[ -s ${file_of[$tasks]} ]] || "$generator" outline "${file_of[$tasks]}" "$tasks"
done

forms=(indented flat)
destinations=(file null)
form_args() { [[ $1 == flat ]] && echo "${flat_dates[@]}"; return 0; }

# The destination of a run: the report file, or /dev/null.
to() { [[ $1 == file ]] && echo "$work/report.out" || echo /dev/null; }

for tasks in 200000 1000000; do
  file=${file_of[$tasks]}
  timed "$tasks,ours,reader" "$generator" parse "$file"
  timed "$tasks,peer,reader" "$peer" -f "$file" --parse-only
  for form in "${forms[@]}"; do
    read -r -a extra <<< "$(form_args "$form")"
    for destination in "${destinations[@]}"; do
      timed "$tasks,ours,$form,$destination" --to "$(to "$destination")" "$program" -f "$file" "${extra[@]}"
      timed "$tasks,peer,$form,$destination" --to "$(to "$destination")" "$peer" -f "$file" "${extra[@]}"
      timed "$tasks,lines,$form,$destination" --to "$(to "$destination")" "$peer" -f "$file" "${extra[@]}" --flush-lines
    done
  done
done
run_rounds "$runs"

rm -f "$work/report.out"

echo "$runs rounds of whole runs taking turns, on CPUs $(rounds_cpus): median seconds, largest peak"
echo "memory in MiB, median of the rounds' ratios (least-most). Stage: the whole run less its reader alone."
echo "Ours: varnolt-analyzer; peer: report_pugixml; peer lines: report_pugixml --flush-lines."
echo "Flat: ${flat_dates[*]}. TZ=UTC."
row() { printf '%-9s %-8s %-4s | %7s %7s %6s | %7s %7s %6s | %7s %7s | %-17s %-17s\n' "$@"; }
row tasks form to ours stage MiB peer stage MiB "peer lines" stage ours/peer "stage"
stage_met=0
for tasks in 200000 1000000; do
  ours_reader=$(median_seconds "$tasks,ours,reader")
  peer_reader=$(median_seconds "$tasks,peer,reader")
  row "$tasks" reader - "$ours_reader" - "$(mib "$(peak_kib "$tasks,ours,reader")")" "$peer_reader" - \
    "$(mib "$(peak_kib "$tasks,peer,reader")")" - - - -
  for form in "${forms[@]}"; do
    for destination in "${destinations[@]}"; do
      key="$form,$destination"
      ours=$(median_seconds "$tasks,ours,$key")
      theirs=$(median_seconds "$tasks,peer,$key")
      lines=$(median_seconds "$tasks,lines,$key")
      stage_ratio=$(per_round '($1 - $2) / ($3 - $4)' "$tasks,ours,$key" "$tasks,ours,reader" "$tasks,peer,$key" \
        "$tasks,peer,reader" | spread)
      row "$tasks" "$form" "$destination" "$ours" "$(minus "$ours" "$ours_reader")" \
        "$(mib "$(peak_kib "$tasks,ours,$key")")" "$theirs" "$(minus "$theirs" "$peer_reader")" \
        "$(mib "$(peak_kib "$tasks,peer,$key")")" "$lines" "$(minus "$lines" "$peer_reader")" \
        "$(per_round '$1 / $2' "$tasks,ours,$key" "$tasks,peer,$key" | spread)" "$stage_ratio"
      at_most "$(median_of_spread "$stage_ratio")" 1 || stage_met=1
    done
  done
done

echo
echo "Targets:"
verdict "report stage at most the peer's (median of the rounds' ratios), both forms, both outlines, to a file and to /dev/null" $stage_met
indented=$(median_seconds "200000,ours,indented,file")
speed_met=0
at_most "$indented" "$(awk -v s="$before_indented_200k" 'BEGIN { print s / 2.5 }')" || speed_met=1
verdict "200,000-task indented report to a file 2.5 times faster than before ($indented s against $before_indented_200k s: $(ratio "$before_indented_200k" "$indented")x)" $speed_met
memory_met=0
for tasks in 200000 1000000; do
  for form in "${forms[@]}"; do
    at_most "$(peak_kib "$tasks,ours,$form,file")" "${before_peak[$tasks]}" || memory_met=1
  done
done
verdict "peak memory of every whole run no larger than before (101 MiB for 200,000 tasks, 478 MiB for 1,000,000)" $memory_met
exit $missed
