#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev          # Unicode normalisation and case mapping
  libpugixml-dev      # XML comparison in the ProNode benchmark
  libcairo2-dev       # drawing surfaces, blits and PNG output (platform/gdi)
  libpango1.0-dev     # text layout and font lookup (platform/gdi)
  libgdk-pixbuf-2.0-dev  # image files: BMP, PNG, JPEG, GIF, ICO (platform/gdi)
  fonts-dejavu-core   # the fonts the face-name table maps to
  locales-all         # tests that run under a decimal-comma locale
  python3             # the layer check (scripts/check-layers.sh)
  clang libclang-rt-14-dev   # fuzz targets (optional, not used by CI)
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
