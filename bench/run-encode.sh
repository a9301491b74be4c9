#!/usr/bin/env bash
# Whole-process encodes of the generated clips (bench/encode): frames per
# second, peak resident memory, bytes per second reached and the SHA-256 of
# each output, checked against bench/encode/golden.sha256 (the outputs of
# the first working encoder; every later version must write the same bytes).
#
#   bench/run-encode.sh [--build DIR] [--baseline DIR] [--threads "1 2"]
#                       [--cases "NAME..."] [--guard] [--update-golden]
#
#   --build DIR      build folder whose bench_encode and library run (build)
#   --baseline DIR   also run every case single-threaded with the library of
#                    another build folder (for example one built from an
#                    older commit), side by side, and print the ratios
#   --threads LIST   TAVI_THREADS values to run (default "1 <cores>")
#   --cases LIST     case names (default: the benchmark set; see
#                    "bench_encode list")
#   --guard          every case, thread counts 1, 2 and 4: checks the hashes
#   --update-golden  writes the hashes of this run as the golden ones
# Exits 1 when an output differs from its golden hash or an encode fails.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=build
baseline=""
threads="1 $(nproc)"
cases=""
guard=0
update=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --baseline) baseline=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    --guard) guard=1; threads="1 2 4"; shift ;;
    --update-golden) update=1; shift ;;
    *) echo "run-encode.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

bin="$build/bench/bench_encode"
[ -x "$bin" ] || { echo "run-encode.sh: $bin is missing (build the bench_encode target)" >&2; exit 2; }
golden="$here/encode/golden.sha256"
if [ -z "$cases" ]; then
  if [ $guard -eq 1 ]; then
    cases=$("$bin" list | awk '{print $1}')
  else
    cases=$("$bin" list | awk '$2 == "bench" {print $1}')
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
declare -A fps_of
new_golden="$work/golden.sha256"
: >"$new_golden"

printf 'load average at start: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %-9s %-7s %-9s %-9s %-12s %-16s %s\n' case library threads fps "peak MiB" "bytes/s" sha256 golden

# run LABEL LIBDIR THREADS CASE
run() {
  local label=$1 libdir=$2 n=$3 name=$4 out="$work/$name.$1.$3.tav" line
  if ! line=$(LD_LIBRARY_PATH="$libdir" TAVI_THREADS="$n" "$bin" "$name" "$out"); then
    printf '%-28s %-9s %-7s failed\n' "$name" "$label" "$n"
    failures=$((failures + 1))
    return
  fi
  local fps peak rate hash expected verdict
  read -r _ _ fps peak rate <<<"$line"
  hash=$(sha256sum "$out" | cut -d' ' -f1)
  expected=$(awk -v n="$name" '$2 == n {print $1}' "$golden" 2>/dev/null || true)
  if [ -z "$expected" ]; then
    verdict="none"
  elif [ "$hash" = "$expected" ]; then
    verdict="same"
  else
    verdict="DIFFERENT"
    [ $update -eq 1 ] || failures=$((failures + 1))
  fi
  grep -q " $name\$" "$new_golden" || printf '%s  %s\n' "$hash" "$name" >>"$new_golden"
  fps_of["$label.$n.$name"]=$fps
  printf '%-28s %-9s %-7s %-9s %-9s %-12s %-16s %s\n' "$name" "$label" "$n" "$fps" \
    "$(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}')" "$rate" "${hash:0:16}" "$verdict"
  rm -f "$out"
}

for name in $cases; do
  if [ -n "$baseline" ]; then run baseline "$(cd "$baseline" && pwd)/lib" 1 "$name"; fi
  for n in $threads; do run current "$(cd "$build" && pwd)/lib" "$n" "$name"; done
done

if [ -n "$baseline" ] && [ -n "$threads" ]; then
  echo
  echo "speed against the baseline (fps ratio):"
  for name in $cases; do
    base=${fps_of["baseline.1.$name"]:-}
    [ -n "$base" ] || continue
    line="  $name:"
    for n in $threads; do
      now=${fps_of["current.$n.$name"]:-}
      [ -n "$now" ] && line+=$(awk -v a="$now" -v b="$base" -v n="$n" 'BEGIN {printf " %s thread(s) %.2fx", n, a / b}')
    done
    echo "$line"
  done
fi
printf 'load average at end: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"

if [ $update -eq 1 ]; then
  # The cases of this run replace theirs; the others keep their hashes.
  { awk 'NR == FNR {seen[$2] = 1; next} !($2 in seen)' "$new_golden" "$golden" 2>/dev/null || true
    cat "$new_golden"; } | sort -k2 >"$work/merged"
  cp "$work/merged" "$golden"
  echo "golden hashes of $(wc -l <"$new_golden") case(s) written to $golden"
fi
if [ $failures -ne 0 ]; then
  echo "run-encode.sh: $failures encode(s) failed or differ from the golden output" >&2
  exit 1
fi
