#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, and with
# "bench" those of the benchmarks too. Quiet and quick when everything is
# already there.
#   scripts/install-deps.sh [bench]
set -euo pipefail

packages=(
  build-essential cmake dpkg-dev  # the build; dpkg-shlibdeps for the package
  libwxgtk3.2-dev                 # the wxWidgets base library and wx-config
  libxlsxwriter-dev               # the library that writes the workbook
  libgtest-dev                    # the unit and end-to-end tests
  clang                           # the fuzz targets
  mandoc groff-base               # the manual page's checks
  file lintian                    # the package's dependencies and its check
  faketime tzdata python3 jq      # runs on a faked day; zones read by the program and by zoneinfo; clients of CSV and JSON
  chromium                        # the browser that loads the HTML page in its test
  python3-pandas                  # the CSV's tables read with their columns' types
  python3-openpyxl                # reads the workbook back in its test
)
bench_packages=(
  libxml2-utils libpugixml-dev  # the yardsticks
)

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi

install_missing() {
  local missing=() package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
  done
  [[ ${#missing[@]} -eq 0 ]] && return
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

[[ ${1:-} == bench ]] && packages+=("${bench_packages[@]}")
install_missing "${packages[@]}"
# The fuzzer's and the sanitizers' runtime must be that of the clang that is
# installed, whose major version names the package.
install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
