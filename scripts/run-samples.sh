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
