#!/usr/bin/env bash
# The whole game's pace: the headless player (optimised, build/release) plays
# games of the content set in samples/Game from tick 0, one human who does
# nothing and the computer players at Hard, and says how long the frames that
# ran ticks took ("pace" line, --pace). Each game is one row: ticks per second,
# the mean milliseconds a tick, the slowest frame that ran a tick (with its
# processor time and the tick it ended at), then by processor time, which a
# busy machine stretches far less than the clock: the mean milliseconds a
# tick, the costliest frame and the costliest that made no autosave (the game
# saves every 15,000 ticks by default, in the frame of that tick), each with
# its tick. A game's cost grows as its players spread, so the games run to
# 60,000 ticks by default. The medium random map holds six players (asked for
# more, the headless player refuses the setup), so its fullest game has five
# computer players; the large one holds ten.
#
#   bench/game-pace.sh [ticks] [core]       default 60000 ticks, no pinning
#   KVAR_HEADLESS_PLAYER=path/to/headless_player bench/game-pace.sh
#   KVAR_GAMES="Random-Large:7" bench/game-pace.sh 20000 5
#
# With a core the games run pinned to it (taskset), one after another, as a
# player's one core would run them. The targets (the large map with seven
# computer players at 1 ms a tick or less, no frame over 20 ms) are
# reported, not enforced: a busy machine would fail a run a quiet one
# passes. Exits 1 only when a game does not finish.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
ticks=${1:-60000}
core=${2:-}
games=${KVAR_GAMES:-Random-Medium:3 Random-Medium:5 Random-Large:3 Random-Large:7}
player=${KVAR_HEADLESS_PLAYER:-}
if [[ -z $player ]]; then
  . scripts/lib/release-tree.sh
  KVAR_JOBS=${KVAR_JOBS:-2} build_release headless_player >/dev/null
  player=$release_player
fi
player=$(realpath "$player")
work=$root/build/bench-pace
mkdir -p "$work/user"
export KVAR_USER_DATA_ROOT=$work/user
export KVAR_LANGUAGE=${KVAR_LANGUAGE:-English}
pin=()
if [[ -n $core ]]; then
  pin=(taskset -c "$core")
fi

printf 'games of %d ticks%s; load average %s\n' "$ticks" "${core:+ on core $core}" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-14s %9s %9s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n' scenario computers "ticks/s" "ms/tick" "slowest" \
  "cpu ms" "at tick" "cpu/tick" "costly" "at tick" "no save" "at tick"
for game in $games; do
  scenario=${game%%:*}
  computers=${game##*:}
  log=$work/$scenario-$computers.log
  # A port no other program holds now: other games may run on this machine.
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  if ! (cd "$work/user" && "${pin[@]}" "$player" --host --players 1 --computers "$computers" --difficulty 2 \
        --seed 20261 --port "$port" --scenario "$scenario" --data "$root/samples/Game" --ticks "$ticks" \
        --report-every "$ticks" --time-limit 3600 --idle-ms 0 --pace > "$log" 2> "$log.err"); then
    echo "failed: $scenario with $computers computer players (see $log, $log.err)" >&2
    exit 1
  fi
  read -r _ ran seconds slowest at _ processor total costly costlyAt unsaved unsavedAt < <(grep '^pace ' "$log")
  awk -v s="$scenario" -v c="$computers" -v n="$ran" -v t="$seconds" -v w="$slowest" -v a="$at" -v p="$processor" \
      -v u="$total" -v q="$costly" -v qa="$costlyAt" -v r="$unsaved" -v ra="$unsavedAt" \
    'BEGIN { printf "%-14s %9d %9.0f %8.3f %8.2f %8.2f %8d %8.3f %8.2f %8d %8.2f %8d\n", s, c, n / t, t * 1000 / n, w, p, a,
             u * 1000 / n, q, qa, r, ra }'
done
echo "target: Random-Large with 7 computer players at most 1 ms a tick, no frame over 20 ms"
