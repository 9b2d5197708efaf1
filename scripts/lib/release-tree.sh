# Sourced, from the top of the tree. The one optimised tree (build/release)
# of the tool and the headless player: the samples' run, the sample game and
# the conversion benchmarks all build there, so whichever runs second builds
# nothing the first built. The tests have their own trees.
#
#     build_release TARGET...    configures the tree (once) and builds the targets
#
# KVAR_JOBS sets the build's jobs (every core by default).
release_tree=build/release
release_tool=$release_tree/src/Vextrel/vextrel
release_player=$release_tree/tests/HeadlessPlayer/headless_player

build_release() {
  cmake -S . -B "$release_tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVAR_TESTS=OFF >/dev/null
  cmake --build "$release_tree" -j "${KVAR_JOBS:-$(nproc)}" --target "$@"
}
