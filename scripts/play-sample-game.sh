#!/usr/bin/env bash
# Builds the headless player optimised (build/play) and plays a game of the
# content set in samples/Game/ with it: by default one human who does nothing
# and three computer players on the medium random map for 180,000 ticks
# (thirty minutes of game time). Arguments are added to the headless player's
# command line and win over the defaults (the options are listed at the head
# of tests/HeadlessPlayer/Main.cpp), e.g. --ticks 20000 or --computers 5.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${KVAR_JOBS:-$(nproc)}
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/play -j "$jobs" --target headless_player
player=$root/build/play/tests/HeadlessPlayer/headless_player

# The game's user files (settings, the saved games of --save-at, the
# statistics) go below build/play/user, not among the user's own.
export KVAR_USER_DATA_ROOT=${KVAR_USER_DATA_ROOT:-$root/build/play/user}
export KVAR_LANGUAGE=${KVAR_LANGUAGE:-English}
mkdir -p "$KVAR_USER_DATA_ROOT"
cd "$KVAR_USER_DATA_ROOT"
# The reports of the run go to build/play/game.log; standard output shows the
# game's progress.
exec "$player" --host --players 1 --computers 3 --scenario Random-Medium --data "$root/samples/Game" \
  --ticks 180000 --report-every 6000 --time-limit 3600 "$@" 2>"$root/build/play/game.log"
