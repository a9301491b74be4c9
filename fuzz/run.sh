#!/usr/bin/env bash
# Runs libFuzzer targets of a fuzz build for a while:
#   fuzz/run.sh <build folder> <seconds per target> [name...]
# Without names every target of the build runs. New inputs found go to
# <build>/fuzz-corpus/<name>/ (the seed corpus in the source tree is only
# read); a crash leaves its input in <build>/fuzz-crashes/<name>/. Each run's
# output is kept in <build>/fuzz-logs/<name>.log, and its last lines (runs,
# coverage, features) are shown.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
shift 2 || shift $#
source_dir=$(cd "$(dirname "$0")" && pwd)

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$build/fuzz/fuzz_$name"); done
else
  targets=("$build"/fuzz/fuzz_*)
fi

status=0
mkdir -p "$build/fuzz-logs"
for target in "${targets[@]}"; do
  [ -x "$target" ] || { echo "== ${target##*/}: not built" >&2; status=1; continue; }
  name=${target##*/fuzz_}
  work="$build/fuzz-corpus/$name"
  crashes="$build/fuzz-crashes/$name"
  log="$build/fuzz-logs/$name.log"
  mkdir -p "$work" "$crashes"
  echo "== $name: $seconds s"
  # Inputs up to 64 KiB: whole small video files fit.
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 \
       -timeout=30 -rss_limit_mb=2048 -artifact_prefix="$crashes/" \
       "$work" "$source_dir/corpus/$name" >"$log" 2>&1; then
    echo "== $name FAILED; inputs in $crashes, output in $log" >&2
    status=1
  fi
  grep -E "^#[0-9]+.*(DONE|pulse)|stat::number_of_executed_units|cov:" "$log" | tail -2 || true
done
exit $status
