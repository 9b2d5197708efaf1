#!/usr/bin/env bash
# Builds the optimised tree (build/release: the tool, and the headless player
# that scripts/play-sample-game.sh then finds built) and converts the sample
# files shipped in samples/ both ways, into build/samples-out/: the single
# samples, then every file of the content set in samples/Game/ that the tool
# converts (the others are skipped).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/release-tree.sh
build_release vextrel headless_player
tool=$release_tool
out=build/samples-out
mkdir -p "$out"

# With no arguments the tool prints its usage and ends with -1 (255): kept
# aside, since the usage in the middle of the run's lines reads as a fault.
status=0
usage=0
"$tool" >"$out/usage.txt" 2>&1 || usage=$?
if [ "$usage" -eq 255 ] && grep -q '^Usage: vextrel' "$out/usage.txt"; then
  echo "vextrel with no arguments: its usage ($out/usage.txt), exit 255"
else
  echo "vextrel with no arguments: exit $usage without its usage (see $out/usage.txt)" >&2
  status=1
fi

# Each sample, text -> binary -> text: the text that comes back must be the
# sample, byte for byte.
round_trip() { # type, sample, output folder (default: $out)
  local type=$1 sample=$2 folder=${3:-$out}
  local name
  name=$(basename "$sample")
  if "$tool" "$type" "$sample" "$folder/$name.bin" && "$tool" "$type" "$folder/$name.bin" "$folder/$name" txt &&
    cmp -s "$sample" "$folder/$name"; then
    echo "$type $sample: text -> binary -> text gives the sample back"
  else
    echo "$type $sample: the round trip failed or $folder/$name differs from it" >&2
    status=1
  fi
}

for sample in samples/Mesh/*.mesh; do round_trip mesh "$sample"; done
for sample in samples/Particle/*.particle; do round_trip particle "$sample"; done
# The textures a brush set names are not shipped: each gives one debug line.
for sample in samples/Brushes/*.brushes; do round_trip brushes "$sample"; done
for sample in samples/Entity/*.entity; do round_trip entity "$sample"; done

# The content set: the type word from each file's extension; the set's other
# files (constants, scenarios, string tables, manifests) are no kind the tool
# converts. Each file's outputs go below $out/Game/, in its own folder.
if [ -d samples/Game ]; then
  converted=0
  skipped=0
  while IFS= read -r -d '' sample; do
    case "${sample##*.}" in
      entity) type=entity ;;
      mesh) type=mesh ;;
      particle) type=particle ;;
      brushes) type=brushes ;;
      *)
        skipped=$((skipped + 1))
        continue
        ;;
    esac
    folder="$out/Game/$(dirname "${sample#samples/Game/}")"
    mkdir -p "$folder"
    round_trip "$type" "$sample" "$folder"
    converted=$((converted + 1))
  done < <(find samples/Game -type f -print0 | sort -z)
  echo "content set: $converted files converted both ways, $skipped of other kinds skipped"
fi
exit $status
