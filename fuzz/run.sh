#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while:
#   fuzz/run.sh <build folder> <seconds per target>
# New inputs found go to <build>/fuzz-corpus/<name>/ (the seed corpus in the
# source tree is only read); a crash leaves its input in <build>/fuzz-crashes/.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
source_dir=$(cd "$(dirname "$0")" && pwd)
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  work="$build/fuzz-corpus/$name"
  crashes="$build/fuzz-crashes/$name"
  mkdir -p "$work" "$crashes"
  echo "== $name: $seconds s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$work" "$source_dir/corpus/$name"; then
    echo "== $name FAILED; inputs in $crashes" >&2
    status=1
  fi
done
exit $status
