#!/usr/bin/env bash
# Headless summary lines of every stage, for a few seeds, with and without the bot, plus the whole
# application played by the bot; timing fields (frame_ms_*) are stripped so two runs of the same build
# print the same text. A refactoring that keeps behaviour keeps this output byte for byte:
#   scripts/summary-baseline.sh > before.txt   (old build)   ...   scripts/summary-baseline.sh | diff before.txt -
# Usage: summary-baseline.sh [EXE] (default build/release/nightfield). SECONDS_PER_RUN, SEEDS, JOBS adjust it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$here/build/release/nightfield}"
seconds="${SECONDS_PER_RUN:-90}"
seeds="${SEEDS:-1 2 3}"
jobs="${JOBS:-6}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LANG=C.UTF-8

runs=()
for level in 1 2 3 4; do
  for seed in $seeds; do
    runs+=("level=$level seed=$seed bot=no|--level $level --seed $seed")
    runs+=("level=$level seed=$seed bot=yes|--level $level --seed $seed --autoplay")
  done
done
for seed in $seeds; do
  runs+=("app seed=$seed bot=yes|--seed $seed --autoplay")
done

run_one() {
  local index="$1" label="$2" flags="$3"
  local dir="$work/$index"
  mkdir -p "$dir/xdg"
  # shellcheck disable=SC2086
  XDG_DATA_HOME="$dir/xdg" "$exe" --headless --seconds "$seconds" $flags --data-dir "$dir/data" \
      >"$dir/out" 2>"$dir/err" || echo "exit=$?" >>"$dir/out"
  {
    printf '%s: ' "$label"
    grep -E 'seed=' "$dir/out" | tail -n 1 | sed -E 's/ ?frame_ms_[a-z0-9]+=[0-9.]+//g'
  } >"$dir/line"
}

i=0
for entry in "${runs[@]}"; do
  run_one "$i" "${entry%%|*}" "${entry#*|}" &
  i=$((i + 1))
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
done
wait
for ((k = 0; k < i; k++)); do cat "$work/$k/line"; done
