#!/usr/bin/env bash
# The game's sound on the desktop's sound servers: a private PulseAudio, then a private PipeWire (with
# WirePlumber and pipewire-pulse), each with a null sink as the only output and the game alone on it.
#   bench/sound_servers.sh [--busy] [--env NAME=VALUE]... [--only pulse|pipewire] [BUILD_DIR] [RUNS] [STROKES]
# Every run plays STROKES (20) strokes through the game's wave players and sound output (build/sound_strokes),
# with SDL choosing its driver as it does in the game, while `parec` records the null sink's monitor with a
# 12 ms latency asked for: no lower than the game's own stream asks, so that the recorder does not make
# the server's cycle shorter than the game alone would have it. The driver notes every key and every piece of the recording on CLOCK_MONOTONIC,
# maps the sink's frames onto that clock (the piece that came the soonest after its frames sets it; see
# sound_strokes.cpp), finds each stroke's sound in the recording sample by sample against its file (whole,
# both sides, every sample within 1), and gives the time from the key to its first frame on the server.
# On each server the game chooses its driver as it does for a player: SDL's PulseAudio driver, on PulseAudio
# and through pipewire-pulse on PipeWire (`--env ZINTRA_SOUND_DEVICE=pipewire --only pipewire` measures SDL's
# PipeWire driver instead). The PipeWire graph runs at 44.1 kHz here, so that nothing is
# resampled and the samples can be compared; a desktop's at 48 kHz resamples the game's stream.
# Installs nothing. Needs: pulseaudio and pulseaudio-utils (pactl, parec); pipewire, pipewire-pulse and
# wireplumber (Debian packages of the same names) for the second server; stress-ng, where --busy is to use it.
#
# A sound that is not whole is followed through the recording, and its gaps (the frames of silence the
# stream put in, and the frames lost) are printed. Each server's summary gives, over all its runs: the
# strokes with gaps of silence (the stream ran dry), the strokes not whole (frames lost with no silence in
# their place are more likely the recorder's, late to read), the key-to-first-sample median, 90th
# percentile and maximum, and the media.role the server shows for the stream (`pactl list sink-inputs`;
# on PipeWire `pw-dump` as well).
# Options, before the arguments:
#   --busy            every core but one busy for the strokes (stress-ng --cpu N-1 where it is installed,
#                     a shell loop per core where not), as on a machine that builds while the game plays
#   --hogs N          as --busy, with N busy processes (a heavier load than the cores)
#   --env NAME=VALUE  in the game's environment, on both servers (a setting to measure); more than once
#   --only pulse|pipewire   one server alone
#   --keep DIR        each run's recording and output kept in DIR
set -uo pipefail
busy=0
hogs=$(($(nproc) - 1))
only=""
keep=""
game_env=()
while [ $# -gt 0 ]; do
  case "$1" in
    --busy) busy=1; shift ;;
    --hogs) busy=1; hogs="$2"; shift 2 ;;
    --env) game_env+=("$2"); shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --keep) keep="$(mkdir -p "$2" && cd "$2" && pwd)"; shift 2 ;;
    *) break ;;
  esac
done
build="$(cd "${1:-build}" && pwd)"
runs="${2:-3}"
strokes="${3:-20}"
work="$(mktemp -d)"
pids=()
load_pids=()
busy_stop() {
  for p in "${load_pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  load_pids=()
}
cleanup() {
  busy_stop
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

busy_start() {
  [ "$busy" = 1 ] || return 0
  local n=$hogs
  [ "$n" -ge 1 ] || n=1
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$n" --timeout 900s >/dev/null 2>&1 &
    load_pids+=($!)
  else
    for ((i = 0; i < n; i++)); do
      (while :; do :; done) &
      load_pids+=($!)
    done
  fi
  sleep 1
}

need() { command -v "$1" >/dev/null || { echo "missing $1 (Debian package $2): skipped"; return 1; }; }

# A fresh runtime, configuration and state directory each: nothing of the user's own server is touched,
# and no volume or route a session manager remembers carries over.
fresh() {
  export XDG_RUNTIME_DIR="$work/$1/run" XDG_CONFIG_HOME="$work/$1/config" XDG_STATE_HOME="$work/$1/state"
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
  export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
  unset PULSE_SERVER PULSE_LATENCY_MSEC SDL_AUDIODRIVER ZINTRA_SOUND_DEVICE
}

wait_for_server() {
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "the server did not start"; return 1
}

# What the server says of the sink and the game's stream while the strokes play, and the stream's role
# as the server shows it (into $work/role.txt).
show_latencies() {
  sleep 4
  pactl list sinks | awk '/Name: zintra_null/ {on=1} on && /Latency/ {print "  sink", $0; exit}'
  pactl list sink-inputs | grep -E 'media.name|media.role|Latency|Buffer' | sed 's/^\s*/  stream /'
  local role
  role="pactl $(pactl list sink-inputs | awk -F' = ' '
    function done() { if (ours && !found) { print (r == "" ? "none" : r); found = 1; exit } }
    /^Sink Input/ {done(); ours = 0; r = ""} /media.name = "Zintra"/ {ours = 1}
    $1 ~ /^[ \t]*media.role$/ {r = $2; gsub(/"/, "", r)}
    END {done(); if (!found) print "no stream"}')"
  if command -v pw-dump >/dev/null && pw-dump >"$work/dump.json" 2>/dev/null; then
    role+=", pw-dump $(awk '/^  \{/ {name = 0; r = ""} /"node.name": "Zintra"/ {name = 1}
      /"media.role":/ {r = $2; gsub(/[",]/, "", r)} /^  \}/ && name {print (r == "" ? "none" : r); found = 1; exit}
      END {if (!found) print "no stream"}' "$work/dump.json")"
  fi
  echo "  role $role"
  echo "$role" >"$work/role.txt"
}

strike() {
  local name="$1" label="$2"
  shift 2
  local all="$work/strokes.txt" role="" broken=0 dry=0 gaps="" drivers="" run
  : >"$all"
  busy_start
  for ((run = 1; run <= runs; run++)); do
    echo "-- $name, $label, run $run (load average $(cut -d' ' -f1-3 /proc/loadavg))"
    rm -f "$work/role.txt"
    show_latencies &
    (cd "$build" && env "$@" "${game_env[@]}" ./sound_strokes "$strokes" "$work/$name.raw" -- \
      parec --raw --format=s16le --rate=44100 --channels=2 --latency-msec=12 -d zintra_null.monitor) |
      tee "$work/run.txt" | grep -vE '^stroke .* whole, bit for bit'
    wait $!
    [ -n "$keep" ] && cp "$work/$name.raw" "$keep/$name-$run.raw" && cp "$work/run.txt" "$keep/$name-$run.txt"
    grep -oE 'key_to_first_sample_ms -?[0-9.]+' "$work/run.txt" | awk '{print $2}' >>"$all"
    broken=$((broken + $(awk '/^strokes_not_whole/ {print $2}' "$work/run.txt")))
    dry=$((dry + $(awk '/^strokes_not_whole/ {v = $6; sub(",", "", v); print v}' "$work/run.txt")))
    gaps+="$(grep -oE 'gaps of \[[-/0-9 ]*\]' "$work/run.txt" | tr -d '[]' | awk '{for (i = 3; i <= NF; i++) printf " %s", $i}')"
    [ -z "$role" ] && [ -f "$work/role.txt" ] && role="$(cat "$work/role.txt")"
    drivers+=" $(awk '/^sdl_audio_driver/ {print $2}' "$work/run.txt")"
  done
  busy_stop
  summary+="$name, $label$([ "$busy" = 1 ] && echo ", $hogs busy"): $dry of $((runs * strokes)) strokes with gaps"
  summary+=" of silence, $broken not whole$([ -n "$gaps" ] && echo " (gaps, silence/-lost frames:$gaps)"), key to first sample $(sort -n "$all" | awk '
    {v[NR] = $1} END {if (!NR) {print "none"; exit}
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      r = 0.9 * (NR - 1) + 1; lo = int(r); hi = lo < NR ? lo + 1 : lo
      printf "median %.1f ms, p90 %.1f ms, max %.1f ms", m, v[lo] + (v[hi] - v[lo]) * (r - lo), v[NR]}'), role ${role:-not seen}, SDL's driver$drivers"$'\n'
}

setup_sink() {
  echo "== $1: $(pactl info | awk -F': ' '/Server Name|Server Version/ {printf "%s ", $2}')"
  pactl load-module module-null-sink sink_name=zintra_null rate=44100 channels=2 format=s16le >/dev/null ||
    return 1
  pactl set-default-sink zintra_null
  sleep 0.5
}

summary=""
[ ${#game_env[@]} -gt 0 ] && echo "== the game's environment: ${game_env[*]}"
if [ "$only" != pipewire ] && need pulseaudio pulseaudio && need pactl pulseaudio-utils &&
  need parec pulseaudio-utils; then
  fresh pulse
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    -L module-native-protocol-unix -L module-always-sink >"$work/pulse.log" 2>&1 &
  pids+=($!)
  wait_for_server && setup_sink PulseAudio && strike PulseAudio "the game's choice"
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null
fi

if [ "$only" != pulse ] && need pipewire pipewire && need wireplumber wireplumber &&
  need pipewire-pulse pipewire-pulse && need pactl pulseaudio-utils && need parec pulseaudio-utils; then
  fresh pipewire
  mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d"
  echo 'context.properties = { default.clock.rate = 44100 default.clock.allowed-rates = [ 44100 ] }' \
    >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/44100.conf"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/dbus.log" 2>&1 &
  pids+=($!)
  sleep 0.3
  pipewire >"$work/pipewire.log" 2>&1 & pids+=($!)
  pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 & pids+=($!)
  sleep 0.5
  wireplumber >"$work/wireplumber.log" 2>&1 & pids+=($!)
  if wait_for_server && sleep 1 && setup_sink PipeWire; then
    strike PipeWire "the game's choice"
  fi
fi
echo "== summary"
printf '%s' "$summary"
