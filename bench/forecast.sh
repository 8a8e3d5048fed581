#!/usr/bin/env bash
# The text report of the 1,000,000-task outline with a forecast beside the
# same report without one: whole runs, interleaved, output to /dev/null,
# median of RUNS runs (9 unless set). The as-of day puts the generated
# outline's completions in the pace weeks, so that its runs draw real
# weeks. Exits non-zero when the forecast costs more than 5 % of the run.
#   [RUNS=N] bench/forecast.sh BUILD_DIR [WORK_DIR]
# Generated files go to WORK_DIR, or to a folder of their own that goes at
# the end.
set -euo pipefail

build="${1:?usage: bench/forecast.sh BUILD_DIR [WORK_DIR]}"
work="${2:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
runs="${RUNS:-9}"
program="$build/varnolt-analyzer"
generator="$build/xml_bench"
cmake --build "$build" --target varnolt-analyzer xml_bench >/dev/null
export TZ=UTC LANG=C LC_ALL=C

large="$work/outline-1000000.xml"
[[ -s $large ]] || "$generator" outline "$large" 1000000
forecast=(--forecast --as-of=10/01/2026)

declare -A samples
sample() {  # key, command...
  local key=$1 start
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>"$work/stderr.out" || { echo "failed: $* ($(tail -n 1 "$work/stderr.out"))" >&2; exit 2; }
  samples[$key]+="$(( $(date +%s%N) - start )) "
}
median() {  # key: seconds
  tr ' ' '\n' <<< "${samples[$1]}" | grep . | sort -n |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m / 1e9 }'
}

for _ in $(seq "$runs"); do
  sample plain "$program" -f "$large"
  sample forecast "$program" -f "$large" "${forecast[@]}"
done
plain=$(median plain)
with=$(median forecast)
echo "Median of $runs interleaved whole runs to /dev/null, seconds. TZ=UTC."
echo "text report             $plain"
echo "with ${forecast[*]}  $with"
"$program" -f "$large" "${forecast[@]}" 2>/dev/null | tail -n 1
if awk -v a="$with" -v b="$plain" 'BEGIN { exit !(a <= 1.05 * b) }'; then
  echo "  met     the forecast costs no more than 5 % of the report's whole run"
else
  echo "  MISSED  the forecast costs no more than 5 % of the report's whole run"
  exit 1
fi
