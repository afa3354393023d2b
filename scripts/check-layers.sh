#!/usr/bin/env bash
# Holds the source folders to the layer table in docs/architecture.md: no
# `#include "..."` and no dzt_layer() use in a CMakeLists.txt may reach a folder
# the table does not allow, and every source folder must have its row.
# Usage: scripts/check-layers.sh [ROOT]   (default: the checkout this script is in)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
table = {}   # folder -> (rank, rule)
in_table = False
with open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8") as doc:
    for line in doc:
        if line.startswith("## "):
            in_table = line.strip() == "## Layers"
            continue
        m = re.match(r"\|\s*(\d+)\s*\|\s*`([^`]+)`\s*\|\s*([^|]*)\|", line) if in_table else None
        if m:
            rule = [r.strip(" `") for r in m.group(3).split(",") if r.strip(" `")]
            table[m.group(2).rstrip("/")] = (int(m.group(1)), rule)
if not table:
    sys.exit("check-layers: no layer table found under '## Layers' in docs/architecture.md")

def folder_of(path):
    """The longest table folder that holds the path, or None."""
    parts = path.split("/")
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in table:
            return candidate
    return None

def allowed(src, dst):
    if src == dst:
        return True
    rank, rule = table[src]
    if rule == ["lower"]:
        return table[dst][0] < rank
    return any(dst == r or dst.startswith(r.rstrip("*").rstrip("/") + "/") for r in rule)

errors = []
tops = {f.split("/")[0] for f in table}
sources = []
for top in sorted(tops):
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                sources.append(os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/"))

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
for path in sources:
    src = folder_of(os.path.dirname(path))
    if src is None:
        errors.append(f"{path}: folder {os.path.dirname(path)} has no row in the layer table")
        continue
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = include.match(line)
            if not m:
                continue
            target = m.group(1)
            dst = folder_of(os.path.dirname(target))
            if dst is None:
                if "/" in target and target.split("/")[0] in tops | {"tests", "bench", "fuzz"}:
                    errors.append(f"{path}:{number}: includes {target}, which no layer holds")
                continue
            if not allowed(src, dst):
                errors.append(f"{path}:{number}: {src} may not include {target} ({dst})")

# The build's arrows: dzt_layer(target folder uses...) names only allowed layers.
layer_call = re.compile(r"dzt_layer\(\s*([^)\s]+)\s+([^)\s]+)((?:\s+[^)\s]+)*)\s*\)", re.S)
targets, uses = {}, []
for dirpath, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
    if "CMakeLists.txt" in files:
        cm = os.path.join(dirpath, "CMakeLists.txt")
        text = open(cm, encoding="utf-8").read()
        variables = dict((m.group(1), m.group(2).split())
                         for m in re.finditer(r"set\((DZT_\w+_LAYERS)\s+([^)]*)\)", text, re.S))
        for m in layer_call.finditer(text):
            def expand(words):
                out = []
                for word in words:
                    v = re.fullmatch(r"\$\{(\w+)\}", word)
                    out += expand(variables.get(v.group(1), [])) if v else [word]
                return out
            deps = expand(m.group(3).split())
            targets[m.group(1)] = m.group(2)
            uses.append((os.path.relpath(cm, root), m.group(1), m.group(2), deps))
for cm, target, folder, deps in uses:
    if folder not in table:
        errors.append(f"{cm}: {target} builds {folder}, which has no row in the layer table")
        continue
    for dep in deps:
        if dep in targets and targets[dep] in table and not allowed(folder, targets[dep]):
            errors.append(f"{cm}: {target} ({folder}) may not use {dep} ({targets[dep]})")

for e in errors:
    print(e)
if errors:
    sys.exit(f"check-layers: {len(errors)} arrow(s) against the layer table")
print(f"check-layers: {len(sources)} files in {len(table)} layers keep to the table")
PY
