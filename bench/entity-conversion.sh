#!/usr/bin/env bash
# Game data holds thousands of entity files and converts them one tool process
# per file, so what this measures is mostly the cost of starting and ending
# the program (every global object constructed and destroyed), plus the read
# and write of one entity file. Prints the time per file next to a cp of the
# same file into a new file, the time of a bare run of the tool (usage only)
# and the peak memory of the largest file's conversion.
#
# Floor: cp, a small static program that maps a few pages, opens two files
# and copies a few kilobytes; the tool must do the same plus its start (its
# globals constructed) and the parse. Target:
# at most 1.2 times cp and a peak under 4 MB. The peak is mostly pages of the
# binary itself: each page of code or data first touched at start maps up to
# 64 KB of the file around it, so start-up code spread over a larger binary
# costs memory even when it runs little. Minor page faults (perf stat -e
# page-faults) count that work steadily on a loaded machine, where times do
# not. The kernel maps a whole page-cache folio at a fault, and the folios'
# size comes from how the binary's file was written or read, not from the
# program: the same binary peaks at 6.8 MB as the linker wrote it, 7.5 MB
# copied with 1 MB writes and 4.8 MB copied with 4 KB writes (dd bs=4k), at
# 19 faults in the code either way. Compare two builds only as files
# written alike, and count the faults beside the peak.
# Where the peak of the largest file's run goes (Release, copied with 4 KB
# writes): the code a run executes, which the ordered link keeps in a few
# windows (src/Vextrel/CMakeLists.txt; spread over the binary it kept
# 4.4 MB of code resident, together about 1 MB; the same order gathers the
# small data objects a run touches, 0.25 MB and 10 faults less); read-only
# data about 1 MB;
# the virtual tables and the other relocated pointers, about 0.4 MB, every
# page copied at the start (the tool is position independent; its entry
# point asks for those copies in one request, not a fault each); the globals' storage
# their constructors write, about 0.25 MB (0.6 MB before the large tables of
# g_Game, the settings, the fonts, the effects and the input bindings waited
# for their first use); the player record's block, zeroed whole by its
# value-initialisation (about 0.25 MB).
# Where the faults of a run go (about 243 on average; of a frigate's 261,
# 135 are taken in the program, the others are its relocated pages made
# writable in one request and the system's own at exec): the relocated data, about 100 pages, all written
# by the relocation; the globals' storage, 53 pages (Game alone 27); the
# data the relocation writes, 14; code and read-only data, 20 windows; the
# record a conversion builds, zeroed whole (FrigateDef 22 pages, PlayerDef
# 65). A fault costs some 20 us of processor time on this virtual machine
# (a read fault mapping a window some 50 us), far more than the page's copy:
# the count, not the bytes, is what to cut. Tried and dropped: the writable
# data moved into one huge page before the relocation (faults 273 to 110,
# no faster: splitting the huge page for the relocated data's protection
# costs as much as the faults it saves, and kept whole it would leave that
# data writable and raise the peak over 4 MB).
#
#   bench/entity-conversion.sh [file count]        default 3000
#   KVAR_VEXTREL=path/to/vextrel bench/entity-conversion.sh
#
# Without KVAR_VEXTREL the release tool is built in build/release first.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-3000}
jobs=${KVAR_JOBS:-2}
tool=${KVAR_VEXTREL:-}
if [[ -z $tool ]]; then
  . scripts/lib/release-tree.sh
  KVAR_JOBS=$jobs build_release vextrel >/dev/null
  tool=$release_tool
fi
tool=$(realpath "$tool")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out" "$work/copies"

# The inputs: the hand-written file of every entity type with a record (from
# a file of "entityType" alone to a capital ship of several hundred keys),
# copied round-robin until there are count files.
fixtures=(tests/Game/Entity/Types/Fixtures/*.entity)
sources=()
for fixture in "${fixtures[@]}"; do
  [[ $fixture == *.defaults.entity ]] || sources+=("$fixture")
done
for ((i = 0; i < count; ++i)); do
  cp "${sources[i % ${#sources[@]}]}" "$(printf '%s/in/Def%05d.entity' "$work" "$i")"
done

now() { date +%s%N; }

# The conversions and a cp of each file into a new file (the limit a
# conversion is measured against), in alternating batches of 100 files so
# that both see the same load on a shared machine.
tool_ns=0
cp_ns=0
files=("$work"/in/*.entity)
for ((first = 0; first < count; first += 100)); do
  batch=("${files[@]:first:100}")
  start=$(now)
  for file in "${batch[@]}"; do
    if ! "$tool" entity "$file" "$work/out/${file##*/}" bin >/dev/null 2>"$work/stderr"; then
      echo "vextrel failed on ${file##*/}:" >&2
      cat "$work/stderr" >&2
      exit 1
    fi
  done
  middle=$(now)
  for file in "${batch[@]}"; do cp "$file" "$work/copies/${file##*/}"; done
  end=$(now)
  tool_ns=$((tool_ns + middle - start))
  cp_ns=$((cp_ns + end - middle))
done
per_file=$((tool_ns / count / 1000))
per_cp=$((cp_ns / count / 1000))

# A bare run: usage text and exit, no file touched.
bare_runs=$((count / 10 > 0 ? count / 10 : 1))
start=$(now)
for ((i = 0; i < bare_runs; ++i)); do "$tool" >/dev/null || true; done
end=$(now)
per_bare=$(((end - start) / bare_runs / 1000))

# Every binary file must convert back to the very text it came from.
for ((i = 0; i < ${#sources[@]} && i < count; ++i)); do
  file=$(printf 'Def%05d.entity' "$i")
  "$tool" entity "$work/out/$file" "$work/back.entity" txt >/dev/null
  cmp -s "$work/in/$file" "$work/back.entity" || { echo "round trip of ${sources[i]} changed the file" >&2; exit 1; }
done

# Peak memory of the largest file's conversion. The largest is one of the
# sources (a pipe into head would end the run: under pipefail, ls dies of
# SIGPIPE once it has more names than head reads).
one=
largest=-1
for ((i = 0; i < ${#sources[@]} && i < count; ++i)); do
  file=$(printf 'Def%05d.entity' "$i")
  size=$(stat -c %s "$work/in/$file")
  if ((size > largest)); then largest=$size one=$file; fi
done
/usr/bin/time -v "$tool" entity "$work/in/$one" "$work/one.entity" bin 2>"$work/time" >/dev/null
peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")

echo "files converted:       $count (one process each)"
echo "time per file:         ${per_file} us"
echo "cp per file:           ${per_cp} us (x cp: $(awk "BEGIN { printf \"%.2f\", $tool_ns / ($cp_ns > 0 ? $cp_ns : 1) }"))"
echo "bare run (usage only): ${per_bare} us"
echo "peak memory, one run:  ${peak_kb} kB ($(wc -c <"$work/in/$one") bytes of text)"
