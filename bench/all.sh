#!/usr/bin/env bash
# Every part of the benchmark in turn, on outlines generated once into a
# folder of their own that goes at the end, so that no run leaves hundreds
# of megabytes behind. Every part runs; the exit status is non-zero when one
# of them missed a target.
#   bench/all.sh BUILD_DIR
set -uo pipefail

build="${1:?usage: bench/all.sh BUILD_DIR}"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

missed=0
for part in run.sh whole_run.sh report_stage.sh formats.sh floor.sh; do
  "$here/$part" "$build" "$work" || missed=1
  echo
done
exit $missed
