#!/usr/bin/env bash
# The program beside the pugixml peer, in one run, interleaved: whole runs
# (both report forms, output to a file and to /dev/null), the peer also with
# a write after every line, and each reader alone (our xml_bench parse, the
# peer's --parse-only) on generated outlines of 200,000 and 1,000,000 tasks.
# The report stage of each is its whole run less its reader alone. Times are
# the median of RUNS runs (5 unless set); every run is a process of its own.
# Exits non-zero when a target is missed.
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
command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time not found (scripts/install-deps.sh installs it)" >&2; exit 2; }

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

declare -A samples peak
# Runs one configuration once: its wall time joins its samples, its peak
# memory (KiB) the largest seen. The output goes to a file or /dev/null.
sample() {  # key, destination (file|null), command...
  local key=$1 destination=$2 start took
  shift 2
  local out=/dev/null
  [[ $destination == file ]] && out="$work/report.out"
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/time.out" "$@" >"$out" 2>"$work/stderr.out" || {
    echo "failed: $* ($(tail -n 1 "$work/stderr.out"))" >&2
    exit 2
  }
  took=$(( $(date +%s%N) - start ))
  samples[$key]+="$took "
  local kilobytes
  kilobytes=$(tail -n 1 "$work/time.out")
  (( kilobytes > ${peak[$key]:-0} )) && peak[$key]=$kilobytes
  return 0
}

median() {  # key: seconds
  tr ' ' '\n' <<< "${samples[$1]}" | grep . | sort -n |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m / 1e9 }'
}
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
mib() { awk -v kb="$1" 'BEGIN { printf "%.0f", kb / 1024 }'; }

missed=0
verdict() {  # text, condition met (0) or not
  if [[ $2 -eq 0 ]]; then echo "  met     $1"; else echo "  MISSED  $1"; missed=1; fi
}

declare -A file_of
for tasks in 200000 1000000; do
  file_of[$tasks]="$work/outline-$tasks.xml"
  [[ -s ${file_of[$tasks]} ]] || "$generator" outline "${file_of[$tasks]}" "$tasks"
done

forms=(indented flat)
destinations=(file null)
form_args() { [[ $1 == flat ]] && echo "${flat_dates[@]}"; return 0; }

for tasks in 200000 1000000; do
  file=${file_of[$tasks]}
  for _ in $(seq "$runs"); do
    sample "$tasks,ours,reader" null "$generator" parse "$file"
    sample "$tasks,peer,reader" null "$peer" -f "$file" --parse-only
    for form in "${forms[@]}"; do
      read -r -a extra <<< "$(form_args "$form")"
      for destination in "${destinations[@]}"; do
        sample "$tasks,ours,$form,$destination" "$destination" "$program" -f "$file" "${extra[@]}"
        sample "$tasks,peer,$form,$destination" "$destination" "$peer" -f "$file" "${extra[@]}"
        sample "$tasks,lines,$form,$destination" "$destination" "$peer" -f "$file" "${extra[@]}" --flush-lines
      done
    done
  done
done

rm -f "$work/report.out"

echo "Median of $runs interleaved runs, seconds; peak memory in MiB. Stage: the whole run less its reader alone."
echo "Ours: varnolt-analyzer; peer: report_pugixml; peer lines: report_pugixml --flush-lines."
echo "Flat: ${flat_dates[*]}. TZ=UTC."
printf '%-9s %-8s %-4s | %7s %7s %6s | %7s %7s %6s | %7s %7s | %6s %6s\n' \
  tasks form to ours stage MiB peer stage MiB "peer lines" stage ours/peer "stage"
stage_met=0
for tasks in 200000 1000000; do
  ours_reader=$(median "$tasks,ours,reader")
  peer_reader=$(median "$tasks,peer,reader")
  printf '%-9s %-8s %-4s | %7s %7s %6s | %7s %7s %6s |\n' "$tasks" reader - "$ours_reader" - \
    "$(mib "${peak[$tasks,ours,reader]}")" "$peer_reader" - "$(mib "${peak[$tasks,peer,reader]}")"
  for form in "${forms[@]}"; do
    for destination in "${destinations[@]}"; do
      key="$form,$destination"
      ours=$(median "$tasks,ours,$key")
      theirs=$(median "$tasks,peer,$key")
      lines=$(median "$tasks,lines,$key")
      ours_stage=$(minus "$ours" "$ours_reader")
      peer_stage=$(minus "$theirs" "$peer_reader")
      printf '%-9s %-8s %-4s | %7s %7s %6s | %7s %7s %6s | %7s %7s | %6s %6s\n' "$tasks" "$form" "$destination" \
        "$ours" "$ours_stage" "$(mib "${peak[$tasks,ours,$key]}")" "$theirs" "$peer_stage" \
        "$(mib "${peak[$tasks,peer,$key]}")" "$lines" "$(minus "$lines" "$peer_reader")" \
        "$(ratio "$ours" "$theirs")" "$(ratio "$ours_stage" "$peer_stage")"
      at_most "$ours_stage" "$peer_stage" || stage_met=1
    done
  done
done

echo
echo "Targets:"
verdict "report stage at most the peer's, both forms, both outlines, to a file and to /dev/null" $stage_met
indented=$(median "200000,ours,indented,file")
speed_met=0
at_most "$indented" "$(awk -v s="$before_indented_200k" 'BEGIN { print s / 2.5 }')" || speed_met=1
verdict "200,000-task indented report to a file 2.5 times faster than before ($indented s against $before_indented_200k s: $(ratio "$before_indented_200k" "$indented")x)" $speed_met
memory_met=0
for tasks in 200000 1000000; do
  for form in "${forms[@]}"; do
    at_most "${peak[$tasks,ours,$form,file]}" "${before_peak[$tasks]}" || memory_met=1
  done
done
verdict "peak memory of every whole run no larger than before (101 MiB for 200,000 tasks, 478 MiB for 1,000,000)" $memory_met
exit $missed
