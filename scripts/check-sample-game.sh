#!/usr/bin/env bash
# Plays the long game of the content set in samples/Game/ optimised (through
# scripts/play-sample-game.sh, so build/release) and checks from the players'
# "stats" lines that thirty minutes of game time show what a game of the set
# should: a planet taken from its owner by force, a capital ship at level 3 or
# more, trade on the market, a pirate raid, and no home planet drained away
# (every computer player still holds a home planet, and no home planet a
# player holds is at no health). Exits 1 naming what is missing, 0 when all is
# there. By default the game is the hand-made four-player map "Crossroads",
# whose hub holds the pirates' den their raids set out from (the random maps
# have no pirate planet); arguments go to the headless player as with
# play-sample-game.sh (e.g. --seed 7, --scenario Random-Medium).
#
#     scripts/check-sample-game.sh [OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
log=build/play/check.out
mkdir -p build/play
scripts/play-sample-game.sh --scenario Crossroads --seed 20261 --stats-every 6000 "$@" | tee "$log"
python3 - "$log" <<'PY'
import sys

# stats T S colonised A owned O ships B research R killed K lost L credits C computer P
#       metal M crystal X bombed D level V raided W market K home H
lines = {}
for line in open(sys.argv[1]):
    words = line.split()
    if len(words) < 3 or words[0] != 'stats':
        continue
    values = dict(zip(words[3::2], (int(w) for w in words[4::2])))
    lines.setdefault(int(words[2]), []).append((int(words[1]), values))
if not lines:
    sys.exit('check-sample-game: the game wrote no "stats" lines')

last = {slot: seen[-1][1] for slot, seen in lines.items()}
computers = [slot for slot, values in last.items() if values['computer'] == 1]
facts = [
    ('a planet taken from its owner by force', any(v['bombed'] > 0 for v in last.values())),
    ('a capital ship at level 3', any(v['level'] >= 3 for v in last.values())),
    ('trade on the market', any(v['market'] > 0 for v in last.values())),
    ('a pirate raid', any(v['raided'] > 0 for v in last.values())),
    ('every computer player holding a home planet', bool(computers) and all(last[s]['home'] >= 0 for s in computers)),
    ('no held home planet at no health',
     all(v['home'] != 0 for seen in lines.values() for _, v in seen)),
]
missing = [name for name, holds in facts if not holds]
for name, holds in facts:
    print('%s: %s' % ('yes' if holds else 'NO', name))
if missing:
    sys.exit('check-sample-game: missing ' + '; '.join(missing))
PY
