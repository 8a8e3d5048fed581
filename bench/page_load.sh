#!/usr/bin/env bash
# How long Debian's chromium, headless, takes to load and draw the HTML page
# of a generated outline of TASKS tasks (100,000 unless set): the median of
# RUNS runs (5 unless set) of a screenshot of the page, less the median for
# an empty page, which is the browser's own start and end. Prints the
# page's size and both medians.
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

# Milliseconds from the browser's start to the end of its screenshot.
load_ms() {
  local start profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  start=$(date +%s%N)
  chromium --headless --disable-gpu --disable-background-networking --disable-component-update --disable-sync \
    --no-first-run --hide-scrollbars "${sandbox[@]}" --user-data-dir="$profile" --window-size=1000,800 \
    --screenshot="$profile/shot.png" "file://$1" >/dev/null 2>&1
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  rm -rf "$profile"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

page_runs=() empty_runs=()
for (( run = 0; run < runs; ++run )); do
  empty_runs+=("$(load_ms "$work/empty.html")")
  page_runs+=("$(load_ms "$work/page.html")")
done
page=$(printf '%s\n' "${page_runs[@]}" | median)
empty=$(printf '%s\n' "${empty_runs[@]}" | median)
printf 'page of %d tasks: %d bytes\n' "$tasks" "$(stat -c %s "$work/page.html")"
printf 'load and draw: %d ms (whole browser run %d ms, empty page %d ms)\n' "$(( page - empty ))" "$page" "$empty"
