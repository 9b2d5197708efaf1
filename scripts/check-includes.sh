#!/usr/bin/env bash
# Checks which folder may include which (the table in docs/ARCHITECTURE.md):
# the engine includes only the engine; the coordinates (Game/Space) only the
# engine and themselves; the game object's folder (Game/Program) is included
# only by itself, by the folders that act on the game object (Interaction,
# the control and lobby setup commands, the tutorial view) and by the tool.
# Tests, benchmarks and fuzz targets may include anything. Every include that
# breaks a rule is listed and the script ends with 1. Argument: the tree
# whose src folder is read (by default the tree it sits in).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
bad=$(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 -r awk '
  function allowed(file, target) {
    if (file ~ /^src\/Engine\//) return target ~ /^Engine\//
    if (file ~ /^src\/Game\/Space\//) return target ~ /^(Engine|Game\/Space)\//
    if (target ~ /^Game\/Program\//) {
      return file ~ /^src\/(Game\/Program|Game\/Interaction|Vextrel)\// ||
             file ~ /^src\/Game\/Network\/(ControlCommands|LobbySetupCommands)\.(h|cpp)$/ ||
             file ~ /^src\/Game\/Tutorial\/GalaxyTutorialView\.(h|cpp)$/
    }
    return 1
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0
    sub(/^[^"]*"/, "", target)
    sub(/".*$/, "", target)
    if (!allowed(FILENAME, target)) print FILENAME ":" FNR ": " $0
  }')
if [ -n "$bad" ]; then
  echo "These includes cross a folder rule (see docs/ARCHITECTURE.md, \"Which folder may include which\"):" >&2
  echo "$bad" >&2
  exit 1
fi
