#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, with short fuzz runs of the archive readers and the entity
# loader (a clang build) before them. Two jobs at most: CI machines may have
# two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KVAR_JOBS:-2}
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVAR_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"

# The fuzz runs: the readers of outside input (bit streams from the network,
# binary and text files) and every conversion of the tool, with the loaders
# and records behind them, get arbitrary bytes; any sanitizer finding, crash, hang or failed check
# stops the run and fails the script.
fuzz_target() { # name, extra libFuzzer options...
  local name=$1
  shift
  local fuzzer=build/fuzz/fuzz/$name
  local seeds=build/fuzz/seeds/$name
  local corpus=build/fuzz/corpus/$name # kept between runs: a local corpus only grows
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus"
  KVAR_FUZZ_WRITE_SEEDS="$seeds" KVAR_FUZZ_SEED_FILES=samples:tests/Game/Entity/Types/Fixtures:tests/Engine/Sound/Fixtures:tests/Engine/Render/Fixtures "$fuzzer"
  local log=build/fuzz/$name.log
  if ! "$fuzzer" -max_total_time="${KVAR_FUZZ_SECONDS:-40}" -timeout=10 -print_final_stats=1 "$@" \
    "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "The fuzz run of $name found a fault; the input that shows it is named above (full log: $log)." >&2
    exit 1
  fi
  echo "$name:"
  grep -E "^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)" "$log"
}

run_fuzz() {
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKVAR_FUZZ=ON -DKVAR_TESTS=OFF
  if ! cmake --build build/fuzz -j "$jobs" --target fuzz_archive_readers fuzz_conversions; then
    echo "The fuzz targets did not build; clang++ needs its libFuzzer runtime (Debian: libclang-rt-dev)." >&2
    exit 1
  fi
  fuzz_target fuzz_archive_readers -max_len=8192 -dict=fuzz/archive.dict
  fuzz_target fuzz_conversions -max_len=32768
}

if command -v clang++ >/dev/null; then
  run_fuzz
else
  echo "SKIPPED: the fuzz run needs clang++, which is not installed (.ci/run installs it)." >&2
fi

# The tests last, so their summary closes the output.
ctest --test-dir build/sanitize -j "$jobs" --output-on-failure
