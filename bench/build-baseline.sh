#!/usr/bin/env bash
# Builds the encoder library of the first working encoder, the one that
# wrote bench/encode/golden.sha256 and that every speed figure is measured
# against: commit f431e48 (the last commit before the speed work and the
# mixer), checked out as a detached git worktree outside the repository.
#
#   bench/build-baseline.sh [BUILD_DIR] [SOURCE_DIR]
#       BUILD_DIR   default build-perf-baseline (its lib/ then serves
#                   bench/run-encode.sh --baseline BUILD_DIR)
#       SOURCE_DIR  default /tmp/tavi-baseline-src
#
# Only the library is built: bench_encode of the current build runs it
# through LD_LIBRARY_PATH, so both sides encode the same generated clips.
set -euo pipefail
commit=f431e48
build=${1:-build-perf-baseline}
src=${2:-/tmp/tavi-baseline-src}
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ ! -e "$src/.git" ]; then
  git -C "$repo" worktree add --detach "$src" "$commit"
fi
[ "$(git -C "$src" rev-parse --short=7 HEAD)" = "$commit" ] ||
  { echo "build-baseline.sh: $src is not at $commit" >&2; exit 2; }
cmake -S "$src" -B "$build" -G Ninja -Wno-dev --log-level=WARNING -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQEL_BUILD_GUI=OFF -DQEL_BUILD_BENCH=OFF
cmake --build "$build" -j2 --target tavimake
echo "baseline library: $build/lib (commit $commit)"
