#!/usr/bin/env bash
# Sets the machine up, builds, and runs the stand-in host on the sample project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build
build/bin/dzthost --version
# Open the sample project as a host does and list its element tree.
build/bin/dzthost open samples/sample.pro --tree
build/bin/dzthost --lang en translate "Allgemein" "@Button@Abbrechen"
