#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz on its seed corpus for SECONDS each (default 600), at most JOBS
# at a time (default 2), and prints one line per target with its executions. A crash, a sanitizer report
# or a leak fails the run; the input that caused it is kept in build/fuzz/artifacts/<target>/.
# The corpus grown by a run goes to build/fuzz/corpus/<target>/ (the seeds in fuzz/corpus stay as they are).
set -uo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
JOBS=${JOBS:-2}
TARGETS=${TARGETS:-"nrbf save_records data_loaders host"}
# The host target's panels load the atlas pages and sounds that the release build made.
export NIGHTFIELD_BUILD_ASSETS=${NIGHTFIELD_BUILD_ASSETS:-$PWD/build/release/assets}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LANG=C.UTF-8
export XDG_DATA_HOME=$PWD/build/fuzz/xdg
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local t=$1
  local corpus=build/fuzz/corpus/$t art=build/fuzz/artifacts/$t/ log=build/fuzz/logs/$t.log
  mkdir -p "$corpus" "$art" build/fuzz/logs
  # Leaks are checked after every input, except for the host target: its live shell is never torn down,
  # so what it holds at exit is not a leak of any one input.
  local leaks=1
  [ "$t" = host ] && leaks=0
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=$leaks:allocator_may_return_null=1} build/fuzz/fuzz/fuzz_$t -max_total_time="$SECONDS_EACH" -print_final_stats=1 -rss_limit_mb=4096 \
      -max_len=65536 -timeout=30 -artifact_prefix="$art" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  local cov
  cov=$(grep -ao 'cov: [0-9]*' "$log" | tail -1)
  echo "fuzz_$t: ${runs:-0} executions in ${SECONDS_EACH}s (${cov:-cov: ?}), exit $rc"
  if [ $rc -ne 0 ]; then tail -40 "$log"; fi
  return $rc
}

fail=0
pids=()
names=()
for t in $TARGETS; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if [ ${#pids[@]} -ge "$JOBS" ]; then
    wait "${pids[0]}" || fail=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exit $fail
