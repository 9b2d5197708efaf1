#!/usr/bin/env bash
# Builds the headless player in the optimised tree (build/release, which
# scripts/run-samples.sh builds too) and plays a game of the content set in
# samples/Game/ with it: by default one human who does nothing
# and three computer players on the medium random map for 180,000 ticks
# (thirty minutes of game time). Arguments are added to the headless player's
# command line and win over the defaults (the options are listed at the head
# of tests/HeadlessPlayer/Main.cpp), e.g. --ticks 20000 or --computers 5.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/lib/release-tree.sh
build_release headless_player
player=$root/$release_player

# What a game leaves goes below build/play, not among the user's own files:
# its user files in build/play/user (the settings; the saved games of
# --save-at; the autosaves "AutoSave-1" and on, every 150 game seconds, the
# same names again in the next game; one record of each game, named by its
# start time, in AutoRecord-MultiPlayer, some 8 MB for a long game).
# rm -rf build/play/user clears them.
export KVAR_USER_DATA_ROOT=${KVAR_USER_DATA_ROOT:-$root/build/play/user}
export KVAR_LANGUAGE=${KVAR_LANGUAGE:-English}
mkdir -p "$KVAR_USER_DATA_ROOT" "$root/build/play"
cd "$KVAR_USER_DATA_ROOT"
# The reports of the run go to build/play/game.log; standard output shows the
# game's progress.
exec "$player" --host --players 1 --computers 3 --scenario Random-Medium --data "$root/samples/Game" \
  --ticks 180000 --report-every 6000 --time-limit 3600 "$@" 2>"$root/build/play/game.log"
