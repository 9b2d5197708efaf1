#!/usr/bin/env bash
# Writes src/Vextrel/start-order.txt: the link names of every function a run
# of the tool executes (its start, the conversion of each entity fixture both
# ways, a bare run, its end), those that more runs execute first, then those
# of the data, read-only data and zero-filled data a run reads or writes. The
# Release tool's link places them together in that order
# (src/Vextrel/CMakeLists.txt), so a run maps a few pages of code instead of
# one page-cache window of 64 KB for each start-up function spread over the
# binary, and the small objects its start writes or reads (guard variables,
# statics of the C library, counters) share a few pages instead of one each:
# every such page is a fault of its own. The linker moves an object file's
# data section as a whole, so a large one stays where it is. A name the code
# no longer has is skipped by the link; a function the list lacks stays
# where it is and costs its window again: run this after larger changes to
# what the tool's globals construct, and compare bench/entity-conversion.sh's
# peak and fault count before and after.
#
#   scripts/tool-start-order.sh path/to/release/vextrel
#
# Needs valgrind (callgrind names every function it enters; lackey gives
# every address a run reads or writes) and binutils (nm, readelf).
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

# The data a run touches: a bare run and each fixture's conversion to binary
# (the way back touches the same records).
data_run=0
trace_data() {
  data_run=$((data_run + 1))
  valgrind --tool=lackey --trace-mem=yes --log-file="$work/data$data_run.trace" "$tool" "$@" >/dev/null 2>&1 || true
}
trace_data
for fixture in tests/Game/Entity/Types/Fixtures/*.entity; do
  [[ $fixture == *.defaults.entity ]] && continue
  trace_data entity "$fixture" "$work/data.bin" bin
done
readelf -hSW "$tool" >"$work/sections.txt"
nm -S "$tool" >"$work/symbols.txt"

python3 - "$work" >src/Vextrel/start-order.txt <<'EOF'
import bisect, collections, glob, re, sys
work = sys.argv[1]
runs = collections.Counter()
for path in glob.glob(work + "/run*.out"):
    names = set()
    with open(path, errors="replace") as profile:
        for line in profile:
            found = re.match(r"c?fn=\(\d+\) (\S+)$", line)
            if found and not found.group(1).startswith("0x"):
                names.add(found.group(1))
    runs.update(names)
for name, _ in sorted(runs.items(), key=lambda item: (-item[1], item[0])):
    print(name)

# valgrind loads the program at its own base: the first instruction traced
# is the entry point.
entry = None
ranges = []
for line in open(work + "/sections.txt"):
    found = re.search(r"Entry point address:\s+0x([0-9a-f]+)", line)
    if found:
        entry = int(found.group(1), 16)
    found = re.match(r"\s*\[\s*\d+\]\s+(\.data|\.bss|\.rodata)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", line)
    if found:
        start = int(found.group(2), 16)
        ranges.append((start, start + int(found.group(3), 16)))
objects = []
for line in open(work + "/symbols.txt"):
    fields = line.split()
    if len(fields) == 4 and fields[2] in "bBdDrR" and int(fields[1], 16) > 0:
        objects.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
objects.sort()
starts = [start for start, _, _ in objects]
touched = collections.Counter()
for path in glob.glob(work + "/data*.trace"):
    base = None
    names = set()
    with open(path, errors="replace") as trace:
        for line in trace:
            fields = line.split()
            if len(fields) != 2 or fields[0] not in ("I", "L", "S", "M"):
                continue
            address = int(fields[1].split(",")[0], 16)
            if base is None:
                if fields[0] == "I":
                    base = address - entry
                continue
            if fields[0] == "I":
                continue
            address -= base
            if not any(start <= address < end for start, end in ranges):
                continue
            i = bisect.bisect_right(starts, address) - 1
            if i >= 0 and address < objects[i][0] + objects[i][1]:
                names.add(objects[i][2])
    touched.update(names)
for name, _ in sorted(touched.items(), key=lambda item: (-item[1], item[0])):
    if name not in runs:
        print(name)
EOF
echo "$(wc -l <src/Vextrel/start-order.txt) names in src/Vextrel/start-order.txt"
