#!/usr/bin/env bash
# The game's sound on the desktop's sound servers: a private PulseAudio, then a private PipeWire (with
# WirePlumber and pipewire-pulse), each with a null sink as the only output and the game alone on it; 20
# strokes through the game's wave players (build/sound_strokes), recorded from the sink's monitor and
# compared with the sound files, and the time from play() to the first sample on the server.
#   bench/sound_servers.sh [BUILD_DIR] [STROKES]
# Installs nothing. Needs: pulseaudio and pulseaudio-utils (pactl) for the first server; pipewire,
# pipewire-pulse and wireplumber for the second (Debian packages of the same names).
set -uo pipefail
build="$(cd "${1:-build}" && pwd)"
strokes="${2:-20}"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

need() { command -v "$1" >/dev/null || { echo "missing $1 (Debian package $2): skipped"; return 1; }; }

# A fresh runtime directory each: nothing of the user's own server is touched.
fresh() {
  export XDG_RUNTIME_DIR="$work/$1"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
  unset PULSE_SERVER
}

wait_for_server() {
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "the server did not start"; return 1
}

strike() {
  echo "-- $1: $(pactl info | awk -F': ' '/Server Name|Server Version/ {printf "%s ", $2}')"
  pactl load-module module-null-sink sink_name=zintra_null rate=44100 channels=2 >/dev/null || return 1
  pactl set-default-sink zintra_null
  pactl set-default-source zintra_null.monitor
  # SDL's default capture device is then the monitor.
  (cd "$build" && SDL_AUDIODRIVER=pulseaudio ./sound_strokes default "$strokes" "$work/$1.raw")
  echo "exit $?"; cp "$work/$1.raw" /tmp/snd/ 2>/dev/null; cp "$work"/*.log /tmp/snd/ 2>/dev/null
}

if need pulseaudio pulseaudio && need pactl pulseaudio-utils; then
  fresh pulse
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    -L module-native-protocol-unix -L module-always-sink >"$work/pulse.log" 2>&1 &
  pids+=($!)
  wait_for_server && strike PulseAudio
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null
fi

if need pipewire pipewire && need wireplumber wireplumber && need pipewire-pulse pipewire-pulse &&
   need pactl pulseaudio-utils; then
  fresh pipewire
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/dbus.log" 2>&1 &
  pids+=($!)
  sleep 0.3
  pipewire >"$work/pipewire.log" 2>&1 & pids+=($!)
  pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 & pids+=($!)
  sleep 0.5
  wireplumber >"$work/wireplumber.log" 2>&1 & pids+=($!)
  wait_for_server && sleep 1 && strike PipeWire
fi
