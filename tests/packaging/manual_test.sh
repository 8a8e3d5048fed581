#!/usr/bin/env bash
# The manual page renders without a single warning from either formatter.
set -euo pipefail
page=$1
lint=$(mandoc -T lint -W warning "$page" 2>&1) || { echo "$lint"; exit 1; }
[[ -z "$lint" ]] || { echo "$lint"; exit 1; }
warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
[[ -z "$warnings" ]] || { echo "$warnings"; exit 1; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "INPUT FORMAT" OUTPUT "EXIT STATUS" EXAMPLES NOTES; do
  grep -q "^\.SH \"\?$section\"\?\$" "$page" || { echo "no section $section"; exit 1; }
done
