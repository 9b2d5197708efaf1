#!/usr/bin/env bash
# Builds the tool and converts the sample files shipped in samples/ both ways,
# into build/samples-out/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KVAR_JOBS:-2}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVAR_TESTS=OFF
cmake --build build/release -j "$jobs" --target vextrel
tool=build/release/src/Vextrel/vextrel
out=build/samples-out
mkdir -p "$out"

# With no arguments the tool prints its usage and ends with -1 (255).
"$tool" || true

# Each sample, text -> binary -> text: the text that comes back must be the
# sample, byte for byte.
status=0
for sample in samples/Mesh/*.mesh; do
  name=$(basename "$sample" .mesh)
  "$tool" mesh "$sample" "$out/$name.bin"
  "$tool" mesh "$out/$name.bin" "$out/$name.mesh" txt
  if cmp -s "$sample" "$out/$name.mesh"; then
    echo "mesh $name: text -> binary -> text gives the sample back"
  else
    echo "mesh $name: $out/$name.mesh differs from $sample" >&2
    status=1
  fi
done
# The textures a brush set names are not shipped: each gives one debug line.
for sample in samples/Brushes/*.brushes; do
  name=$(basename "$sample" .brushes)
  "$tool" brushes "$sample" "$out/$name.brushes.bin"
  "$tool" brushes "$out/$name.brushes.bin" "$out/$name.brushes" txt
  if cmp -s "$sample" "$out/$name.brushes"; then
    echo "brushes $name: text -> binary -> text gives the sample back"
  else
    echo "brushes $name: $out/$name.brushes differs from $sample" >&2
    status=1
  fi
done
exit $status
