#!/usr/bin/env bash
# Two real games play a whole network match under one Xvfb, driven through their windows with xdotool: the
# host opens «Новая игра» › «По сети» › «Создать игру»; the guest «Подключиться», types the address and the
# code the host shows (read from the host's log line) into the window's fields; then both strike every few
# tenths of a second until the match is over. Both must end with the same games and the same checksum.
#
#   tests/netplay_processes.sh BUILD [loopback|vde|netns|loss-ns|relay] [SHOTS_DIR]
#
# loopback: both games on 127.0.0.1 in the machine's own network. netns: each game in a network namespace of
# its own, the two joined by a bridge in a third, every packet leaving either side delayed and lost by netem
# (NETEM, by default "delay 50ms 10ms loss 5%" on each side: 100 ms ± 20 ms of round trip); needs root and
# a kernel with the netem qdisc. vde: each game in a network namespace of its own on a tap device of a
# vde_switch there, the two switches joined by vde's wirefilter (WIREFILTER, by default "-d 50+10 -l 5": each
# way 50 ms ± 10 ms and 5 % lost, so 100 ms ± 20 ms of round trip), for kernels without netem; needs root and
# vde2; wirefilter's own loss stands in for a firewall's. loss-ns: one namespace for both
# games with netem on its loopback (NETEM as above), for measuring. relay: where the kernel has no netem,
# the guest calls the host through tests/udp_impair.py, which delays each datagram each way and loses some
# (RELAY, by default "50 10 0.05": 50 ms ± 10 ms each way, 5 % lost). Not run by ctest: run on request.
# given: the namespaces are the caller's (ZINTRA_HOST_NS, ZINTRA_GUEST_NS, the guest calling ZINTRA_HOST_ADDRESS),
# and the host asks its router to forward the port as the game does (tests/router_namespaces.sh: the host
# behind a real router daemon, the guest on the internet); elsewhere the games ask no router.
# ZINTRA_TEST_DISPLAY picks the X display (:27).
set -euo pipefail

build=$(readlink -f "${1:-build}")
mode=${2:-loopback}
shots=${3:-}
display=${ZINTRA_TEST_DISPLAY:-:27}
netem=${NETEM:-delay 50ms 10ms loss 5%}
port=${ZINTRA_NET_PORT:-27491}
work=$(mktemp -d /tmp/zintra-netplay.XXXXXX)
pids=()
namespaces=()

cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for n in "${namespaces[@]}"; do ip netns del "$n" 2>/dev/null || true; done
    [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for side in host guest; do
        [ -f "$work/$side.log" ] && sed 's/^/  '"$side"': /' "$work/$side.log" | tail -20 >&2
    done
    exit 1
}

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# Each game in a working directory of its own, with the shipped defaults as its settings.
for side in host guest; do
    mkdir -p "$work/$side"
    for f in standart.ini image sound; do ln -s "$build/$f" "$work/$side/$f"; done
    cp "$build/standart.ini" "$work/$side/zintra.ini"
done
# The guest plays under the shipped second name, so that the two names tell the sides apart.
awk 'NR == 1 { getline second; print second; print second; next } { print }' "$build/standart.ini" \
    >"$work/guest/zintra.ini"

host_ns=() guest_ns=() address=127.0.0.1 guest_port=$port router=off
case "$mode" in
    loopback) ;;
    given)
        host_ns=(ip netns exec "$ZINTRA_HOST_NS")
        guest_ns=(ip netns exec "$ZINTRA_GUEST_NS")
        address=$ZINTRA_HOST_ADDRESS
        router=
        ;;
    netns)
        a=zintra_np_a$$ b=zintra_np_b$$ br=zintra_np_br$$
        namespaces+=("$a" "$b" "$br")
        for n in "$a" "$b" "$br"; do ip netns add "$n"; ip -n "$n" link set lo up; done
        ip -n "$br" link add br0 type bridge
        ip -n "$br" link set br0 up
        side=0
        for n in "$a" "$b"; do
            # Interface names have at most 15 characters.
            side=$((side + 1))
            v=zv$side$$
            ip link add "$v" type veth peer name eth0 netns "$n"
            ip link set "$v" netns "$br"
            ip -n "$br" link set "$v" master br0 up
            ip -n "$n" link set eth0 up
            tc -n "$n" qdisc add dev eth0 root netem $netem
        done
        ip -n "$a" addr add 10.231.0.1/24 dev eth0
        ip -n "$b" addr add 10.231.0.2/24 dev eth0
        host_ns=(ip netns exec "$a")
        guest_ns=(ip netns exec "$b")
        address=10.231.0.1
        ;;
    vde)
        command -v wirefilter >/dev/null || fail "vde mode needs vde2 (vde_switch, wirefilter)"
        a=zintra_np_a$$ b=zintra_np_b$$
        side=0
        for n in "$a" "$b"; do
            side=$((side + 1))
            namespaces+=("$n")
            ip netns add "$n"
            ip -n "$n" link set lo up
            # The switch makes its tap device in its own namespace; its control socket is a file, so the
            # wirefilter outside reaches it.
            ip netns exec "$n" vde_switch -s "$work/sw$side" -t tap0 --daemon --pidfile "$work/sw$side.pid"
            for _ in $(seq 50); do [ -S "$work/sw$side/ctl" ] && break; sleep 0.1; done
            pids+=("$(cat "$work/sw$side.pid")")
            ip -n "$n" addr add "10.231.0.$side/24" dev tap0
            ip -n "$n" link set tap0 up
        done
        # shellcheck disable=SC2086
        wirefilter -v "$work/sw1:$work/sw2" ${WIREFILTER:--d 50+10 -l 5} --daemon --pidfile "$work/wf.pid"
        for _ in $(seq 50); do [ -s "$work/wf.pid" ] && break; sleep 0.1; done
        pids+=("$(cat "$work/wf.pid")")
        host_ns=(ip netns exec "$a")
        guest_ns=(ip netns exec "$b")
        address=10.231.0.1
        ;;
    loss-ns)
        n=zintra_np_l$$
        namespaces+=("$n")
        ip netns add "$n"
        ip -n "$n" link set lo up
        tc -n "$n" qdisc add dev lo root netem $netem
        host_ns=(ip netns exec "$n")
        guest_ns=(ip netns exec "$n")
        ;;
    relay)
        # Where the kernel has no netem: the guest calls through a relay that delays and loses datagrams.
        read -r delay jitter loss <<<"${RELAY:-50 10 0.05}"
        python3 "$(dirname "$0")/udp_impair.py" $((port + 1)) "$port" "$delay" "$jitter" "$loss" &
        pids+=($!)
        guest_port=$((port + 1))
        ;;
    *) fail "unknown mode $mode" ;;
esac

# Starts a game; its process id is left in started.
start() {
    local side=$1
    shift
    (cd "$work/$side" && exec "$@" env QT_QPA_PLATFORM=xcb ZINTRA_SOUND_DEVICE=none ZINTRA_NET_PORT="$port" \
        ZINTRA_ROUTER="$router" QT_LOGGING_RULES="zintra.net.info=true" "$build/zintra") >"$work/$side.log" 2>&1 &
    started=$!
    pids+=("$started")
}

# The one visible window of a process with this name, raised.
window() {
    local pid=$1 name=$2 id=""
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$name\$" 2>/dev/null | tail -1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window «$name» of $pid"
    xdotool windowraise "$id"
    echo "$id"
}

click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}

# The court of a process: its visible window of the court's size.
court() {
    local pid=$1
    for _ in $(seq 100); do
        for id in $(xdotool search --all --onlyvisible --pid "$pid" --name '^Zintra$' 2>/dev/null); do
            if xdotool getwindowgeometry "$id" | grep -q 'Geometry: 529x622'; then
                echo "$id"
                return
            fi
        done
        sleep 0.1
    done
    fail "no court of $pid"
}

# Title › «Новая игра» › «По сети» › «Играть» › «Сетевая игра».
open_network_window() {
    local pid=$1 id
    id=$(window "$pid" Zintra)
    click "$id" 252 132
    id=$(window "$pid" 'Выбор соперника')
    click "$id" 30 88
    click "$id" 61 124
    window "$pid" 'Сетевая игра'
}

start host "${host_ns[@]}"
host_pid=$started
start guest "${guest_ns[@]}"
guest_pid=$started
sleep 1

net_host=$(open_network_window "$host_pid")
click "$net_host" 164 80
code=""
for _ in $(seq 50); do
    code=$(sed -n 's/.*hosting on port [0-9]* with code \([0-9]\{4\}\).*/\1/p' "$work/host.log" | tail -1)
    [ -n "$code" ] && break
    sleep 0.1
done
[ -n "$code" ] || fail "the host shows no code"

net_guest=$(open_network_window "$guest_pid")
click "$net_guest" 164 128
xdotool windowfocus --sync "$net_guest"
xdotool type --delay 20 "$address:$guest_port"
xdotool key Return
xdotool type --delay 20 "$code"
xdotool key Return

host_court=$(court "$host_pid")
guest_court=$(court "$guest_pid")
echo "established: host court $host_court, guest court $guest_court, code $code"
# Side by side, so that one picture of the screen shows both at the same moment.
xdotool windowmove "$host_court" 0 0
xdotool windowmove "$guest_court" 640 0

# Both strike (their own player 1 hit key, «.») every few tenths of a second: whoever serves serves, and a
# ball in reach is played back.
deadline=$((SECONDS + ${MATCH_SECONDS:-240}))
shot_taken=0
while [ $SECONDS -lt $deadline ]; do
    done_sides=$( (grep -l "match over" "$work/host.log" "$work/guest.log" 2>/dev/null || true) | wc -l)
    [ "$done_sides" -eq 2 ] && break
    for c in "$host_court" "$guest_court"; do
        xdotool windowfocus "$c" 2>/dev/null && xdotool key period 2>/dev/null || true
        sleep 0.15
    done
    if [ -n "$shots" ] && [ $shot_taken -eq 0 ] && [ $SECONDS -gt $((deadline - ${MATCH_SECONDS:-240} + 12)) ]; then
        mkdir -p "$shots"
        import -window root "$shots/both-$mode.png"
        convert "$shots/both-$mode.png" -crop 529x622+0+0 +repage "$shots/host-$mode.png"
        convert "$shots/both-$mode.png" -crop 529x622+640+0 +repage "$shots/guest-$mode.png"
        shot_taken=1
    fi
done

host_end=$(grep -o "match over:.*" "$work/host.log" | tail -1 || true)
guest_end=$(grep -o "match over:.*" "$work/guest.log" | tail -1 || true)
[ -n "$host_end" ] || fail "the host's match did not end"
[ -n "$guest_end" ] || fail "the guest's match did not end"
echo "host:  $host_end"
echo "guest: $guest_end"
grep -h "rollback figures" "$work/host.log" "$work/guest.log" || true
[ "$host_end" = "$guest_end" ] || fail "the two sides ended differently"
if grep -q "differ after" "$work/host.log" "$work/guest.log"; then fail "checksums differed"; fi
echo "1 passed, 0 failed"
