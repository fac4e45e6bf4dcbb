#!/usr/bin/env python3
"""Writes fuzz/corpus/fuzz_packet/: one or more well-formed packets of every message kind of network play,
and a beacon, laid out field by field here as the protocol describes them (a kind byte, then little-endian
fields), so that the seeds also check the game's encoder. Rewrites the folder whole."""

import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "corpus" / "fuzz_packet"
VERSION = 2


def name(text):
    data = text.encode("cp1251")
    return struct.pack("<H", len(data)) + data


def keys(*ticks):
    out = b""
    for k in ticks:
        out += bytes([len(k)]) + k
    return out


def inputs(start, ticks, received, tick, advantage, stamp, echo, age):
    return (bytes([8]) + struct.pack("<IIIbIIHB", start, received, tick, advantage, stamp, echo, age, len(ticks))
            + keys(*ticks))


SEEDS = {
    "hello": bytes([1]) + struct.pack("<HHI", VERSION, 4271, 1234) + name("Игрок 2"),
    "hello-empty-name": bytes([1]) + struct.pack("<HHI", VERSION, 0, 1) + name(""),
    "hello-other-version": bytes([1]) + struct.pack("<H", 7) + b"\x00\x01\x02",
    "welcome": bytes([2]) + struct.pack("<HBBBII", VERSION, 2, 10, 1, 1234, 99) + name("Хозяин") + name("Игрок 2"),
    "ready": bytes([3]) + struct.pack("<I", 99),
    "start": bytes([10]),
    "refusal-code": bytes([4, 1]) + struct.pack("<H", VERSION),
    "refusal-version": bytes([4, 2]) + struct.pack("<H", VERSION),
    "refusal-guest": bytes([4, 3]) + struct.pack("<H", VERSION),
    "pause": bytes([5]) + struct.pack("<I", 812),
    "continue": bytes([6]) + struct.pack("<I", 812),
    "end": bytes([7, 1]),
    "end-desync": bytes([7, 3]),
    "rematch": bytes([11, 1, 1]),
    "rematch-no": bytes([11, 0, 0]),
    "inputs-empty": inputs(0, [], 0, 0, 0, 1, 0, 0),
    "inputs-rally": inputs(120, [b"", b"a", b"", b"  ", b"adwsqzxc", b"\xf4"], 118, 126, -2, 50000, 49950, 7),
    "inputs-full": inputs(4000, [b"d"] * 64, 3990, 4063, 3, 123456, 123400, 15),
    "checksum": bytes([9]) + struct.pack("<IQ", 30, 0x0123456789ABCDEF),
    "beacon": b"ZNTB" + struct.pack("<HHB", VERSION, 27415, 6) + "Хозяин".encode("cp1251"),
}


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    OUT.mkdir(parents=True)
    for file, data in SEEDS.items():
        (OUT / file).write_bytes(data)


if __name__ == "__main__":
    main()
