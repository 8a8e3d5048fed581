#!/usr/bin/env bash
# The XML reader beside the peer's --parse-only, on generated outlines of
# 200,000 and 1,000,000 tasks, a terse one of 200,000 (short names, few
# notes: the tree weighs most beside the file) and a chain of tasks 100,000
# deep. Runs of the two alternate, each a process of its own, and the median
# of RUNS (9) counts: our reader alone from path to released tree, the peer
# as a whole process, both in MB/s of input. Then the peak memory of a whole
# run of the program (and of the peer's parse) as a multiple of the file:
# the larger of the two report forms, and the flat one alone for the chain,
# whose indented report grows with the square of its depth; once as the
# kernel gives huge pages, once with small pages only. Exits non-zero when a
# target is missed: our reader at least as fast as the peer, and a peak of
# at most 1.5 times the file for the outlines, 2.5 times for the chain, in
# both kinds of pages.
#   bench/run.sh BUILD_DIR [WORK_DIR]
# PEER=path/to/report_pugixml takes a peer built elsewhere instead of
# building it with bench/build_peer.sh. Generated files go to WORK_DIR, or
# to a folder of their own that goes at the end.
set -euo pipefail

build="${1:?usage: bench/run.sh BUILD_DIR [WORK_DIR]}"
work="${2:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
runs="${RUNS:-9}"
here="$(cd "$(dirname "$0")" && pwd)"
cmake --build "$build" --target xml_bench varnolt-analyzer >/dev/null
bench="$build/xml_bench"
program="$build/varnolt-analyzer"
peer="${PEER:-$("$here/build_peer.sh" "$build")}"

# Peaks are taken on one CPU: the kernel counts a process's resident pages
# per CPU and sums them only now and then, so a process that moves between
# CPUs can show a peak some megabytes off.
cpu=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*\([0-9]*\).*/\1/p' /proc/self/status)
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rate() { awk -v bytes="$1" -v seconds="$2" 'BEGIN { printf "%.0f", bytes / 1e6 / seconds }'; }
multiple() { awk -v bytes="$1" -v kb="$2" 'BEGIN { printf "%.2f", kb * 1024 / bytes }'; }

# Whether the kernel gives transparent huge pages to those who ask.
huge_pages=$(sed -n 's/.*\[\(.*\)\].*/\1/p' /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo never)
echo "Peaks: as the kernel gives huge pages (transparent huge pages: $huge_pages), and with small pages only."
printf '%-14s %7s | %9s %9s %6s | %10s %10s %9s\n' file MB "ours MB/s" "peer MB/s" ratio "peak huge" "peak small" "peer peak"
missed=0
verdict() {  # text, condition met (0) or not
  if [[ $2 -eq 0 ]]; then echo "  met     $1"; else echo "  MISSED  $1"; missed=1; fi
}
verdicts=()
peakOf() {  # page option (or ""), file, report arguments...
  local pages=$1 file=$2
  shift 2
  LANG=C LC_ALL=C TZ=UTC taskset -c "$cpu" "$bench" run $pages "$program" -f "$file" "$@" | cut -d' ' -f2
}
# The larger peak of the report forms asked for.
formsPeak() {  # page option (or ""), file, whether to measure the indented form
  local peak indented
  peak=$(peakOf "$1" "$2" -s 01/01/2000)
  if [[ $3 == indented ]]; then
    indented=$(peakOf "$1" "$2")
    (( indented > peak )) && peak=$indented
  fi
  echo "$peak"
}
measure() {  # name, generator kind, size, peak limit, whether to measure the indented form
  local name="$1" file="$work/$1.xml" limit="$4" bytes ours=() theirs=() huge small peerPeak
  [[ -f "$file" ]] || "$bench" "$2" "$file" "$3"
  bytes=$(stat -c %s "$file")
  for _ in $(seq "$runs"); do
    ours+=("$("$bench" parse "$file")")
    theirs+=("$(TZ=UTC "$bench" run "$peer" -f "$file" --parse-only | cut -d' ' -f1)")
  done
  local oursMedian theirsMedian
  oursMedian=$(printf '%s\n' "${ours[@]}" | median)
  theirsMedian=$(printf '%s\n' "${theirs[@]}" | median)
  huge=$(formsPeak "" "$file" "$5")
  small=$(formsPeak --small-pages "$file" "$5")
  peerPeak=$(TZ=UTC taskset -c "$cpu" "$bench" run "$peer" -f "$file" --parse-only | cut -d' ' -f2)
  printf '%-14s %7.1f | %9s %9s %5.2fx | %9sx %9sx %8sx\n' "$name" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
    "$(rate "$bytes" "$oursMedian")" "$(rate "$bytes" "$theirsMedian")" \
    "$(awk -v a="$theirsMedian" -v b="$oursMedian" 'BEGIN { print a / b }')" \
    "$(multiple "$bytes" "$huge")" "$(multiple "$bytes" "$small")" "$(multiple "$bytes" "$peerPeak")"
  local faster=0 within=0 peak=$huge
  (( small > peak )) && peak=$small
  awk -v a="$theirsMedian" -v b="$oursMedian" 'BEGIN { exit !(b <= a) }' || faster=1
  awk -v bytes="$bytes" -v kb="$peak" -v limit="$limit" 'BEGIN { exit !(kb * 1024 <= limit * bytes) }' || within=1
  verdicts+=("$name: our reader at least as fast as the peer's parse|$faster")
  verdicts+=("$name: whole-run peak at most $limit times the file, in huge pages and in small|$within")
}

measure outline-200000 outline 200000 1.5 indented
measure outline-1000000 outline 1000000 1.5 indented
measure terse-200000 terse 200000 1.5 indented
measure chain-100000 chain 100000 2.5 flat

echo "Targets:"
for entry in "${verdicts[@]}"; do verdict "${entry%|*}" "${entry##*|}"; done
exit $missed
