#!/usr/bin/env bash
# Runs two builds of the program on the same inputs under the same options
# and says where their outputs differ: standard output, the log (its clock
# times taken out) and the exit status, byte for byte. Not a timed test: a
# check to run by hand before and after a change that must not change
# what the program prints.
#   bench/compare_outputs.sh BEFORE_PROGRAM AFTER_PROGRAM GENERATOR [WORK_DIR]
# GENERATOR is a build's xml_bench; the generated outlines (200,000 and
# 1,000,000 tasks under one top, and 200,000 tasks in many small top tasks)
# go to WORK_DIR, or to a folder of their own that goes at the end. The
# small files run PARALLEL (default 12) comparisons at once: a run that
# fails waits some seconds before it ends.
set -uo pipefail

usage="usage: bench/compare_outputs.sh BEFORE AFTER GENERATOR [WORK_DIR]"
before="${1:?$usage}"
after="${2:?$usage}"
generator="${3:?$usage}"
work="${4:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=Europe/Berlin
export before after work

small_options=(
  "" "--all" "--depth=0" "--depth=1" "--depth=2" "-c 40"
  "-s 03/01/2026" "-e 07/01/2026" "-s 03/01/2026 -e 07/01/2026" "--period=2026" "--period=2026-03"
  "--period=2026-W10" "--period=2026-02-01..2026-06-30"
  "--history=week" "--history=month" "--all --history=week" "--all --history=month"
  "--all --depth=1" "--all -s 03/01/2026 -e 07/01/2026" "--all --period=2026 --history=week"
  "--depth=1 --history=month" "--period=2026-03 --history=week" "--all --depth=2 --period=2026-02-01..2026-06-30"
)
large_options=(
  "" "--all" "--depth=2" "-s 03/01/2026 -e 07/01/2026" "--period=2026-03"
  "--history=week" "--history=month" "--all --history=month" "--depth=1 --history=week"
  "--all --period=2026 --history=week"
)
many_tops_options=("" "--all" "--all --history=week" "--all --period=2026-03" "--all --depth=1")

# Runs both programs on one file with one option set in one format on the
# CPUs given, and prints "same" or what differs.
compare_one() {  # cpus, file, format, options
  local cpus=$1 file=$2 format=$3 options=$4 program side
  local place
  place=$(mktemp -d "$work/run.XXXXXX")
  for side in before after; do
    program=${!side}
    # shellcheck disable=SC2086
    taskset -c "$cpus" "$program" -f "$file" -o "$format" $options >"$place/$side.out" 2>"$place/$side.err"
    echo "exit $?" >>"$place/$side.err"
    sed -i -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2}: //' "$place/$side.err"
  done
  if cmp -s "$place/before.out" "$place/after.out" && cmp -s "$place/before.err" "$place/after.err"; then
    echo same
  else
    echo "DIFFERS: cpus $cpus, $format, '$options' on $file"
  fi
  rm -rf "$place"
}
export -f compare_one

# One line a comparison: cpus, file, format and options, tab-separated.
jobs_of() {  # file, option sets...
  local file=$1 options format cpus
  shift
  for options in "$@"; do
    for format in text csv json html; do
      for cpus in 0 0-7; do printf '%s\t%s\t%s\t%s\n' "$cpus" "$file" "$format" "$options"; done
    done
  done
}

run_jobs() {  # at once
  tr '\n' '\0' | xargs -0 -P "$1" -I{} bash -c 'IFS=$'"'"'\t'"'"' read -r c f o p <<<"$1"; compare_one "$c" "$f" "$o" "$p"' _ {}
}

results="$work/results"
: >"$results"
for file in "$here"/examples/*.xml "$here"/tests/*/fixtures/*.xml "$here"/fuzz/corpus/*; do
  jobs_of "$file" "${small_options[@]}"
done | run_jobs "${PARALLEL:-12}" >>"$results"
echo "small files: $(grep -c '^same$' "$results") same, $(grep -c '^DIFFERS' "$results") differing"

for tasks in 200000 1000000; do
  file="$work/outline-$tasks.xml"
  [[ -s $file ]] || "$generator" outline "$file" "$tasks" >/dev/null
  jobs_of "$file" "${large_options[@]}" | run_jobs 1 >>"$results"
  rm -f "$file"
done
# Many small top tasks.
file="$work/many-tops.xml"
[[ -s $file ]] || "$generator" tops "$file" 200000 >/dev/null
jobs_of "$file" "${many_tops_options[@]}" | run_jobs 1 >>"$results"
rm -f "$file"
grep '^DIFFERS' "$results"
echo "all: $(grep -c '^same$' "$results") same, $(grep -c '^DIFFERS' "$results") differing"
! grep -q '^DIFFERS' "$results"
