#!/bin/bash
# Writes the content set samples/Game afresh: make.py writes every file, then
# the tool converts each entity and mesh file onto itself in text form, which
# fills in the keys make.py leaves at their defaults and gives the meshes
# their cached direction lists, so every file comes back from the tool byte
# for byte. The reports of those first conversions (missing keys) are
# expected; any other report or a failed conversion is printed.
#
#     scripts/sample-game/make.sh [TOOL]     (TOOL: build/release/src/Vextrel/vextrel)
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=${1:-build/release/src/Vextrel/vextrel}
[ -x "$tool" ] || { echo "make.sh: no tool at $tool (scripts/run-samples.sh builds it)" >&2; exit 1; }
rm -rf samples/Game
python3 scripts/sample-game/make.py
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export tool logs
convert() {
    kind=entity
    case $1 in *.mesh) kind=mesh ;; esac
    log="$logs/$(basename "$1").log"
    "$tool" $kind "$1" "$1" txt > "$log" 2>&1 || echo "FAILED $1" >> "$log"
}
export -f convert
ls samples/Game/GameInfo/*.entity samples/Game/Mesh/*.mesh | xargs -P "${KVAR_JOBS:-3}" -I{} bash -c 'convert {}'
python3 - "$logs" <<'PY'
import glob, sys
bad = 0
for log in sorted(glob.glob(sys.argv[1] + '/*.log')):
    previous = ''
    for part in [p for p in open(log).read().split('\n\n') if p.strip()]:
        missing = 'missing Label' in part or ('missing Label' in previous and part.startswith('File:'))
        previous = part
        if not missing:
            bad += 1
            print(log.split('/')[-1][:-4], '::', part.replace('\n', ' | ')[:300])
sys.exit(1 if bad else 0)
PY
