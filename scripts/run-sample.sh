#!/usr/bin/env bash
# Sets the machine up, builds, and runs the stand-in host on the sample project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build
build/bin/dzthost --version
# Read the sample project and write its tree back as the library writes it.
build/bin/dzthost pronode samples/sample.pro --depth 0
build/bin/dzthost --lang en translate "Allgemein" "@Button@Abbrechen"
