#!/usr/bin/env bash
# The whole run beside the floor of its job and beside the pugixml peer, on
# the outline of 1,000,000 tasks, in both report forms, the report written
# to a file. The floor is ../shared/limit's bound, which reads the file into
# fresh memory, looks at every byte once and writes as many bytes as the
# program's report has: nothing that prints the report can take less. The
# three run in rounds of bench/rounds.sh, RUNS (7) of them; each ratio is
# the median of the rounds' ratios, with their range. Exits non-zero when a
# whole run takes more than 2 times the bound in either form.
#   [RUNS=N] [PEER=report_pugixml] [SHARED=DIR] bench/floor.sh BUILD_DIR [WORK_DIR]
# SHARED names the folder of the bound and the peer (../shared beside the
# checkout unless set).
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
limit="${SHARED:-$here/../../shared}/limit"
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

source "$here/rounds.sh"
rounds_use "$generator"

verdicts=()
echo "Whole runs beside the bound, $(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.0f", b / 1e6 }') MB outline of 1,000,000 tasks, report to a file; $runs rounds of whole runs taking turns."
echo "Seconds: medians; ratios: median of the rounds' ratios (least-most). TZ=UTC, on CPUs $(rounds_cpus)."
printf '%-9s %9s | %7s %7s %7s | %-18s %-18s %-18s\n' form "report MB" ours peer bound ours/bound peer/bound ours/peer
for form in indented flat; do
  arguments=()
  [[ $form == flat ]] && arguments=(-s 03/01/2026 -e 07/01/2026)
  "$program" -f "$file" "${arguments[@]}" >"$report" 2>/dev/null
  bytes=$(stat -c %s "$report")
  new_rounds
  timed "ours,$form" --to "$report" "$program" -f "$file" "${arguments[@]}"
  timed "peer,$form" --to "$report" "$peer" -f "$file" "${arguments[@]}"
  timed "bound,$form" --to "$report" "$bound" "$file" "$bytes"
  run_rounds "$runs"
  ratio=$(per_round '$1 / $3' "ours,$form" "peer,$form" "bound,$form" | spread)
  printf '%-9s %9.1f | %7s %7s %7s | %-18s %-18s %-18s\n' "$form" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
    "$(median_seconds "ours,$form")" "$(median_seconds "peer,$form")" "$(median_seconds "bound,$form")" "$ratio" \
    "$(per_round '$1 / $2' "peer,$form" "bound,$form" | spread)" \
    "$(per_round '$1 / $2' "ours,$form" "peer,$form" | spread)"
  met=0
  at_most "$(median_of_spread "$ratio")" 2.0 || met=1
  verdicts+=("$form report: whole run at most 2 times the bound (aim 1.5: $(median_of_spread "$ratio")x)|$met")
done
rm -f "$report"

echo "Targets:"
for entry in "${verdicts[@]}"; do verdict "${entry%|*}" "${entry##*|}"; done
exit $missed
