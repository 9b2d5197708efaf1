#!/usr/bin/env bash
# Builds the tool and converts the sample files shipped in samples/ both ways,
# into build/samples-out/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KVAR_JOBS:-$(nproc)}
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
round_trip() { # type, sample
  local type=$1 sample=$2
  local name
  name=$(basename "$sample")
  if "$tool" "$type" "$sample" "$out/$name.bin" && "$tool" "$type" "$out/$name.bin" "$out/$name" txt &&
    cmp -s "$sample" "$out/$name"; then
    echo "$type $name: text -> binary -> text gives the sample back"
  else
    echo "$type $name: the round trip failed or $out/$name differs from $sample" >&2
    status=1
  fi
}

for sample in samples/Mesh/*.mesh; do round_trip mesh "$sample"; done
for sample in samples/Particle/*.particle; do round_trip particle "$sample"; done
# The textures a brush set names are not shipped: each gives one debug line.
for sample in samples/Brushes/*.brushes; do round_trip brushes "$sample"; done
for sample in samples/Entity/*.entity; do round_trip entity "$sample"; done
exit $status
