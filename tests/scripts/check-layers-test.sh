#!/usr/bin/env bash
# The layer check passes on the checkout and fails, naming the file, once an
# upward include or an upward build arrow is planted in a copy of it.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    (cd "$src" && tar cf - --exclude='./build*' --exclude=./.git docs CMakeLists.txt platform base model ui entry host \
        siblings tools 2>/dev/null) | (cd "$work/tree" && tar xf -)
}
check() { bash "$src/scripts/check-layers.sh" "$work/tree" >"$work/out" 2>&1; }

copy
check || { cat "$work/out"; echo "FAIL: the checkout itself breaks the table"; exit 1; }

# An upward include: text may not use the project.
sed -i '1a #include "model/project/CProjekt.h"' "$work/tree/base/text/CDorSubStr.cpp"
if check; then echo "FAIL: an upward include passed"; exit 1; fi
grep -q 'base/text/CDorSubStr.cpp:2: base/text may not include model/project/CProjekt.h' "$work/out" \
    || { cat "$work/out"; echo "FAIL: the planted include is not named"; exit 1; }

# Two folders of one rank do not use each other.
copy
sed -i '1a #include "platform/module/ModuleTable.h"' "$work/tree/platform/registry/Registry.cpp"
if check; then echo "FAIL: an include between folders of one rank passed"; exit 1; fi

# A folder without a row.
copy
mkdir -p "$work/tree/model/unknown" && echo 'int x;' >"$work/tree/model/unknown/X.cpp"
if check; then echo "FAIL: a folder without a row passed"; exit 1; fi

# An upward build arrow.
copy
sed -i 's|dzt_layer(dzt_base_text base/text |dzt_layer(dzt_base_text base/text dzt_model_project |' "$work/tree/CMakeLists.txt"
if check; then echo "FAIL: an upward dzt_layer use passed"; exit 1; fi
grep -q 'dzt_base_text (base/text) may not use dzt_model_project' "$work/out" \
    || { cat "$work/out"; echo "FAIL: the planted build arrow is not named"; exit 1; }
echo "check-layers: planted arrows fail"
