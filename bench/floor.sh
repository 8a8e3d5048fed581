#!/usr/bin/env bash
# The whole run beside the floor of its job and beside the pugixml peer, on
# the outline of 1,000,000 tasks, in both report forms, the report written
# to a file. The floor is ../shared/limit's bound, which reads the file into
# fresh memory, looks at every byte once and writes as many bytes as the
# program's report has: nothing that prints the report can take less. Runs
# of the three take turns, each a process of its own; the medians of RUNS
# (7) runs count, and each ratio is the median of the ratios of the rounds,
# which a machine whose speed drifts leaves fair. Exits non-zero when a whole
# run takes more than 2 times the bound in either form.
#   [RUNS=N] [PEER=report_pugixml] bench/floor.sh BUILD_DIR [WORK_DIR]
# Generated files go to WORK_DIR, or to a folder of their own that goes at
# the end.
set -euo pipefail

build="${1:?usage: bench/floor.sh BUILD_DIR [WORK_DIR]}"
work="${2:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
runs="${RUNS:-7}"
here="$(cd "$(dirname "$0")" && pwd)"
limit="$here/../../shared/limit"
[[ -x "$limit/build.sh" ]] || { echo "the bound is not at $limit" >&2; exit 2; }
cmake --build "$build" --target varnolt-analyzer xml_bench >/dev/null
program="$build/varnolt-analyzer"
generator="$build/xml_bench"
peer="${PEER:-$("$here/build_peer.sh" "$build")}"
"$limit/build.sh" "$build/limit" >/dev/null
bound="$build/limit/bound"
# The peer compares dates without a time zone; so does the program in UTC.
export TZ=UTC LANG=C LC_ALL=C

file="$work/outline-1000000.xml"
[[ -s $file ]] || "$generator" outline "$file" 1000000
report="$work/report.out"

median() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m }'; }
seconds() { "$generator" run --to "$report" "$@" | cut -d' ' -f1; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

missed=0
verdicts=()
echo "Whole runs beside the bound, $(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.0f", b / 1e6 }') MB outline of 1,000,000 tasks, report to a file; median of $runs interleaved runs, seconds. TZ=UTC."
printf '%-9s %9s | %7s %7s %7s | %10s %10s %10s\n' form "report MB" ours peer bound ours/bound peer/bound ours/peer
for form in indented flat; do
  arguments=()
  [[ $form == flat ]] && arguments=(-s 03/01/2026 -e 07/01/2026)
  # One run first, which also brings the file into the page cache.
  "$program" -f "$file" "${arguments[@]}" >"$report" 2>/dev/null
  bytes=$(stat -c %s "$report")
  ours=() theirs=() floor=() oursRatio=() peerRatio=() pairRatio=()
  for _ in $(seq "$runs"); do
    a=$(seconds "$program" -f "$file" "${arguments[@]}")
    b=$(seconds "$peer" -f "$file" "${arguments[@]}")
    c=$(seconds "$bound" "$file" "$bytes")
    ours+=("$a") theirs+=("$b") floor+=("$c")
    oursRatio+=("$(awk -v a="$a" -v c="$c" 'BEGIN { print a / c }')")
    peerRatio+=("$(awk -v b="$b" -v c="$c" 'BEGIN { print b / c }')")
    pairRatio+=("$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')")
  done
  ratio=$(printf '%s\n' "${oursRatio[@]}" | median)
  printf '%-9s %9.1f | %7s %7s %7s | %9.2fx %9.2fx %9.2fx\n' "$form" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
    "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${theirs[@]}" | median)" \
    "$(printf '%s\n' "${floor[@]}" | median)" "$ratio" "$(printf '%s\n' "${peerRatio[@]}" | median)" \
    "$(printf '%s\n' "${pairRatio[@]}" | median)"
  met=0
  at_most "$ratio" 2.0 || met=1
  verdicts+=("$form report: whole run at most 2 times the bound (aim 1.5: $(printf "%.2f" "$ratio")x)|$met")
done
rm -f "$report"

echo "Targets:"
for entry in "${verdicts[@]}"; do
  if [[ ${entry##*|} -eq 0 ]]; then echo "  met     ${entry%|*}"; else echo "  MISSED  ${entry%|*}"; missed=1; fi
done
exit $missed
