#!/usr/bin/env bash
# The home behind a router. Three network namespaces of the test's own: the home, where the game hosts on
# 192.168.77.2; the router, which masquerades the home behind its outside address 11.22.33.1 with nftables
# and runs Debian's miniupnpd (UPnP IGD and NAT-PMP), which writes its forwarding rules into chains made for
# it; and the internet, where the guest is, on 11.22.33.2. The outside link needs an ordinary-looking
# address, since miniupnpd will not forward from a private or documentation range; the namespaces are joined
# to nothing else, so no packet leaves them. tests/router_probe drives the game's pieces:
#   - for each of NAT-PMP and UPnP: hosting maps the port (the daemon's chain holds the rule, the probe is
#     told the public address), the short lease is renewed past its end, a datagram from the internet to the
#     router's outside address reaches the home, and after hosting the router holds no mapping;
#   - a game killed while hosting leaves a mapping that the router drops when the lease runs out;
#   - the window «Сетевая игра» hosting says the port was opened and shows the public address, its
#     invitation sends a guest there, and a guest on the internet joins through it; with the daemon stopped
#     the window says the port was not opened.
#
#   tests/router_namespaces.sh ROUTER_PROBE [BUILD]
#
# With BUILD, two real games of that build also play a whole match across the router under Xvfb
# (tests/netplay_processes.sh in its mode "given", which needs Xvfb and xdotool): the host in the home asking
# the router as the game does, the guest on the internet calling the router's outside address. Minutes
# long, so it is run on request; CTest runs the rest.
#
# Needs root, ip netns, nft and miniupnpd (cmake/install_deps.sh test installs the last two); elsewhere it
# prints one line "skipped: ..." and exits 77, CTest's skip code here.
set -euo pipefail

probe=$(readlink -f "$1")
build=${2:+$(readlink -f "$2")}
port=27415
home=zr_home$$ router=zr_router$$ internet=zr_net$$
outside=11.22.33.1 guest=11.22.33.2 inside=192.168.77.1 host=192.168.77.2
work=$(mktemp -d /tmp/zintra-router.XXXXXX)
namespaces=()
pids=()

skip() {
    echo "skipped: $*"
    rm -rf "$work"
    exit 77
}

[ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces"
command -v ip >/dev/null || skip "no ip command (iproute2)"
command -v nft >/dev/null || skip "no nft command (nftables)"
[ -x /usr/sbin/miniupnpd ] || skip "no /usr/sbin/miniupnpd (miniupnpd-nftables)"

cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    for n in "${namespaces[@]}"; do ip netns del "$n" 2>/dev/null || true; done
    [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$home" 2>/dev/null || skip "this machine does not allow network namespaces"
namespaces+=("$home")
ip netns exec "$home" nft list ruleset >/dev/null 2>&1 || skip "nftables does not work in a network namespace here"

fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/*.log; do
        [ -f "$f" ] && sed "s|^|  $(basename "$f" .log): |" "$f" | tail -15 >&2
    done
    exit 1
}

for n in "$router" "$internet"; do
    ip netns add "$n"
    namespaces+=("$n")
done
for n in "$home" "$router" "$internet"; do ip -n "$n" link set lo up; done
ip -n "$router" link add rin type veth peer name eth0 netns "$home"
ip -n "$router" link add rout type veth peer name eth0 netns "$internet"
ip -n "$home" addr add "$host/24" dev eth0
ip -n "$home" link set eth0 up
ip -n "$home" route add default via "$inside"
ip -n "$router" addr add "$inside/24" dev rin
ip -n "$router" addr add "$outside/24" dev rout
ip -n "$router" link set rin up
ip -n "$router" link set rout up
ip -n "$internet" addr add "$guest/24" dev eth0
ip -n "$internet" link set eth0 up
ip netns exec "$router" sysctl -qw net.ipv4.ip_forward=1
# A home router: the home goes out masqueraded, nothing comes in but answers and what miniupnpd lets in.
ip netns exec "$router" nft -f - <<'EOF'
table inet filter {
  chain miniupnpd {
  }
  chain forward {
    type filter hook forward priority 0; policy drop;
    ct state established,related accept
    iifname "rin" oifname "rout" accept
    jump miniupnpd
  }
}
table inet nat {
  chain prerouting_miniupnpd {
  }
  chain postrouting_miniupnpd {
  }
  chain prerouting {
    type nat hook prerouting priority -100; policy accept;
    jump prerouting_miniupnpd
  }
  chain postrouting {
    type nat hook postrouting priority 100; policy accept;
    jump postrouting_miniupnpd
    oifname "rout" masquerade
  }
}
EOF
cat >"$work/miniupnpd.conf" <<EOF
ext_ifname=rout
listening_ip=rin
enable_natpmp=yes
enable_upnp=yes
secure_mode=yes
upnp_table_name=filter
upnp_nat_table_name=nat
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
allow 1024-65535 192.168.77.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
EOF

daemon=""
start_daemon() {
    ip netns exec "$router" /usr/sbin/miniupnpd -f "$work/miniupnpd.conf" -d -P "$work/miniupnpd.pid" \
        >"$work/miniupnpd.log" 2>&1 &
    daemon=$!
    pids+=("$daemon")
    for _ in $(seq 50); do
        grep -q "Listening for NAT-PMP" "$work/miniupnpd.log" && return
        sleep 0.1
    done
    fail "miniupnpd did not start"
}

stop_daemon() {
    kill "$daemon"
    wait "$daemon" 2>/dev/null || true
}

# The forwarding rules the daemon holds: one line each.
rules() { ip netns exec "$router" nft list chain inet nat prerouting_miniupnpd | grep dnat || true; }

# Waits up to $2 tenths of a second for a line matching $3 in the log $1; prints it.
await() {
    for _ in $(seq "$2"); do
        if grep -qs -- "$3" "$1"; then
            grep -- "$3" "$1" | head -1
            return
        fi
        sleep 0.1
    done
    fail "no «$3» in $(basename "$1")"
}

# Runs a command in the home, started with & so that $! is its own process, to be killed as a game dies.
in_home() {
    exec ip netns exec "$home" env QT_QPA_PLATFORM=offscreen ZINTRA_SOUND_DEVICE=none \
        ZINTRA_BEACON_TARGETS=127.0.0.1 QT_LOGGING_RULES="zintra.net.info=true" "$@"
}

passed=0
ok() {
    echo "ok: $*"
    passed=$((passed + 1))
}

start_daemon
lease=6
for way in natpmp upnp; do
    log=$work/map-$way.log
    in_home "$probe" map "$port" "$way" "$lease" 60 >"$log" 2>&1 &
    probe_pid=$!
    pids+=("$probe_pid")
    line=$(await "$log" 100 "^outcome:")
    [ "$line" = "outcome: opened way=$way public=$outside:$port" ] || fail "$way: $line"
    rules | grep -q "dport $port dnat ip to $host:$port" || fail "$way: no rule in the daemon's chain"
    ok "$way maps the port: $line; the router forwards $outside:$port to $host:$port"
    sleep $((lease + 3))
    rules | grep -q "dport $port dnat ip to $host:$port" || fail "$way: the lease was not renewed"
    ok "$way renews the lease: the rule outlives its ${lease} s lease"
    for _ in $(seq 20); do
        ip netns exec "$internet" bash -c "echo from-the-internet >/dev/udp/$outside/$port" || true
        grep -q "^received:" "$log" && break
        sleep 0.2
    done
    line=$(await "$log" 50 "^received:")
    [ "$line" = "received: from-the-internet from $guest" ] || fail "$way: $line"
    ok "$way: a datagram from the internet to $outside:$port reached the home ($line)"
    timeout 20 tail --pid="$probe_pid" -f /dev/null || fail "$way: the probe did not end"
    await "$log" 10 "^done" >/dev/null
    [ -z "$(rules)" ] || fail "$way: the router still holds a mapping after hosting: $(rules)"
    ok "$way: after hosting the router holds no mapping"

    # A game that dies while hosting: the router drops its mapping when the lease runs out.
    log=$work/crash-$way.log
    in_home "$probe" map "$port" "$way" 3 60 >"$log" 2>&1 &
    probe_pid=$!
    pids+=("$probe_pid")
    await "$log" 100 "^outcome: opened" >/dev/null
    kill -9 "$probe_pid"
    wait "$probe_pid" 2>/dev/null || true
    [ -n "$(rules)" ] || fail "$way: no mapping after the kill"
    gone=""
    for _ in $(seq 80); do
        [ -z "$(rules)" ] && gone=1 && break
        sleep 0.1
    done
    [ -n "$gone" ] || fail "$way: the killed game's mapping outlived its lease"
    ok "$way: a killed game's mapping ends with its 3 s lease"
done

# The window, asking the router both ways as the game does, and a guest on the internet joining through it.
log=$work/host.log
in_home env -u ZINTRA_ROUTER "$probe" host 30 >"$log" 2>&1 &
probe_pid=$!
pids+=("$probe_pid")
code=$(await "$log" 100 "^code:" | sed 's/^code: //')
line=$(await "$log" 100 "^router:")
[ "$line" = "router: Роутер открыл порт. Адрес в интернете: $outside:$port" ] || fail "window: $line"
[ "$(await "$log" 10 "^public:")" = "public: $outside" ] || fail "window: no public address"
invitation=$(await "$log" 10 "^invitation:")
[ "$invitation" = "invitation: zintra://$outside/$code" ] || fail "window: $invitation"
ok "the window says: ${line#router: }; ${invitation}"
ip netns exec "$internet" env QT_QPA_PLATFORM=offscreen ZINTRA_SOUND_DEVICE=none \
    timeout 30 "$probe" join "$outside" "$port" "$code" >"$work/guest.log" 2>&1 || true
await "$work/guest.log" 10 "^established: Host" >/dev/null
await "$log" 50 "^established: Guest" >/dev/null
timeout 20 tail --pid="$probe_pid" -f /dev/null || fail "window: the host did not end"
ok "a guest on the internet joined the host through $outside:$port"
[ -z "$(rules)" ] || fail "window: the router still holds a mapping after the session: $(rules)"
ok "after the session the router holds no mapping"

if [ -n "$build" ]; then
    log=$work/match.log
    ZINTRA_HOST_NS=$home ZINTRA_GUEST_NS=$internet ZINTRA_HOST_ADDRESS=$outside KEEP=1 \
        "$(dirname "$(readlink -f "$0")")/netplay_processes.sh" "$build" given ${ZINTRA_MATCH_SHOTS:+"$ZINTRA_MATCH_SHOTS"} \
        >"$log" 2>&1 || fail "the match failed"
    games=$(sed -n 's/^kept //p' "$log")
    line=$(grep -o "router: port [0-9]* opened by .*" "$games/host.log" | head -1 || true)
    case "$line" in
        *"public address $outside") ;;
        *) fail "the host game's router: ${line:-no answer}" ;;
    esac
    ok "two real games played a whole match across the router ($(grep -o "match over:.*" "$games/host.log" |
        tail -1)); the host game's $line"
    # The games were ended by a signal, as at a crash: their mapping goes with its lease.
    rm -rf "$games"
fi

# No router answers.
stop_daemon
log=$work/host-alone.log
in_home env -u ZINTRA_ROUTER "$probe" host 0 >"$log" 2>&1 &
probe_pid=$!
pids+=("$probe_pid")
line=$(await "$log" 150 "^router:")
case "$line" in
    "router: Роутер не открыл порт: откройте UDP $port на этот компьютер ($host)"*) ;;
    *) fail "window without a router: $line" ;;
esac
timeout 20 tail --pid="$probe_pid" -f /dev/null || fail "window without a router: the host did not end"
ok "with the daemon stopped the window says: ${line#router: }"

echo "router_namespaces: $passed passed, 0 failed"
