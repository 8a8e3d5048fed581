#!/usr/bin/env bash
# How long Debian's chromium, headless, takes to load and draw the HTML page
# of a generated outline of TASKS tasks (100,000 unless set): a screenshot
# of the page beside one of an empty page, which is the browser's own start
# and end, in RUNS rounds (5 unless set) of bench/rounds.sh. Prints the
# page's size, both medians, the median of the rounds' differences and of
# their ratios (least-most).
#   [RUNS=N] [TASKS=N] bench/page_load.sh BUILD_DIR [WORK_DIR]
# Generated files go to WORK_DIR, or to a folder of their own that goes at
# the end.
set -euo pipefail

build="${1:?usage: bench/page_load.sh BUILD_DIR [WORK_DIR]}"
work="${2:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
runs="${RUNS:-5}"
tasks="${TASKS:-100000}"
program="$build/varnolt-analyzer"
generator="$build/xml_bench"
cmake --build "$build" --target varnolt-analyzer xml_bench >/dev/null
command -v chromium >/dev/null || { echo "chromium not found (scripts/install-deps.sh installs it)" >&2; exit 2; }
export TZ=UTC LANG=C LC_ALL=C

mkdir -p "$work"
[[ -f $work/outline-$tasks.xml ]] || "$generator" outline "$work/outline-$tasks.xml" "$tasks"
"$program" -f "$work/outline-$tasks.xml" -o html >"$work/page.html" 2>/dev/null
printf '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>empty</title></head><body></body></html>\n' \
  >"$work/empty.html"

sandbox=()
(( EUID == 0 )) && sandbox=(--no-sandbox)

source "$(dirname "$0")/rounds.sh"
rounds_use "$generator"
# Each page has a profile of its own, which its warm-up run makes: every
# timed run then starts from the same profile.
for page in empty page; do
  mkdir -p "$work/profile-$page"
  timed "$page" chromium --headless --disable-gpu --disable-background-networking --disable-component-update \
    --disable-sync --no-first-run --hide-scrollbars "${sandbox[@]}" --user-data-dir="$work/profile-$page" \
    --window-size=1000,800 --screenshot="$work/profile-$page/shot.png" "file://$work/$page.html"
done
run_rounds "$runs"
milliseconds() { awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }'; }
printf 'page of %d tasks: %d bytes; %d rounds taking turns, on CPUs %s\n' "$tasks" "$(stat -c %s "$work/page.html")" \
  "$runs" "$(rounds_cpus)"
printf 'load and draw: %s ms, median of the rounds (least-most); whole browser run %d ms, empty page %d ms;\n' \
  "$(per_round '($1 - $2) * 1000' page empty | spread)" "$(milliseconds "$(median_seconds page)")" \
  "$(milliseconds "$(median_seconds empty)")"
printf 'page / empty: %s\n' "$(per_round '$1 / $2' page empty | spread)"
