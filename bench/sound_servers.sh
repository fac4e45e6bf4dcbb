#!/usr/bin/env bash
# The game's sound on the desktop's sound servers: a private PulseAudio, then a private PipeWire (with
# WirePlumber and pipewire-pulse), each with a null sink as the only output and the game alone on it.
#   bench/sound_servers.sh [BUILD_DIR] [RUNS] [STROKES]
# Every run plays STROKES (20) strokes through the game's wave players and sound output (build/sound_strokes),
# with SDL choosing its driver as it does in the game, while `parec` records the null sink's monitor with a
# 12 ms latency asked for: no lower than the game's own stream asks, so that the recorder does not make
# the server's cycle shorter than the game alone would have it. The driver notes every key and every piece of the recording on CLOCK_MONOTONIC,
# maps the sink's frames onto that clock (the piece that came the soonest after its frames sets it; see
# sound_strokes.cpp), finds each stroke's sound in the recording sample by sample against its file (whole,
# both sides, every sample within 1), and gives the time from the key to its first frame on the server.
# On PipeWire the runs are made twice: SDL's choice (its PulseAudio driver, on pipewire-pulse), then SDL's
# own PipeWire driver (ZINTRA_SOUND_DEVICE=pipewire, as a player would name it). The PipeWire graph runs at 44.1 kHz here, so that nothing is
# resampled and the samples can be compared; a desktop's at 48 kHz resamples the game's stream.
# Installs nothing. Needs: pulseaudio and pulseaudio-utils (pactl, parec); pipewire, pipewire-pulse and
# wireplumber (Debian packages of the same names) for the second server.
set -uo pipefail
build="$(cd "${1:-build}" && pwd)"
runs="${2:-3}"
strokes="${3:-20}"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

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

# What the server says of the sink and the game's stream while the strokes play.
show_latencies() {
  sleep 4
  pactl list sinks | awk '/Name: zintra_null/ {on=1} on && /Latency/ {print "  sink", $0; exit}'
  pactl list sink-inputs | grep -E 'media.name|Latency|Buffer' | sed 's/^\s*/  stream /'
}

strike() {
  local name="$1" label="$2"
  shift 2
  for ((run = 1; run <= runs; run++)); do
    echo "-- $name, $label, run $run"
    show_latencies &
    (cd "$build" && env "$@" ./sound_strokes "$strokes" "$work/$name.raw" -- \
      parec --raw --format=s16le --rate=44100 --channels=2 --latency-msec=12 -d zintra_null.monitor) |
      grep -vE '^stroke .* whole, bit for bit' | tee "$work/run.txt"
    wait $!
    summary+="$name, $label, run $run: $(awk '/^whole_sounds/ {printf "%s of %s whole, ", $2, $4}
      /^key_to_first_sample_ms_median/ {printf "key to first sample median %s ms, ", $2}
      /^key_to_first_sample_ms_max/ {printf "max %s ms", $2}' "$work/run.txt")"$'\n'
  done
}

setup_sink() {
  echo "== $1: $(pactl info | awk -F': ' '/Server Name|Server Version/ {printf "%s ", $2}')"
  pactl load-module module-null-sink sink_name=zintra_null rate=44100 channels=2 format=s16le >/dev/null ||
    return 1
  pactl set-default-sink zintra_null
  sleep 0.5
}

summary=""
if need pulseaudio pulseaudio && need pactl pulseaudio-utils && need parec pulseaudio-utils; then
  fresh pulse
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    -L module-native-protocol-unix -L module-always-sink >"$work/pulse.log" 2>&1 &
  pids+=($!)
  wait_for_server && setup_sink PulseAudio && strike PulseAudio "SDL's choice"
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null
fi

if need pipewire pipewire && need wireplumber wireplumber && need pipewire-pulse pipewire-pulse &&
  need pactl pulseaudio-utils && need parec pulseaudio-utils; then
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
    strike PipeWire "SDL's choice"
    strike PipeWire "SDL's PipeWire driver" ZINTRA_SOUND_DEVICE=pipewire
  fi
fi
echo "== summary"
printf '%s' "$summary"
