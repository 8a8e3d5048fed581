#!/usr/bin/env bash
# The XML reader beside the peer's --parse-only, on generated outlines of
# 200,000 and 1,000,000 tasks, a terse one of 200,000 (short names, few
# notes: the tree weighs most beside the file) and a chain of tasks 100,000
# deep: our reader alone (xml_bench parse, from path to released tree) and
# the peer's parse, both as whole processes, in MB/s of input. Beside them
# in the same rounds, whole runs of the program, whose peak memory counts
# as a multiple of the file: the larger of the two report forms, and the
# flat one alone for the chain, whose indented report grows with the square
# of its depth; once as the kernel gives huge pages, once with small pages
# only. RUNS (9) rounds of bench/rounds.sh. Exits non-zero when a target is
# missed: our reader at least as fast as the peer (the median of the
# rounds' ratios), and a peak of at most 1.5 times the file for the
# outlines, 2.5 times for the chain, in both kinds of pages.
#   bench/run.sh BUILD_DIR [WORK_DIR]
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

source "$here/rounds.sh"
rounds_use "$bench"
export TZ=UTC LANG=C LC_ALL=C
rate() { awk -v bytes="$1" -v seconds="$2" 'BEGIN { printf "%.0f", bytes / 1e6 / seconds }'; }
multiple() { awk -v bytes="$1" -v kb="$2" 'BEGIN { printf "%.2f", kb * 1024 / bytes }'; }
larger() { (( $1 > $2 )) && echo "$1" || echo "$2"; }

# Whether the kernel gives transparent huge pages to those who ask.
huge_pages=$(sed -n 's/.*\[\(.*\)\].*/\1/p' /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo never)
echo "Peaks: as the kernel gives huge pages (transparent huge pages: $huge_pages), and with small pages only."
echo "$runs rounds of whole runs taking turns, on CPUs $(rounds_cpus); rates of the median seconds, ratio:"
echo "median of the rounds' ratios (least-most); peaks the largest of the rounds."
printf '%-14s %7s | %9s %9s %-17s | %10s %10s %9s\n' file MB "ours MB/s" "peer MB/s" ratio "peak huge" "peak small" "peer peak"
verdicts=()
measure() {  # name, generator kind, size, peak limit, whether to measure the indented form
  local name="$1" file="$work/$1.xml" limit="$4" bytes huge small peerPeak pages forms=(flat)
  [[ -f "$file" ]] || "$bench" "$2" "$file" "$3"
  bytes=$(stat -c %s "$file")
  [[ $5 == indented ]] && forms+=(indented)
  new_rounds
  timed "$name,ours" "$bench" parse "$file"
  timed "$name,peer" "$peer" -f "$file" --parse-only
  for form in "${forms[@]}"; do
    local arguments=()
    [[ $form == flat ]] && arguments=(-s 01/01/2000)
    timed "$name,huge,$form" "$program" -f "$file" "${arguments[@]}"
    timed "$name,small,$form" --small-pages "$program" -f "$file" "${arguments[@]}"
  done
  run_rounds "$runs"
  huge=$(peak_kib "$name,huge,flat") small=$(peak_kib "$name,small,flat")
  if [[ $5 == indented ]]; then
    huge=$(larger "$huge" "$(peak_kib "$name,huge,indented")")
    small=$(larger "$small" "$(peak_kib "$name,small,indented")")
  fi
  peerPeak=$(peak_kib "$name,peer")
  local ratio
  ratio=$(per_round '$2 / $1' "$name,ours" "$name,peer" | spread)
  printf '%-14s %7.1f | %9s %9s %-17s | %9sx %9sx %8sx\n' "$name" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
    "$(rate "$bytes" "$(median_seconds "$name,ours")")" "$(rate "$bytes" "$(median_seconds "$name,peer")")" "$ratio" \
    "$(multiple "$bytes" "$huge")" "$(multiple "$bytes" "$small")" "$(multiple "$bytes" "$peerPeak")"
  local faster=0 within=0
  at_most 1 "$(median_of_spread "$ratio")" || faster=1
  awk -v bytes="$bytes" -v kb="$(larger "$huge" "$small")" -v limit="$limit" 'BEGIN { exit !(kb * 1024 <= limit * bytes) }' ||
    within=1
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
