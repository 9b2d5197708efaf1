#!/usr/bin/env bash
# Times the tool's mesh conversion on a large mesh (by default 200,000
# vertices and 400,000 triangles: about 75 MB of text) as whole commands,
# next to cp of the same text into a new file, which is the limit the tool is
# measured against. The three commands run in rounds (cp, text -> binary,
# binary -> text), so each round's ratios compare runs that saw the same load
# on a shared machine; the figures are the best time of each command, the
# median of the rounds' ratios, the cost per vertex (to compare mesh sizes:
# it should not grow with the size) and the largest peak memory (maximum
# resident set, from /usr/bin/time) against the binary file's size.
#
#   bench/mesh-conversion.sh [runs] [vertices]      default 5 runs, 200000
#   KVAR_VEXTREL=path/to/vextrel bench/mesh-conversion.sh
#
# Without KVAR_VEXTREL the tool is built in Release in build/release (as
# scripts/run-samples.sh does). Works in build/bench-mesh, where the
# generated mesh of each size is kept for later runs. The targets (3 times
# cp, peak at most the binary size + 8 MB) are reported, not enforced: a busy
# machine would fail a run that a quiet one passes. Exits 1 only when a
# conversion fails.
#
# Where binary -> text goes (a million vertices): one pass over the binary in
# 1 MB reads, the text written once in 1 MB writes to a new name then renamed
# over the destination; the kernel's copy of those writes into the page cache
# costs about what cp's whole copy does. The rest is the program's: about
# 3 billion instructions (the text lines 57 %, the binary read 19 %, the
# rebuilt direction lists 11 %) and some 3,500 page faults (the six lists
# read, 1,650; the buffers), each fault some 20 us of processor time on a
# virtual machine. Not in these figures: a conversion that replaces an
# existing file waits for ext4 to write the new file's data out at the
# rename (0.2 s for 400 MB), which the runs here avoid by deleting their
# outputs first.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
vertices=${2:-200000}
jobs=${KVAR_JOBS:-2}
tool=${KVAR_VEXTREL:-}
if [[ -z $tool ]]; then
  . scripts/lib/release-tree.sh
  KVAR_JOBS=$jobs build_release vextrel >/dev/null
  tool=$release_tool
fi
tool=$(realpath "$tool")
work=build/bench-mesh
mkdir -p "$work"
cd "$work"
mesh=sphere-$vertices.mesh
binary=sphere-$vertices.bin

# The mesh: a sphere of radius 50 whose normals point outwards, so that the
# six cached direction lists are as full as in a real hull; two materials,
# three points, and stale (empty) cached lists, which every write rebuilds.
if [[ ! -f $mesh ]]; then
  python3 - "$vertices" "$mesh.tmp" <<'EOF'
import math, sys
VERTICES = int(sys.argv[1])
TRIANGLES = 2 * VERTICES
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
with open(sys.argv[2], "w", encoding="utf-8", newline="") as f:
    f.write("".join(out))
EOF
  mv "$mesh.tmp" "$mesh"
fi

# run name command...: appends the elapsed seconds (clock read around the
# run: /usr/bin/time only gives hundredths), the processor seconds (user and
# system, which a busy machine disturbs less) and the peak (KB) to the arrays
# <name>_s, <name>_cpu and <name>_kb.
run() {
  local -n seconds_of=${1}_s cpu_of=${1}_cpu peak_of=${1}_kb
  shift
  local start end kilobytes user system
  start=$(date +%s%N)
  if ! /usr/bin/time -f "%M %U %S" -o time.out "$@" > /dev/null 2> run.err; then
    echo "failed: $*" >&2
    cat run.err >&2
    exit 1
  fi
  end=$(date +%s%N)
  read -r kilobytes user system < time.out
  seconds_of+=("$(awk "BEGIN { printf \"%.4f\", ($end - $start) / 1e9 }")")
  cpu_of+=("$(awk "BEGIN { print $user + $system }")")
  peak_of+=("$kilobytes")
}

"$tool" mesh "$mesh" "$binary" > /dev/null
text_bytes=$(stat -c %s "$mesh")
binary_bytes=$(stat -c %s "$binary")
cp_s=() cp_cpu=() cp_kb=() tb_s=() tb_cpu=() tb_kb=() bt_s=() bt_cpu=() bt_kb=()
for _ in $(seq "$runs"); do
  rm -f copy.mesh out.bin out.mesh
  run cp cp "$mesh" copy.mesh
  run tb "$tool" mesh "$mesh" out.bin
  run bt "$tool" mesh "$binary" out.mesh txt
done
cmp -s out.bin "$binary" || { echo "text -> binary gave a different file on a later run" >&2; exit 1; }

# summary title name: one row of the table; x cp is the median of the
# rounds' ratios to the cp of the same round.
summary() {
  local -n seconds_of=${2}_s cpu_of=${2}_cpu peak_of=${2}_kb
  awk -v name="$1" -v vertices="$vertices" -v binary="$binary_bytes" \
      -v s="${seconds_of[*]}" -v c="${cp_s[*]}" -v u="${cpu_of[*]}" -v cu="${cp_cpu[*]}" -v k="${peak_of[*]}" '
  function median(values, n,    i, j, t) {
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && values[j - 1] > values[j]; --j) { t = values[j]; values[j] = values[j - 1]; values[j - 1] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  BEGIN {
    n = split(s, secs, " "); split(c, cps, " "); split(u, cpus, " "); split(cu, cpcpus, " "); split(k, kbs, " ")
    best = secs[1]; bestcpu = cpus[1]; peak = 0
    for (i = 1; i <= n; ++i) {
      if (secs[i] < best) best = secs[i]
      if (cpus[i] < bestcpu) bestcpu = cpus[i]
      if (kbs[i] + 0 > peak) peak = kbs[i]
      ratio[i] = secs[i] / (cps[i] > 0 ? cps[i] : 0.0001)
      cpuratio[i] = cpus[i] / (cpcpus[i] > 0 ? cpcpus[i] : 0.01)
    }
    printf "%-14s %8.3f %7.2f %8.2f %7.2f %9.1f %9.1f %9.1f\n", name, best, median(ratio, n), bestcpu, median(cpuratio, n),
           peak / 1024, (peak * 1024 - binary) / 1048576, best * 1e9 / vertices
  }'
}

printf 'mesh of %d vertices: text %d bytes, binary %d bytes; %d rounds\n' "$vertices" "$text_bytes" "$binary_bytes" "$runs"
printf '%-14s %8s %7s %8s %7s %9s %9s %9s\n' command "best s" "x cp" "cpu s" "x cp" "peak MB" "-bin MB" "ns/vertex"
summary cp cp
summary text-binary tb
summary binary-text bt
echo "targets: each direction at most 3 x cp (elapsed); peak at most 8 MB over the binary size (-bin MB <= 8)"
