#!/usr/bin/env bash
# Converts the same inputs with two builds of the tool and checks that every
# output is the same, byte for byte: for speed work, which must not change a
# single file. Inputs: the samples, the hand-written record files (both their
# files and their defaults), and the generated meshes that
# bench/mesh-conversion.sh left in build/bench-mesh; each is converted to
# binary, and that binary back to text, by both tools. The exit code and the
# standard error of each conversion must match too.
#
#   bench/compare-outputs.sh OLD-TOOL NEW-TOOL
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1")
new=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
checked=0
compare() { # type, source, form, name
  local type=$1 source=$2 form=$3 name=$4
  local old_rc=0 new_rc=0
  "$old" "$type" "$source" "$work/old-$name" $form > /dev/null 2> "$work/old.err" || old_rc=$?
  "$new" "$type" "$source" "$work/new-$name" $form > /dev/null 2> "$work/new.err" || new_rc=$?
  local old_made=no new_made=no
  [[ -e $work/old-$name ]] && old_made=yes
  [[ -e $work/new-$name ]] && new_made=yes
  if [[ $old_rc != "$new_rc" || $old_made != "$new_made" ]] || ! cmp -s "$work/old.err" "$work/new.err"; then
    echo "$type $source ($form): exit code or reports differ" >&2
    status=1
  fi
  if [[ -e $work/old-$name ]] && ! cmp -s "$work/old-$name" "$work/new-$name"; then
    echo "$type $source ($form): the outputs differ" >&2
    status=1
  fi
  checked=$((checked + 1))
}

both_ways() { # type, source
  local type=$1 source=$2
  local name
  name=$(basename "$source")
  compare "$type" "$source" bin "$name.bin"
  # The binary goes back to text from the old tool's binary, so that both
  # tools read the same file.
  if [[ -e $work/old-$name.bin ]]; then
    compare "$type" "$work/old-$name.bin" txt "$name.txt"
  fi
  rm -f "$work"/old-"$name"* "$work"/new-"$name"*
}

for sample in samples/Mesh/*.mesh build/bench-mesh/sphere-*.mesh; do
  if [[ -e $sample ]]; then both_ways mesh "$sample"; fi
done
for sample in samples/Particle/*.particle; do both_ways particle "$sample"; done
for sample in samples/Brushes/*.brushes; do both_ways brushes "$sample"; done
for sample in samples/Entity/*.entity tests/Game/Entity/Types/Fixtures/*.entity; do both_ways entity "$sample"; done
echo "$checked conversions compared"
exit $status
