#!/usr/bin/env bash
# Builds the Debian package, checks what it declares and holds, runs the
# program it carries and has lintian check it.
set -euo pipefail
build=$1 source=$2 fortified=${3:-ON}  # whether the build checks calls as they run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
package=$(ls "$work"/varnolt-analyzer_*.deb)

depends=$(dpkg-deb -f "$package" Depends)
for library in libwxbase3.2-1 libxlsxwriter4; do
  grep -q "$library" <<<"$depends" || { echo "Depends: $depends"; exit 1; }
done
contents=$(dpkg-deb -c "$package")
for file in usr/bin/varnolt-analyzer usr/share/man/man1/varnolt-analyzer.1.gz \
    usr/share/bash-completion/completions/varnolt-analyzer \
    usr/share/doc/varnolt-analyzer/copyright usr/share/doc/varnolt-analyzer/changelog.gz; do
  grep -q " ./$file\$" <<<"$contents" || { echo "not in the package: $file"; exit 1; }
done

dpkg-deb -x "$package" "$work/root"
"$work/root/usr/bin/varnolt-analyzer" -f "$source/examples/outline.xml" >/dev/null 2>&1
file "$work/root/usr/bin/varnolt-analyzer" | grep -q ', stripped' || { echo "the binary is not stripped"; exit 1; }

# The project has no mail address yet, and none is made up for it: the
# maintainer field and the changelog's trailer line are the only findings
# that lintian may report above the level of information.
expected='^(E: varnolt-analyzer: malformed-contact Maintainer |W: varnolt-analyzer: syntax-error-in-debian-changelog "(badly formatted trailer line|found eof where expected more change data or trailer)")'
report=$(lintian --display-info --fail-on none --tag-display-limit 0 "$package" 2>/dev/null || true)
findings=$(grep -E '^[EW]: ' <<<"$report" || true)
unexpected=$(grep -Ev "$expected" <<<"$findings" || true)
[[ -z "$unexpected" ]] || { echo "lintian: $unexpected"; exit 1; }
# The binary carries the distribution's hardening: lintian misses none of
# its flags, not even at the level of information, and the binary shows
# each: position-independent, relocations read-only and bound at start-up,
# the stack guard, and calls checked as they run (but in the sanitizers'
# build, which checks them its own way).
hardening=$(grep -E ': hardening-' <<<"$report" || true)
[[ -z "$hardening" ]] || { echo "lintian: $hardening"; exit 1; }
binary="$work/root/usr/bin/varnolt-analyzer"
readelf -h "$binary" | grep -q 'Type: *DYN' || { echo "not position-independent"; exit 1; }
readelf -l "$binary" | grep -q 'GNU_RELRO' || { echo "no read-only relocations"; exit 1; }
readelf -d "$binary" | grep -Eq 'BIND_NOW|Flags:.* NOW' || { echo "not bound at start-up"; exit 1; }
symbols=$(readelf --dyn-syms -W "$binary")
grep -q '__stack_chk_fail' <<<"$symbols" || { echo "no stack guard"; exit 1; }
if [[ $fortified == ON ]]; then
  grep -E ' __[a-z_]+_chk' <<<"$symbols" | grep -vq '__stack_chk_fail' || { echo "no checked calls"; exit 1; }
fi
