#!/usr/bin/env bash
# The text report of the 1,000,000-task outline with a forecast beside the
# same report without one: whole runs to /dev/null in RUNS rounds (9 unless
# set) of bench/rounds.sh, median seconds and the median of the rounds'
# ratios (least-most). The as-of day puts the generated outline's
# completions in the pace weeks, so that its runs draw real weeks. Exits
# non-zero when the forecast costs more than 5 % of the run.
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

source "$(dirname "$0")/rounds.sh"
rounds_use "$generator"
timed plain "$program" -f "$large"
timed forecast "$program" -f "$large" "${forecast[@]}"
run_rounds "$runs"
cost=$(per_round '$1 / $2' forecast plain | spread)
echo "$runs rounds of whole runs to /dev/null taking turns, on CPUs $(rounds_cpus): median seconds. TZ=UTC."
echo "text report             $(median_seconds plain)"
echo "with ${forecast[*]}  $(median_seconds forecast), $cost times the report (median of the rounds' ratios, least-most)"
"$program" -f "$large" "${forecast[@]}" 2>/dev/null | tail -n 1
met=0
at_most "$(median_of_spread "$cost")" 1.05 || met=1
verdict "the forecast costs no more than 5 % of the report's whole run" $met
exit $missed
