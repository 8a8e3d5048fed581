#!/usr/bin/env bash
# Parse throughput of the XML reader beside xmllint --noout on the same
# generated outline of about 50 MB: the best of a few runs of each, every run
# a process of its own.
#   bench/run.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: bench/run.sh BUILD_DIR}"
runs=5
cmake --build "$build" --target xml_bench >/dev/null
bench="$build/xml_bench"
file="$build/bench/outline.xml"
mkdir -p "$build/bench"
"$bench" generate "$file" 50
bytes=$(stat -c %s "$file")

# The smaller of two numbers of seconds; the first when the best is still empty.
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
rate() { awk -v bytes="$bytes" -v seconds="$1" 'BEGIN { printf "%.1f", bytes / 1e6 / seconds }'; }

ours=""
for _ in $(seq "$runs"); do ours=$(smaller "$("$bench" parse "$file")" "$ours"); done
printf 'file:           %s (%.1f MB)\n' "$file" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')"
printf 'varnolt reader: %8s MB/s\n' "$(rate "$ours")"

if ! command -v xmllint >/dev/null; then
  echo "xmllint not found (Debian package libxml2-utils): no comparison" >&2
  exit 0
fi
theirs=""
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  xmllint --noout "$file"
  theirs=$(smaller "$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.6f", ns / 1e9 }')" "$theirs")
done
printf 'xmllint:        %8s MB/s\n' "$(rate "$theirs")"
printf 'ratio:          %8s x xmllint\n' "$(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')"
