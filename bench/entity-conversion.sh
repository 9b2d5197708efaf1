#!/usr/bin/env bash
# Game data holds thousands of entity files and converts them one tool process
# per file, so what this measures is mostly the cost of starting and ending
# the program (every global object constructed and destroyed), plus one small
# archive read and write. Prints the time per file, the time of a bare run of
# the tool (usage only) for comparison, and the peak memory of one conversion.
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
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVAR_TESTS=OFF >/dev/null
  cmake --build build/release -j "$jobs" --target vextrel >/dev/null
  tool=build/release/src/Vextrel/vextrel
fi
tool=$(realpath "$tool")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out"

bom=$'\xEF\xBB\xBF'
crlf=$'\r\n'
alone=(Weapon Formation PlanetConnection)
missions=(AttackPlanet CaptureResources Colonize BuildStarBase BuildMines Explore Raid FosterRelationships)

quest() {
  local n=$1
  local lines=(
    'entityType "Quest"'
    "titleStringId \"IDS_QUEST_TITLE_$n\""
    "infoCardDescStringId \"IDS_QUEST_DESC_$n\""
    'questType "KillShips"'
    "duration $((300 + n % 600)).000000"
    'relationshipDecayRate 0.250000'
    'happinessChangeForSuccess 5.000000'
    'happinessChangeForFailure -2.000000'
    'reward' $'\tcredits 400.000000' $'\tmetal 0.000000' $'\tcrystal 50.000000'
    'priceDemanded' $'\tcredits 0.000000' $'\tmetal 0.000000' $'\tcrystal 0.000000'
    "valueToKill $((1 + n % 5)).000000"
    'numReceiverConstraints 1'
    'ReceiverConstraint' $'\ttype "TargetHappiness"' $'\tmin 0.000000' $'\tmax 100.000000'
    'numTargetConstraints 1'
    'TargetConstraint' $'\ttype "TargetDist"' $'\tmin 0.000000' $'\tmax 3.000000'
    'weight 1.000000'
  )
  local line
  printf '%sTXT%s' "$bom" "$crlf"
  for line in "${lines[@]}"; do printf '%s%s' "$line" "$crlf"; done
}

# A mix of the records the tool reads: files of "entityType" alone, mission
# definitions and quest definitions.
for ((i = 0; i < count; ++i)); do
  file=$(printf '%s/in/Def%05d.entity' "$work" "$i")
  case $((i % 4)) in
    0) printf '%sTXT%sentityType "%s"%s' "$bom" "$crlf" "${alone[i / 4 % 3]}" "$crlf" >"$file" ;;
    1 | 2)
      m=${missions[i % 8]}
      printf '%sTXT%sentityType "Mission%s"%smissionType "%s"%s' "$bom" "$crlf" "$m" "$crlf" "$m" "$crlf" >"$file"
      ;;
    3) quest "$i" >"$file" ;;
  esac
done

now() { date +%s%N; }

start=$(now)
for file in "$work"/in/*.entity; do
  if ! "$tool" entity "$file" "$work/out/${file##*/}" bin >/dev/null 2>"$work/stderr"; then
    echo "vextrel failed on ${file##*/}:" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
done
end=$(now)
per_file=$(((end - start) / count / 1000))

# A bare run: usage text and exit, no file touched.
bare_runs=$((count / 10 > 0 ? count / 10 : 1))
start=$(now)
for ((i = 0; i < bare_runs; ++i)); do "$tool" >/dev/null || true; done
end=$(now)
per_bare=$(((end - start) / bare_runs / 1000))

# The binary files must convert back to the very text written above.
first=Def00000.entity
"$tool" entity "$work/out/$first" "$work/back.entity" txt >/dev/null
cmp -s "$work/in/$first" "$work/back.entity" || { echo "round trip of $first changed the file" >&2; exit 1; }
quest_file=$(printf 'Def%05d.entity' 3)
if ((count > 3)); then
  "$tool" entity "$work/out/$quest_file" "$work/back.entity" txt >/dev/null
  cmp -s "$work/in/$quest_file" "$work/back.entity" ||
    { echo "round trip of $quest_file changed the file" >&2; exit 1; }
fi

one=$first
((count > 3)) && one=$quest_file
/usr/bin/time -v "$tool" entity "$work/in/$one" "$work/one.entity" bin 2>"$work/time" >/dev/null
peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")

echo "files converted:       $count (one process each)"
echo "time per file:         ${per_file} us"
echo "bare run (usage only): ${per_bare} us"
echo "peak memory, one run:  ${peak_kb} kB"
