#!/usr/bin/env bash
# The web build under node plays as the native game: for a few command lines, both runs give
# the same summary, log, world dumps and drawn frame (to the byte), and the same sound (the
# game's own mixer on both; the two builds' maths libraries may round apart).
#   web/compare-native.sh NATIVE_TOYCLAW WEB_TOYCLAW_JS
set -euo pipefail
native=$1
web=$2
content=$(dirname "$native")/content
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

runs=(
  "--scene e_01 --autoplay --seconds 30"
  "--autoplay --seconds 90 --seed 7"
  "--scene e_01 --seconds 12 --fps 30 --seed 3"
)
failed=0
for i in "${!runs[@]}"; do
  args=(--headless --content "$content" ${runs[$i]})
  for side in native web; do
    out=$work/$side$i
    mkdir -p "$out"
    cmd=("$native")
    [ $side = web ] && cmd=(node --no-experimental-fetch "$web")
    "${cmd[@]}" "${args[@]}" --prefs "$out/prefs.db" --log "$out/log.txt" \
      --dump 5:"$out/dump5.json" --dump 10:"$out/dump10.json" --screenshot 8:"$out/frame8.png" \
      --audio-out "$out/mix.wav" >"$out/summary.txt" 2>"$out/stderr.txt" ||
      { echo "compare: the $side run of '${runs[$i]}' failed:"; cat "$out/stderr.txt"; failed=1; }
  done
  same=1
  for f in summary.txt log.txt dump5.json dump10.json frame8.png; do
    # The two builds write PNG files with different encoders: a frame is compared by its pixels.
    if [ $f = frame8.png ]; then check=(node "$here/png.js"); else check=(cmp -s); fi
    "${check[@]}" "$work/native$i/$f" "$work/web$i/$f" || { echo "compare: $f differs for '${runs[$i]}'";
      diff "$work/native$i/$f" "$work/web$i/$f" | head -5; same=0; failed=1; }
  done
  # The mix: the difference at least 60 dB below the native mix.
  if mix=$(node "$here/wav.js" "$work/native$i/mix.wav" "$work/web$i/mix.wav" 60); then :; else
    echo "compare: the sound differs for '${runs[$i]}': the difference is only $mix below the native mix"; same=0; failed=1
  fi
  [ $same = 1 ] && echo "compare: '${runs[$i]}': summary, log ($(wc -l <"$work/web$i/log.txt") lines), dumps and a drawn frame equal, sound $mix apart: $(cat "$work/web$i/summary.txt")"
done
exit $failed
