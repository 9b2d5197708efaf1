#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in one
# clang tree (build/ci), runs short fuzz runs of the archive readers and the
# conversions, then every test. Uses every core the machine has; KVAR_JOBS
# sets another number; KVAR_FUZZ_RUNS the inputs of each fuzz run,
# KVAR_FUZZ_SECONDS the longest it may take, KVAR_FUZZ_SEED its random seed
# (0: a new one each run), KVAR_FUZZ_SAVE_RUNS the inputs of the saved
# games' run (300).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KVAR_JOBS:-$(nproc)}
# A fixed seed and count make the run of a fresh checkout take the same
# inputs in the same order on every machine, however fast: a longer run with
# the same seed before a change goes in covers every input its checks will
# take. Runs with other seeds look for new faults.
fuzz_runs=${KVAR_FUZZ_RUNS:-30000}
# The longest a fuzz run may take: on a slow or busy machine it cuts the
# inputs short rather than the run's budget (the seeds all run first).
fuzz_seconds=${KVAR_FUZZ_SECONDS:-120}
fuzz_seed=${KVAR_FUZZ_SEED:-1}

# Each phase's wall time, printed at the end.
phase_names=()
phase_seconds=()
phase_start=0
start_phase() { phase_start=$SECONDS; }
end_phase() { # name
  phase_names+=("$1")
  phase_seconds+=($((SECONDS - phase_start)))
}
print_phases() {
  local i total=0
  echo "Phase times ($jobs jobs):"
  for i in "${!phase_names[@]}"; do
    printf '  %-10s %4d:%02d\n' "${phase_names[$i]}" $((phase_seconds[i] / 60)) $((phase_seconds[i] % 60))
    total=$((total + phase_seconds[i]))
  done
  printf '  %-10s %4d:%02d\n' total $((total / 60)) $((total % 60))
  # The processor time of everything the run started (user and system, all
  # cores): unlike the wall times, it hardly depends on the core count or
  # on what else the machine runs, so it is the figure to hold the run to.
  # (times runs in this shell: in a pipe its child would count no children.)
  local cpu
  times >"$tree/times"
  cpu=$(awk 'NR == 2 {
    for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); sum += t[1] * 60 + t[2] }
    printf "%d:%02d", sum / 60, sum % 60 }' "$tree/times")
  printf '  %-10s %7s (processor time of all cores)\n' cpu "$cpu"
}

# One tree serves the tests and the fuzz targets: its libraries are compiled
# once, with the sanitizers and the fuzzer's coverage hooks, and linked into
# both. Each target's sources are compiled in batches of 32 (a unity build),
# which parses the headers they share once per batch and generates the
# inline functions and templates they use once per batch: the code base,
# optimised a little and instrumented, took about an eighth less processor
# time in batches of 32 than of 16. The developers' own builds compile each
# file alone, which keeps every file's include list honest.
# Without clang (and so without libFuzzer) the default compiler builds the
# tests alone.
# The test and benchmark programs load the code base as one shared library
# instead of each linking a copy of it (the top CMakeLists.txt).
tree=build/ci
config=(-DCMAKE_BUILD_TYPE=Debug -DKVAR_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=32
  -DKVAR_SHARED_CODE_BASE=ON -DKVAR_TEST_UNITY_BATCH_SIZE=32)
# Each test process pays the sanitizer runtime's start, the globals' and the
# leak check's scan at exit (half a second and more in the larger programs):
# shards of about 48 tests pay it half as often as shards of 24, and still
# leave some hundred shards, enough to keep eight cores busy beside the
# longest games.
config+=(-DKVAR_TESTS_PER_SHARD=48)
if command -v clang++ >/dev/null; then
  # Line tables are all a sanitizer's report and a stack trace need; full
  # debug information costs an eighth of the compile and a third of each
  # program's link.
  config+=(-DCMAKE_CXX_COMPILER=clang++ -DKVAR_FUZZ=ON -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only)
fi
# The benchmarks build here too and run once each as smoke tests (Google
# Benchmark: Debian's libbenchmark-dev, which .ci/run installs).
if [ -f /usr/include/benchmark/benchmark.h ]; then
  config+=(-DKVAR_BENCH=ON)
else
  echo "SKIPPED: the benchmarks need Google Benchmark (libbenchmark-dev), which is not installed (.ci/run installs it)." >&2
fi
build_failed() {
  command -v clang++ >/dev/null && echo "The build failed (above); if the fuzz targets did not link, clang++ lacks its libFuzzer runtime (Debian: libclang-rt-dev)." >&2
  exit 1
}
# The two long games between processes (the skirmish and the content set's
# game) spend most of their minutes waiting on their players' frame pace,
# using a fraction of a core: they start as soon as their programs are built
# and play while the rest of the build, the fuzz runs and the other tests use
# the processors. Run among the other tests, they held both places of a
# two-core run for most of the tests' wall time while the cores idled.
long_tests='^Test_Headless(Skirmish|ContentGame)$'
long_log=$tree/ctest-long.log
# The other tests between processes (the headless player's shards and the
# damaged files' games) also wait on their players' pace much of the time:
# in a two-core run they held both places for the first third of the tests
# while the processes they watched used well under both cores. They run two
# at a time beside the other tests instead of in their places.
paced_tests='^Test_Headless(Player/[0-9]+|Player|DamagedFiles)$'
paced_log=$tree/ctest-paced.log
# AddressSanitizer holds freed memory back (its quarantine) before handing it
# out again, 256 MB of it a process by default: a test process then kept
# taking fresh pages, whose faults cost much of the tests' system time.
# A quarter of that still reports a use after free of anything freed within
# the last 64 MB a process freed, and took about a seventh less processor
# time in the shards measured. The leak check stays on. (The fuzz runs keep
# the default.)
test_asan=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=64
start_phase
cmake -S . -B "$tree" -G Ninja "${config[@]}"
cmake --build "$tree" -j "$jobs" --target Test_HeadlessSkirmish Test_HeadlessContentGame || build_failed
ASAN_OPTIONS=$test_asan ctest --test-dir "$tree" -j 2 -R "$long_tests" --output-on-failure >"$long_log" 2>&1 &
long_pid=$!
# A run that stops early does not leave them playing.
trap 'kill "$long_pid" 2>/dev/null || true' EXIT
cmake --build "$tree" -j "$jobs" || build_failed
end_phase build

# The fuzz runs: the readers of outside input (bit streams from the network,
# binary and text files) and every conversion of the tool, with the loaders
# and records behind them, get arbitrary bytes; any sanitizer finding, crash,
# hang or failed check stops the run and fails the script. The two targets
# run side by side when there are two cores for them.
fuzz_target() { # name, extra libFuzzer options...
  local name=$1
  shift
  local fuzzer=$tree/fuzz/$name
  local seeds=$tree/fuzz/seeds/$name
  local corpus=$tree/fuzz/corpus/$name # kept between runs: a local corpus only grows
  local log=$tree/fuzz/$name.log
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus"
  if ! KVAR_FUZZ_WRITE_SEEDS="$seeds" KVAR_FUZZ_SEED_FILES=samples:tests/Game/Entity/Types/Fixtures:tests/Engine/Sound/Fixtures:tests/Engine/Render/Fixtures:tests/Game/Window/Fixtures:tests/Game/Render/Effect/Fixtures "$fuzzer" \
    >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "The seeds of $name could not be written (full log: $log)." >&2
    return 1
  fi
  if ! "$fuzzer" -runs="$fuzz_runs" -max_total_time="$fuzz_seconds" -seed="$fuzz_seed" -timeout=10 -print_final_stats=1 "$@" \
    "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "The fuzz run of $name found a fault; the input that shows it is named above (full log: $log)." >&2
    return 1
  fi
  {
    echo "$name:"
    grep -E "^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::messages_past_header_checks)" "$log"
  } >"$tree/fuzz/$name.summary"
}

fuzz_readers() { fuzz_target fuzz_archive_readers -max_len=8192 -dict=fuzz/archive.dict; }
# The conversions target runs without entropic scheduling: its bookkeeping of
# the features' frequencies took a fifth of the run in a profile, and a short
# run gains little from it.
fuzz_conversions() { fuzz_target fuzz_conversions -max_len=32768 -entropic=0; }
# Messages are small and decode fast: a run of a few seconds.
fuzz_messages() { fuzz_target fuzz_command_messages -max_len=4096; }
# Each input of the saved games starts a game of the content set from a
# whole save (the seed, written by the target, is one): a few hundred
# inputs, each as long as a save may be and taking up to a second or two.
# The program keeps what a game loaded (its meshes) for the next, which a
# leak check per input would take for leaks.
fuzz_saved_games() {
  fuzz_target fuzz_saved_games -max_len=8000000 -runs="${KVAR_FUZZ_SAVE_RUNS:-300}" \
    -max_total_time=$((fuzz_seconds / 2)) -timeout=60 -detect_leaks=0
}

# Each run is one process on one core. With two cores they go in two lanes,
# each stopping at its first fault: the readers' run (half a minute) then
# the saved games' (a minute), beside the conversions' (three quarters of a
# minute) then the messages' (seconds). One after another they left a core
# idle for the saved games' minute. On a machine busy enough for the runs
# to reach their longest time, the readers' and the conversions' runs still
# run side by side, as before.
run_fuzz() {
  start_phase
  local failed=0
  if [ "$jobs" -ge 2 ]; then
    { fuzz_readers && fuzz_saved_games; } &
    local readers_lane=$!
    { fuzz_conversions && fuzz_messages; } &
    local conversions_lane=$!
    wait "$readers_lane" || failed=1
    wait "$conversions_lane" || failed=1
  else
    fuzz_readers || failed=1
    [ "$failed" -ne 0 ] || fuzz_conversions || failed=1
    [ "$failed" -ne 0 ] || fuzz_messages || failed=1
    [ "$failed" -ne 0 ] || fuzz_saved_games || failed=1
  fi
  [ "$failed" -eq 0 ] || exit 1
  cat "$tree/fuzz/fuzz_archive_readers.summary" "$tree/fuzz/fuzz_conversions.summary" \
    "$tree/fuzz/fuzz_command_messages.summary" "$tree/fuzz/fuzz_saved_games.summary"
  end_phase "fuzz runs"
}

if command -v clang++ >/dev/null; then
  run_fuzz
else
  echo "SKIPPED: the fuzz run needs clang++, which is not installed (.ci/run installs it)." >&2
fi

# The other tests last, the paced ones beside them, then the paced and the
# long games' output once they ended. Their summaries close the output: they
# are printed again after the phase times.
start_phase
log=$tree/ctest.log
ASAN_OPTIONS=$test_asan ctest --test-dir "$tree" -j 2 -R "$paced_tests" --output-on-failure >"$paced_log" 2>&1 &
paced_pid=$!
trap 'kill "$long_pid" "$paced_pid" 2>/dev/null || true' EXIT
set +e
ASAN_OPTIONS=$test_asan ctest --test-dir "$tree" -j "$jobs" -E "$long_tests|$paced_tests" --output-on-failure 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
wait "$paced_pid"
paced_status=$?
wait "$long_pid"
long_status=$?
trap - EXIT
cat "$paced_log" "$long_log"
set -e
end_phase tests
[ "$paced_status" -eq 0 ] || status=$paced_status
[ "$long_status" -eq 0 ] || status=$long_status

echo
print_phases
echo
sed -n '/tests passed, .* tests failed out of/,$p' "$log"
sed -n '/tests passed, .* tests failed out of/,$p' "$paced_log"
sed -n '/tests passed, .* tests failed out of/,$p' "$long_log"
exit "$status"
