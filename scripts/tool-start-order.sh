#!/usr/bin/env bash
# Writes src/Vextrel/start-order.txt: the link names of every function a run
# of the tool executes (its start, the conversion of each entity fixture both
# ways, a bare run, its end), those that more runs execute first. The Release
# tool's link places them together in that order (src/Vextrel/CMakeLists.txt),
# so a run maps a few pages of code instead of one page-cache window of
# 64 KB for each start-up function spread over the binary. A name the code
# no longer has is skipped by the link; a function the list lacks stays
# where it is and costs its window again: run this after larger changes to
# what the tool's globals construct, and compare bench/entity-conversion.sh's
# peak and fault count before and after.
#
#   scripts/tool-start-order.sh path/to/release/vextrel
#
# Needs valgrind (callgrind names every function it enters).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(realpath "${1:?usage: scripts/tool-start-order.sh path/to/vextrel}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run=0
profile() {
  run=$((run + 1))
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/run$run.out" "$tool" "$@" >/dev/null 2>&1 || true
}
profile
for fixture in tests/Game/Entity/Types/Fixtures/*.entity; do
  [[ $fixture == *.defaults.entity ]] && continue
  name=${fixture##*/}
  profile entity "$fixture" "$work/$name.bin" bin
  profile entity "$work/$name.bin" "$work/$name.txt" txt
done

python3 - "$work" >src/Vextrel/start-order.txt <<'EOF'
import collections, glob, re, sys
runs = collections.Counter()
for path in glob.glob(sys.argv[1] + "/run*.out"):
    names = set()
    with open(path, errors="replace") as profile:
        for line in profile:
            found = re.match(r"c?fn=\(\d+\) (\S+)$", line)
            if found and not found.group(1).startswith("0x"):
                names.add(found.group(1))
    runs.update(names)
for name, _ in sorted(runs.items(), key=lambda item: (-item[1], item[0])):
    print(name)
EOF
echo "$(wc -l <src/Vextrel/start-order.txt) functions in src/Vextrel/start-order.txt"
