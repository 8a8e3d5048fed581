#!/usr/bin/env bash
# Builds the pugixml peer of the report, the yardstick of the benchmarks,
# into BUILD_DIR/peer and prints the path of its binary.
#   [SHARED=DIR] bench/build_peer.sh BUILD_DIR
# SHARED names the folder that holds the peer's sources (../shared beside
# the checkout unless set).
set -euo pipefail
build="${1:?usage: bench/build_peer.sh BUILD_DIR}"
peer="${SHARED:-$(cd "$(dirname "$0")/.." && pwd)/../shared}/peer"
[[ -x "$peer/build.sh" ]] || { echo "the peer is not at $peer" >&2; exit 2; }
"$peer/build.sh" "$build/peer" >/dev/null
echo "$build/peer/report_pugixml"
