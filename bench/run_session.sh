#!/usr/bin/env bash
# Measures the game against its floors, from outside, under a private Xvfb, with interleaved runs (the
# machine is shared, so only ratios count). Usage: bench/run_session.sh BUILD_DIR [DISPLAY_NUMBER] [RUNS]
# BUILD_DIR holds the game (zintra) and is its working directory; the floors and the measuring program
# come from this tree's build/bench/. With BEFORE_DIR set to another build, its game joins the interleaved
# start-up runs as "before", so that two builds are compared under the same load.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game_dir="$(cd "${1:?build directory}" && pwd)"
display=":${2:-93}"
runs="${3:-15}"
tools="$here/build/bench"
Xvfb "$display" -screen 0 1280x1024x24 -br -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
export DISPLAY="$display"
sleep 1
cd "$game_dir"
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
declare -A times
who_all=(game floor floor_audio)
[[ -n "${BEFORE_DIR:-}" ]] && who_all+=(before)
for ((i = 0; i < runs; i++)); do
  for who in "${who_all[@]}"; do
    case $who in
      game) cmd=("$game_dir/zintra") ;;
      before) cmd=("$BEFORE_DIR/zintra"); cd "$BEFORE_DIR" ;;
      floor) cmd=("$tools/bare_title") ;;
      floor_audio) cmd=("$tools/bare_title_audio") ;;
    esac
    t=$("$tools/measure_session" first-frame "${cmd[@]}" | awk '/first_frame_ms/ {print $2}')
    cd "$game_dir"
    times[$who]+="$t "
  done
done
for who in "${who_all[@]}"; do
  echo "first_frame_ms_median $who $(tr ' ' '\n' <<<"${times[$who]}" | grep . | median)"
done
echo "== title: game";             "$tools/measure_session" title "$game_dir/zintra"
echo "== title: floor";            "$tools/measure_session" title "$tools/bare_title"
echo "== title: floor with audio"; "$tools/measure_session" title "$tools/bare_title_audio"
echo "== match: game";             "$tools/measure_session" match "$game_dir/zintra"
echo "== match: floor";            "$tools/measure_session" match "$tools/bare_match"
echo "== match: floor with audio"; "$tools/measure_session" match "$tools/bare_match_audio"
if [[ -x "$game_dir/tick_period" ]]; then
  echo "== tick period (X server)"; "$game_dir/tick_period"
fi
