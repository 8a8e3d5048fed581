#!/usr/bin/env bash
# The XML reader beside the peer's --parse-only, on generated outlines of
# 200,000 and 1,000,000 tasks and on a chain of tasks 100,000 deep. Runs of
# the two alternate, each a process of its own, and the median of RUNS (9)
# counts: our reader alone from path to released tree, the peer as a whole
# process, both in MB/s of input. Then the peak memory of a whole run of the
# program (and of the peer's parse) as a multiple of the file: the larger of
# the two report forms, and the flat one alone for the chain, whose indented
# report grows with the square of its depth. Exits non-zero when a target is
# missed: our reader at least as fast as the peer, and a peak of at most 2
# times the file for the outlines, 3 times for the chain.
#   bench/run.sh BUILD_DIR
# PEER=path/to/report_pugixml takes a peer built elsewhere instead of
# building it with bench/build_peer.sh.
set -euo pipefail

build="${1:?usage: bench/run.sh BUILD_DIR}"
runs="${RUNS:-9}"
here="$(cd "$(dirname "$0")" && pwd)"
cmake --build "$build" --target xml_bench varnolt-analyzer >/dev/null
bench="$build/xml_bench"
program="$build/varnolt-analyzer"
peer="${PEER:-$("$here/build_peer.sh" "$build")}"
mkdir -p "$build/bench"

# Peaks are taken on one CPU: the kernel counts a process's resident pages
# per CPU and sums them only now and then, so a process that moves between
# CPUs can show a peak some megabytes off.
cpu=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*\([0-9]*\).*/\1/p' /proc/self/status)
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rate() { awk -v bytes="$1" -v seconds="$2" 'BEGIN { printf "%.0f", bytes / 1e6 / seconds }'; }
multiple() { awk -v bytes="$1" -v kb="$2" 'BEGIN { printf "%.2f", kb * 1024 / bytes }'; }

printf '%-14s %7s | %9s %9s %6s | %9s %9s\n' file MB "ours MB/s" "peer MB/s" ratio "run peak" "peer peak"
missed=0
verdict() {  # text, condition met (0) or not
  if [[ $2 -eq 0 ]]; then echo "  met     $1"; else echo "  MISSED  $1"; missed=1; fi
}
verdicts=()
peakOf() {  # file, report arguments...
  local file=$1
  shift
  LANG=C LC_ALL=C TZ=UTC taskset -c "$cpu" "$bench" run "$program" -f "$file" "$@" | cut -d' ' -f2
}
measure() {  # name, generator kind, size, peak limit, whether to measure the indented form
  local name="$1" file="$build/bench/$1.xml" limit="$4" bytes ours=() theirs=() peak peerPeak indented
  [[ -f "$file" ]] || "$bench" "$2" "$file" "$3"
  bytes=$(stat -c %s "$file")
  for _ in $(seq "$runs"); do
    ours+=("$("$bench" parse "$file")")
    theirs+=("$(TZ=UTC "$bench" run "$peer" -f "$file" --parse-only | cut -d' ' -f1)")
  done
  local oursMedian theirsMedian
  oursMedian=$(printf '%s\n' "${ours[@]}" | median)
  theirsMedian=$(printf '%s\n' "${theirs[@]}" | median)
  peak=$(peakOf "$file" -s 01/01/2000)
  if [[ $5 == indented ]]; then
    indented=$(peakOf "$file")
    (( indented > peak )) && peak=$indented
  fi
  peerPeak=$(TZ=UTC taskset -c "$cpu" "$bench" run "$peer" -f "$file" --parse-only | cut -d' ' -f2)
  printf '%-14s %7.1f | %9s %9s %5.2fx | %8sx %8sx\n' "$name" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
    "$(rate "$bytes" "$oursMedian")" "$(rate "$bytes" "$theirsMedian")" \
    "$(awk -v a="$theirsMedian" -v b="$oursMedian" 'BEGIN { print a / b }')" \
    "$(multiple "$bytes" "$peak")" "$(multiple "$bytes" "$peerPeak")"
  local faster=0 small=0
  awk -v a="$theirsMedian" -v b="$oursMedian" 'BEGIN { exit !(b <= a) }' || faster=1
  awk -v bytes="$bytes" -v kb="$peak" -v limit="$limit" 'BEGIN { exit !(kb * 1024 <= limit * bytes) }' || small=1
  verdicts+=("$name: our reader at least as fast as the peer's parse|$faster")
  verdicts+=("$name: whole-run peak at most $limit times the file|$small")
}

measure outline-200k outline 200000 2 indented
measure outline-1m outline 1000000 2 indented
measure chain-100k chain 100000 3 flat

echo "Targets:"
for entry in "${verdicts[@]}"; do verdict "${entry%|*}" "${entry##*|}"; done
exit $missed
