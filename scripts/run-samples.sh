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
for sample in samples/Particle/*.particle; do
  name=$(basename "$sample" .particle)
  "$tool" particle "$sample" "$out/$name.particle.bin"
  "$tool" particle "$out/$name.particle.bin" "$out/$name.particle" txt
  if cmp -s "$sample" "$out/$name.particle"; then
    echo "particle $name: text -> binary -> text gives the sample back"
  else
    echo "particle $name: $out/$name.particle differs from $sample" >&2
    status=1
  fi
done
exit $status
