#!/usr/bin/env python3
# A UDP relay between one guest and a host that delays every datagram each way by DELAY ms give or take
# JITTER ms, and loses LOSS of them: a network of a given round trip and loss on one machine, where the
# kernel has no netem.
#
#   udp_impair.py LISTEN_PORT HOST_PORT DELAY_MS JITTER_MS LOSS [SEED]
import heapq
import random
import select
import socket
import sys
import time

listen_port, host_port = int(sys.argv[1]), int(sys.argv[2])
delay, jitter, loss = float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
rng = random.Random(int(sys.argv[6]) if len(sys.argv) > 6 else 1)

outside = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)  # where the guest sends
outside.bind(("127.0.0.1", listen_port))
inside = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)  # the relay's side towards the host
inside.bind(("127.0.0.1", 0))
host = ("127.0.0.1", host_port)
guest = None
due = []  # (when, order, socket, address, bytes)
order = 0

while True:
    now = time.monotonic()
    while due and due[0][0] <= now:
        _, _, sock, address, data = heapq.heappop(due)
        sock.sendto(data, address)
    timeout = max(0.0, due[0][0] - now) if due else 0.05
    ready, _, _ = select.select([outside, inside], [], [], timeout)
    for sock in ready:
        data, address = sock.recvfrom(65536)
        if sock is outside:
            guest = address
            target = (inside, host)
        elif guest is not None:
            target = (outside, guest)
        else:
            continue
        if rng.random() < loss:
            continue
        when = time.monotonic() + max(0.0, delay + rng.uniform(-jitter, jitter)) / 1000.0
        order += 1
        heapq.heappush(due, (when, order, target[0], target[1], data))
