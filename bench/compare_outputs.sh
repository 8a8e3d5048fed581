#!/usr/bin/env bash
# Runs two builds of the program on the same inputs under the same options
# and says where their outputs differ: standard output, the log (its clock
# times taken out) and the exit status, byte for byte. Not a timed test: a
# check to run by hand before and after a change that must not change
# what the program prints.
#   bench/compare_outputs.sh BEFORE_PROGRAM AFTER_PROGRAM GENERATOR [WORK_DIR]
# GENERATOR is a build's xml_bench; the generated outlines (200,000 and
# 1,000,000 tasks under one top, and one of many small top tasks) go to
# WORK_DIR, or to a folder of their own that goes at the end.
set -uo pipefail

before="${1:?usage: bench/compare_outputs.sh BEFORE AFTER GENERATOR [WORK_DIR]}"
after="${2:?usage: bench/compare_outputs.sh BEFORE AFTER GENERATOR [WORK_DIR]}"
generator="${3:?usage: bench/compare_outputs.sh BEFORE AFTER GENERATOR [WORK_DIR]}"
work="${4:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=Europe/Berlin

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

compared=0
differing=0
# Runs both programs on one file with one option set in one format on the
# CPUs given, and compares.
compare() {  # cpus, file, format, options...
  local cpus=$1 file=$2 format=$3
  shift 3
  local program side
  for side in before after; do
    program=$before
    [[ $side == after ]] && program=$after
    taskset -c "$cpus" "$program" -f "$file" -o "$format" "$@" >"$work/$side.out" 2>"$work/$side.err"
    echo "exit $?" >>"$work/$side.err"
    sed -i -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2}: //' "$work/$side.err"
  done
  compared=$((compared + 1))
  if ! cmp -s "$work/before.out" "$work/after.out" || ! cmp -s "$work/before.err" "$work/after.err"; then
    differing=$((differing + 1))
    echo "DIFFERS: cpus $cpus, $format, $* on $file"
  fi
}

compare_all() {  # file, option sets...
  local file=$1 options format cpus
  shift
  for options in "$@"; do
    for format in text csv json html; do
      for cpus in 0 0-7; do
        # shellcheck disable=SC2086
        compare "$cpus" "$file" "$format" $options
      done
    done
  done
}

small_files=("$here"/examples/*.xml "$here"/tests/*/fixtures/*.xml "$here"/fuzz/corpus/*)
for file in "${small_files[@]}"; do compare_all "$file" "${small_options[@]}"; done
echo "small files: $compared runs compared, $differing differing"

for tasks in 200000 1000000; do
  file="$work/outline-$tasks.xml"
  [[ -s $file ]] || "$generator" outline "$file" "$tasks" >/dev/null
  compare_all "$file" "${large_options[@]}"
  rm -f "$file"
done
# Many small top tasks, most of them a few tasks deep.
file="$work/many-tops.xml"
[[ -s $file ]] || "$generator" tops "$file" 200000 >/dev/null
compare_all "$file" "${many_tops_options[@]}"
rm -f "$file"
echo "all: $compared runs compared, $differing differing"
[[ $differing -eq 0 ]]
