#!/usr/bin/env bash
# 60 s headless stage runs of the arm64 build under qemu-user beside the same runs of the x86-64 build:
# the summary lines, with their timing fields (frame_ms_*) taken out, must be the same text.
# Usage: arm64-stage.sh NATIVE_EXE ARM64_RUNNER [LEVEL] (default level 1; SEEDS="1 2 3", SECONDS_PER_RUN=60).
set -euo pipefail
native="$1"
arm="$2"
level="${3:-1}"
seconds="${SECONDS_PER_RUN:-60}"
seeds="${SEEDS:-1 2 3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LANG=C.UTF-8

line() {  # exe tag seed
  local dir="$work/$2-$3"
  mkdir -p "$dir/xdg"
  local start end
  start=$(date +%s.%N)
  XDG_DATA_HOME="$dir/xdg" "$1" --headless --level "$level" --seconds "$seconds" --seed "$3" --autoplay \
      --data-dir "$dir/data" >"$dir/out" 2>"$dir/err" || echo "exit=$?" >>"$dir/out"
  end=$(date +%s.%N)
  echo "$2 seed=$3 wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')s" >&2
  grep -E 'seed=' "$dir/out" | tail -n 1 | sed -E 's/ ?frame_ms_[a-z0-9]+=[0-9.]+//g'
}

status=0
for seed in $seeds; do
  line "$native" x86-64 "$seed" >"$work/native-$seed.txt" &
  line "$arm" arm64 "$seed" >"$work/arm64-$seed.txt" &
done
wait
for seed in $seeds; do
  a="$(cat "$work/native-$seed.txt")"
  b="$(cat "$work/arm64-$seed.txt")"
  if [ "$a" = "$b" ] && [ -n "$a" ]; then
    echo "seed $seed: same  $a"
  else
    echo "seed $seed: DIFFERENT"
    echo "  x86-64: $a"
    echo "  arm64:  $b"
    status=1
  fi
done
exit $status
