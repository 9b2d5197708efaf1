#!/usr/bin/env bash
# Times the tool's mesh conversion on a large mesh (200,000 vertices, 400,000
# triangles: about 75 MB of text) as whole commands, next to cp of the same
# text file, which is the limit the tool is measured against. Each command
# runs several times and its best run counts; the peak memory (maximum
# resident set) comes from /usr/bin/time.
#
#   bench/mesh-conversion.sh [runs]
#
# Builds the tool in Release in build/release (as scripts/run-samples.sh
# does) and works in build/bench-mesh. Exits 1 when a conversion takes more
# than 4 times as long as the cp.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
jobs=${KVAR_JOBS:-2}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVAR_TESTS=OFF > /dev/null
cmake --build build/release -j "$jobs" --target vextrel > /dev/null
tool=$PWD/build/release/src/Vextrel/vextrel
work=build/bench-mesh
mkdir -p "$work"
cd "$work"

# The mesh: a sphere of radius 50 whose normals point outwards, so that the
# six cached direction lists are as full as in a real hull; two materials,
# three points, and stale (empty) cached lists, which every write rebuilds.
if [[ ! -f large.mesh ]]; then
  python3 - <<'EOF'
import math
VERTICES, TRIANGLES = 200_000, 400_000
out = []
w = out.append
w("\ufeffTXT\r\nMeshData\r\n\thasValidTangents FALSE\r\n\tBoundingRadius 50.000000\r\n")
w("\tMaxBoundingExtents [ 50.000000 50.000000 50.000000 ]\r\n")
w("\tMinBoundingExtents [ -50.000000 -50.000000 -50.000000 ]\r\n")
w("\tNumMaterials 2\r\n")
for name in ("Hull", "Engine"):
    w("\tMaterial\r\n")
    w(f'\t\tDiffuseTextureFileName "{name}-cl.dds"\r\n')
    w(f'\t\tSelfIlluminationTextureFileName "{name}-da.dds"\r\n')
    w(f'\t\tNormalTextureFileName "{name}-nm.dds"\r\n')
    w('\t\tDisplacementTextureFileName ""\r\n')
    w('\t\tTeamColorTextureFileName "TeamLogo.dds"\r\n')
    w("\t\tDiffuse ffffffff\r\n\t\tAmbient ff333333\r\n\t\tSpecular ff808080\r\n\t\tEmissive 0\r\n")
    w("\t\tGlossiness 0.500000\r\n")
w("\tNumPoints 3\r\n")
for i, name in enumerate(("Hangar", "Weapon:0", "Weapon:1")):
    w(f'\tPoint\r\n\t\tDataString "{name}"\r\n\t\tPosition [ {i * 10.0:f} 0.000000 45.000000 ]\r\n')
    w("\t\tOrientation\r\n\t\t\t [ 1.000000 0.000000 0.000000 ]\r\n")
    w("\t\t\t [ 0.000000 1.000000 0.000000 ]\r\n\t\t\t [ 0.000000 0.000000 1.000000 ]\r\n")
w(f"\tNumVertices {VERTICES}\r\n")
rings, per_ring = 400, VERTICES // 400
for k in range(VERTICES):
    ring, slot = divmod(k, per_ring)
    theta = math.pi * (ring + 0.5) / rings
    phi = 2.0 * math.pi * slot / per_ring
    nx, ny, nz = math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi)
    w(f"\tVertex\r\n\t\tPosition [ {50 * nx:f} {50 * ny:f} {50 * nz:f} ]\r\n")
    w(f"\t\tNormal [ {nx:f} {ny:f} {nz:f} ]\r\n\t\tTangent [ {-math.sin(phi):f} 0.000000 {math.cos(phi):f} ]\r\n")
    w(f"\t\tColor 0\r\n\t\tU0 {slot / per_ring:f}\r\n\t\tV0 {ring / rings:f}\r\n\t\tU1 0.000000\r\n\t\tV1 0.000000\r\n")
w(f"\tNumTriangles {TRIANGLES}\r\n")
for t in range(TRIANGLES):
    quad, half = divmod(t, 2)
    ring, slot = divmod(quad, per_ring)
    ring %= rings - 1
    a = ring * per_ring + slot
    b = ring * per_ring + (slot + 1) % per_ring
    c, d = a + per_ring, b + per_ring
    v = (a, c, b) if half == 0 else (b, c, d)
    w(f"\tTriangle\r\n\t\tiVertex0 {v[0]}\r\n\t\tiVertex1 {v[1]}\r\n\t\tiVertex2 {v[2]}\r\n\t\tiMaterial {t % 2}\r\n")
for d in ("UP", "DOWN", "LEFT", "RIGHT", "FRONT", "BACK"):
    w(f"\tNumCachedVertexIndicesInDirection:{d} 0\r\n")
with open("large.mesh", "w", encoding="utf-8", newline="") as f:
    f.write("".join(out))
EOF
fi

# best_of command...: the best elapsed seconds (clock read around the run:
# /usr/bin/time only gives hundredths) and the largest peak (KB) of the runs.
best_of() {
  local best="" peak=0
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o time.out "$@" > /dev/null
    end=$(date +%s%N)
    elapsed=$(awk "BEGIN { printf \"%.3f\", ($end - $start) / 1e9 }")
    read -r kilobytes < time.out
    if [[ -z "$best" ]] || awk "BEGIN { exit !($elapsed < $best) }"; then best=$elapsed; fi
    if (( kilobytes > peak )); then peak=$kilobytes; fi
  done
  echo "$best $peak"
}

"$tool" mesh large.mesh large.bin > /dev/null
text_bytes=$(stat -c %s large.mesh)
binary_bytes=$(stat -c %s large.bin)
read -r cp_s cp_kb < <(best_of cp large.mesh copy.mesh)
read -r tb_s tb_kb < <(best_of "$tool" mesh large.mesh out.bin)
read -r bt_s bt_kb < <(best_of "$tool" mesh large.bin out.mesh txt)

printf 'text %d bytes, binary %d bytes, best of %d runs\n' "$text_bytes" "$binary_bytes" "$runs"
printf '%-16s %8s %10s %12s\n' command seconds "x cp" "peak MB"
status=0
for row in "cp:$cp_s:$cp_kb" "text->binary:$tb_s:$tb_kb" "binary->text:$bt_s:$bt_kb"; do
  IFS=: read -r name seconds kilobytes <<< "$row"
  ratio=$(awk "BEGIN { printf \"%.2f\", $seconds / ($cp_s > 0 ? $cp_s : 0.01) }")
  printf '%-16s %8s %10s %12.1f\n' "$name" "$seconds" "$ratio" "$(awk "BEGIN { print $kilobytes / 1024 }")"
  if [[ "$name" != cp ]] && awk "BEGIN { exit !($ratio > 4) }"; then status=1; fi
done
printf 'peak memory / binary size: %.2f (text->binary), %.2f (binary->text)\n' \
  "$(awk "BEGIN { print $tb_kb * 1024 / $binary_bytes }")" "$(awk "BEGIN { print $bt_kb * 1024 / $binary_bytes }")"
exit $status
