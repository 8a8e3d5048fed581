#!/usr/bin/env bash
# Installs into a temporary prefix and runs the installed program.
set -euo pipefail
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/varnolt-analyzer"
gzip -t "$prefix/share/man/man1/varnolt-analyzer.1.gz"
cmp "$source/packaging/completion/varnolt-analyzer" "$prefix/share/bash-completion/completions/varnolt-analyzer"

report=$("$prefix/bin/varnolt-analyzer" -f "$source/examples/outline.xml" 2>/dev/null)
grep -q '^|Move the workshop to the new building$' <<<"$report"
