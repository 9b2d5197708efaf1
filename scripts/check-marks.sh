#!/usr/bin/env bash
# Checks the marks of answers that wait for later work. Each is a comment line
# of its own, "// Neutral until <key>: <what it answers meanwhile>", naming
# one issue key, V1 to V12 or S1 to S12. Any other line that says "neutral
# until" (whatever its case: no key, a key in brackets, a mark inside a
# sentence) or a mark split over two lines is listed, and the script ends
# with 1. Arguments: folders, whose .h and .cpp files are read, or files;
# none reads src, tests, bench and fuzz of the tree it sits in.
set -euo pipefail
if [ $# -eq 0 ]; then
  root="$(cd "$(dirname "$0")/.." && pwd)"
  set -- "$root/src" "$root/tests" "$root/bench" "$root/fuzz"
fi
list() {
  local arg
  for arg in "$@"; do
    if [ -d "$arg" ]; then
      find "$arg" -type f \( -name '*.h' -o -name '*.cpp' \) -print0
    elif [ -e "$arg" ]; then
      printf '%s\0' "$arg"
    fi
  done
}
bad=$(list "$@" | sort -z | xargs -0 -r awk '
  FNR == 1 { previous = "" }
  {
    low = tolower($0)
    if (index(low, "neutral until") > 0) {
      if ($0 !~ /^[ \t]*\/\/ Neutral until (V([1-9]|1[0-2])|S([1-9]|1[0-2])): [^ ]/) {
        print FILENAME ":" FNR ": " $0
      }
    } else if (tolower(previous) ~ /neutral[ \t]*$/ && low ~ /^[ \t]*\/\/[ \t]*until[ \t]/) {
      print FILENAME ":" (FNR - 1) ": " previous
    }
    previous = $0
  }')
if [ -n "$bad" ]; then
  echo 'A mark must be a comment line "// Neutral until <V1-V12 or S1-S12>: ...":' >&2
  echo "$bad" >&2
  exit 1
fi
