#!/usr/bin/env bash
# Builds the Debian package, checks what it declares and holds, and runs
# the program it carries.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
package=$(ls "$work"/varnolt-analyzer_*.deb)

depends=$(dpkg-deb -f "$package" Depends)
grep -q 'libwxbase3.2-1' <<<"$depends" || { echo "Depends: $depends"; exit 1; }
contents=$(dpkg-deb -c "$package")
grep -q ' ./usr/bin/varnolt-analyzer$' <<<"$contents"
grep -q ' ./usr/share/man/man1/varnolt-analyzer.1.gz$' <<<"$contents"

dpkg-deb -x "$package" "$work/root"
"$work/root/usr/bin/varnolt-analyzer" -f "$source/examples/outline.xml" >/dev/null 2>&1
