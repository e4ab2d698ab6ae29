#!/usr/bin/env bash
# Installs the Debian packages Planwork needs, when missing:
#   tools/install-deps.sh run      what building and running the program need (make run)
#   tools/install-deps.sh package  those and what make package needs
#   tools/install-deps.sh test     all of them and what the tests, benchmarks
#                                  and fuzz targets need besides (make test, CI)
set -euo pipefail
# Building and running the program: the compiler and CMake, terminfo,
# JSON, PulseAudio's and libharu's headers (both libraries are loaded when
# first used), the report's font.
run_pkgs=(build-essential cmake pkg-config libncurses-dev nlohmann-json3-dev libpulse-dev libhpdf-dev
          fonts-dejavu-core)
# The Debian package.
package_pkgs=(dpkg-dev file)
# The tests, benchmarks and fuzz targets: GoogleTest and Google Benchmark,
# tmux and pyte for the terminal tests, clang and its run-time for libFuzzer
# (libclang-rt-dev follows the default clang's version), the readers of
# documents (poppler, qpdf, pandoc, LibreOffice).
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-dev python3 python3-pyte
           poppler-utils pandoc qpdf libreoffice-writer-nogui)
case "${1:-run}" in
  run) pkgs=("${run_pkgs[@]}") ;;
  package) pkgs=("${run_pkgs[@]}" "${package_pkgs[@]}") ;;
  test) pkgs=("${run_pkgs[@]}" "${package_pkgs[@]}" "${test_pkgs[@]}") ;;
  *) echo "usage: $0 [run|package|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
