#!/usr/bin/env bash
# Times the content baker: a clean bake of content/ and a bake with nothing changed.
#   bench/bake.sh [BUILD_DIR] [RUNS]     (default build-bench, 5 runs; prints the median)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-5}"
bake="$(find "$build" -name toyclaw_bake -type f -perm -u+x | head -n 1)"
if [ -z "$bake" ]; then
  echo "bench/bake.sh: no toyclaw_bake under $build (build the toyclaw_bake target first)" >&2
  exit 2
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {  # label, extra baker options...
  local label="$1"; shift
  local clean=() warm=()
  for _ in $(seq "$runs"); do
    rm -rf "$out/baked"
    t=$(date +%s%N); "$bake" --source "$root/content" --out "$out/baked" "$@" > /dev/null; clean+=("$(ms "$t")")
    t=$(date +%s%N); "$bake" --source "$root/content" --out "$out/baked" "$@" > /dev/null; warm+=("$(ms "$t")")
  done
  printf '%-22s clean bake %5s ms   up to date %4s ms   (median of %s)\n' "$label" \
    "$(printf '%s\n' "${clean[@]}" | median)" "$(printf '%s\n' "${warm[@]}" | median)" "$runs"
}

echo "content: $(find "$root/content" -type f | wc -l) source files; baker: $bake"
measure "all cores (max 8)"
measure "one thread" --threads 1
