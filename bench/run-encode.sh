#!/usr/bin/env bash
# Whole-process encodes of the generated clips (bench/encode): frames per
# second, processor-time frames per second, peak resident memory, bytes per
# second reached and the SHA-256 of each output, checked against
# bench/encode/golden.sha256 (the outputs of the first working encoder;
# every later version must write the same bytes).
#
#   bench/run-encode.sh [--build DIR] [--baseline DIR] [--threads "1 2"]
#                       [--simd "scalar sse2"] [--repeat N]
#                       [--cases "NAME..."] [--guard] [--update-golden]
#
#   --build DIR      build folder whose bench_encode and library run (build)
#   --baseline DIR   also run every case single-threaded with the library of
#                    another build folder (bench/build-baseline.sh builds the
#                    first working encoder's), interleaved with the current
#                    runs, and print the ratios
#   --threads LIST   TAVI_THREADS values to run (default "1 <cores>")
#   --simd LIST      also run each case single-threaded with TAVI_SIMD set to
#                    each of these levels (scalar, sse2, avx2); the other
#                    runs use the best level the processor has
#   --repeat N       every run N times in turn; the best speed is kept and
#                    every output's hash is checked
#   --cases LIST     case names (default: the benchmark set; see
#                    "bench_encode list")
#   --guard          every case, thread counts 1, 2 and 4, and the scalar and
#                    SSE2 levels: checks the hashes
#   --update-golden  writes the hashes of this run as the golden ones
# Columns: fps = frames / wall seconds in the encoder calls; cpu-fps =
# frames / processor seconds of all threads in them (the steadier figure of a
# single thread on a loaded machine); load = 1-minute load average after the
# run. Exits 1 when an output differs from its golden hash or an encode fails.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=build
baseline=""
threads="1 $(nproc)"
simd=""
repeat=1
cases=""
guard=0
update=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --baseline) baseline=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --simd) simd=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    --guard) guard=1; threads="1 2 4"; simd="scalar sse2"; shift ;;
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
current_lib="$(cd "$build" && pwd)/lib"
[ -z "$baseline" ] || baseline_lib="$(cd "$baseline" && pwd)/lib"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
declare -A fps_of cpu_of peak_of hash_of load_of rate_of
new_golden="$work/golden.sha256"
: >"$new_golden"

printf 'load average at start: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"

# run KEY LIBDIR THREADS SIMD CASE: one encode; keeps the best speed of KEY.
run() {
  local key=$1 libdir=$2 n=$3 level=$4 name=$5 out="$work/run.tav" line
  if ! line=$(LD_LIBRARY_PATH="$libdir" TAVI_THREADS="$n" TAVI_SIMD="$level" "$bin" "$name" "$out"); then
    echo "$key: the encode failed" >&2
    hash_of[$key]=failed
    failures=$((failures + 1))
    return
  fi
  local fps peak rate cpu hash cpufps
  read -r frames _ fps peak rate cpu <<<"$line"
  hash=$(sha256sum "$out" | cut -d' ' -f1)
  rm -f "$out"
  cpufps=$(awk -v f="$frames" -v c="$cpu" 'BEGIN {printf "%.3f", (c > 0) ? f / c : 0}')
  if [ -n "${hash_of[$key]:-}" ] && [ "${hash_of[$key]}" != "$hash" ]; then
    echo "$key: the output changed between repeats" >&2
    failures=$((failures + 1))
  fi
  hash_of[$key]=$hash
  if [ -z "${fps_of[$key]:-}" ] || awk -v a="$fps" -v b="${fps_of[$key]}" 'BEGIN {exit !(a > b)}'; then
    fps_of[$key]=$fps
  fi
  if [ -z "${cpu_of[$key]:-}" ] || awk -v a="$cpufps" -v b="${cpu_of[$key]}" 'BEGIN {exit !(a > b)}'; then
    cpu_of[$key]=$cpufps
  fi
  peak_of[$key]=$peak
  rate_of[$key]=$rate
  load_of[$key]=$(cut -d' ' -f1 /proc/loadavg)
}

# Every configuration of one case, in turn, repeat times.
configs() {
  local name=$1
  [ -z "$baseline" ] || echo "baseline|$baseline_lib|1|"
  for n in $threads; do echo "current|$current_lib|$n|"; done
  for level in $simd; do echo "current-$level|$current_lib|1|$level"; done
}

printf '%-24s %-15s %-4s %-8s %-8s %-8s %-6s %-8s %-16s %s\n' case library thr fps cpu-fps "peak MiB" load bytes/s sha256 golden
for name in $cases; do
  for ((r = 0; r < repeat; r++)); do
    while IFS='|' read -r label libdir n level; do
      run "$label.$n.$name" "$libdir" "$n" "$level" "$name"
    done < <(configs "$name")
  done
  expected=$(awk -v n="$name" '$2 == n {print $1}' "$golden" 2>/dev/null || true)
  while IFS='|' read -r label libdir n level; do
    key="$label.$n.$name"
    hash=${hash_of[$key]:-failed}
    if [ "$hash" = failed ]; then
      verdict=FAILED
    elif [ -z "$expected" ]; then
      verdict=none
    elif [ "$hash" = "$expected" ]; then
      verdict=same
    else
      verdict=DIFFERENT
      [ $update -eq 1 ] || failures=$((failures + 1))
    fi
    if [ "$hash" != failed ] && ! grep -q " $name\$" "$new_golden"; then
      printf '%s  %s\n' "$hash" "$name" >>"$new_golden"
    fi
    printf '%-24s %-15s %-4s %-8s %-8s %-8s %-6s %-8s %-16s %s\n' "$name" "$label" "$n" \
      "${fps_of[$key]:-}" "${cpu_of[$key]:-}" \
      "$(awk -v k="${peak_of[$key]:-0}" 'BEGIN {printf "%.1f", k / 1024}')" "${load_of[$key]:-}" \
      "${rate_of[$key]:-}" "${hash:0:16}" "$verdict"
  done < <(configs "$name")
done

if [ -n "$baseline" ]; then
  echo
  echo "against the baseline (fps ratio; cpu-fps ratio in brackets):"
  for name in $cases; do
    base=${fps_of["baseline.1.$name"]:-}
    basecpu=${cpu_of["baseline.1.$name"]:-}
    [ -n "$base" ] || continue
    line="  $(printf '%-24s' "$name")"
    for n in $threads; do
      now=${fps_of["current.$n.$name"]:-}
      nowcpu=${cpu_of["current.$n.$name"]:-}
      [ -n "$now" ] && line+=$(awk -v a="$now" -v b="$base" -v c="$nowcpu" -v d="$basecpu" -v n="$n" \
        'BEGIN {printf "  %s thread(s) %.2fx (%.2fx)", n, a / b, c / d}')
    done
    echo "$line"
  done
fi
first=${threads%% *}
if [ "$threads" != "$first" ]; then
  echo
  echo "threads against $first thread(s) (fps ratio):"
  for name in $cases; do
    one=${fps_of["current.$first.$name"]:-}
    [ -n "$one" ] || continue
    line="  $(printf '%-24s' "$name")"
    for n in $threads; do
      [ "$n" = "$first" ] && continue
      now=${fps_of["current.$n.$name"]:-}
      [ -n "$now" ] && line+=$(awk -v a="$now" -v b="$one" -v n="$n" 'BEGIN {printf "  %s: %.2fx", n, a / b}')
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
