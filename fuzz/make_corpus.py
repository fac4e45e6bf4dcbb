#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/corpus/<target>/: the shipped settings files, our own
figures and sounds, and small hand-made edge cases. Run from anywhere; it rewrites the folders whole."""

import pathlib
import shutil
import struct
import subprocess
import zlib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
CORPUS = HERE / "corpus"


def folder(name):
    d = CORPUS / name
    shutil.rmtree(d, ignore_errors=True)
    d.mkdir(parents=True)
    return d


def put(d, name, data):
    (d / name).write_bytes(data)


# Settings files ---------------------------------------------------------------------------------------
def settings_seeds():
    shipped = (ROOT / "data" / "zintra.ini").read_bytes()
    defaults = (ROOT / "data" / "standart.ini").read_bytes()
    lines = shipped.split(b"\r\n")[:-1]
    seeds = {
        "zintra.ini": shipped,
        "standart.ini": defaults,
        "empty": b"",
        "one-break": b"\r\n",
        "lone-cr": b"\r".join(lines) + b"\r",
        "lone-lf": b"\n".join(lines) + b"\n",
        "mixed-breaks": b"\r\n".join(lines[:8]) + b"\n\r" + b"\r".join(lines[8:]),
        "no-last-break": b"\r\n".join(lines),
        "21-lines": b"".join(l + b"\r\n" for l in lines[:21]),
        "30-lines": shipped + b"extra\r\n" * 6,
        "codes-and-names": b"".join(l + b"\r\n" for l in [
            b"\xc0\xed\xed\xe0 \xca\xe0\xf0\xe5\xed\xe8\xed\xe0", b"", b"  spaced  ",
            b"Enter", b"~", b"!", b"@", b"^", b"$", b"Tab", b"", b"\x1a",
            b"!", b"@", b"~", b"%", b"^", b"$", b"\xff", b"\x98", b"\x00",
            b"1 ", b"SND", b"-3"]),
        "all-bytes": bytes(b for b in range(256) if b not in (10, 13)) + b"\r\n",
        "long-name": b"A" * 300 + b"\r\n" + b"\r\n".join(lines[1:]) + b"\r\n",
        "delay-15": b"\r\n".join(lines[:23] + [b"15"]) + b"\r\n",
    }
    return seeds


def settings_corpora():
    seeds = settings_seeds()
    for target in ("fuzz_linelist", "fuzz_keylines", "fuzz_settings_roundtrip"):
        d = folder(target)
        for name, data in seeds.items():
            put(d, name, data)


def extras_corpus():
    d = folder("fuzz_extras")
    put(d, "empty", b"")
    put(d, "every-value", b"bot=strong\nvolume=35\nsize=screen\nlanguage=en\n")
    put(d, "crlf-spaces", b"  size = 1.5 \r\nvolume= 70\r\nbot =easy")
    put(d, "bom", b"\xef\xbb\xbfbot=medium\n")
    put(d, "junk", b"bot=hard\nvolume=101\n=5\nvolume\nsize=2x\n\x00\xff=\x80\nvolume=-0\nbo")


# Integers: the first byte chooses code page 1251 (even) or UTF-16 (odd) --------------------------------
def integer_corpus():
    d = folder("fuzz_integers")
    texts = ["0", "7", "10", "-3", "+7", "-0", "015", "2147483647", "-2147483648", "2147483648",
             "-2147483649", "99999999999999999999", "", "-", "+", "+-1", "--1", " 5", "5 ", "1e3", "0x1A",
             "\u0663", "\uff15", "12\u0000"]
    for i, t in enumerate(texts):
        ascii_only = all(ord(c) < 0x80 for c in t)
        if ascii_only:
            put(d, f"cp1251-{i:02}", b"\x00" + t.encode("ascii"))
        put(d, f"utf16-{i:02}", b"\x01" + t.encode("utf-16-le"))


# Pictures -----------------------------------------------------------------------------------------------
def bmp(width, height, bpp, pixels, palette=b"", compression=0, top_down=False):
    header_size = 14 + 40 + len(palette)
    h = -height if top_down else height
    info = struct.pack("<IiiHHIIiiII", 40, width, h, 1, bpp, compression, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    return b"BM" + struct.pack("<IHHI", header_size + len(pixels), 0, 0, header_size) + info + palette + pixels


def rows(width, height, pixel):
    row = bytearray()
    for x in range(width):
        row += pixel(x)
    while len(row) % 4:
        row += b"\x00"
    return bytes(row) * height


def png(width, height):
    raw = b"".join(b"\x00" + b"".join(bytes([x * 40 % 256, y * 60 % 256, 200, 255]) for x in range(width))
                   for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def picture_corpus():
    d = folder("fuzz_picture")
    for name in ("p1left.bmp", "p2right1.bmp"):
        shutil.copy(ROOT / "data" / "image" / name, d / name)
    green, red = b"\x1e\x8f\x55", b"\x20\x20\xd0"
    put(d, "3x2-24bit.bmp", bmp(3, 2, 24, rows(3, 2, lambda x: green if x == 0 else red)))
    put(d, "2x2-32bit.bmp", bmp(2, 2, 32, rows(2, 2, lambda x: green + b"\xff")))
    put(d, "2x2-top-down.bmp", bmp(2, 2, 24, rows(2, 2, lambda x: red), top_down=True))
    put(d, "1x1-8bit.bmp", bmp(1, 1, 8, b"\x01\x00\x00\x00", palette=green + b"\x00" + red + b"\x00"))
    put(d, "8x1-1bit.bmp", bmp(8, 1, 1, b"\x5a\x00\x00\x00", palette=green + b"\x00" + red + b"\x00"))
    put(d, "2x1-4bit.bmp", bmp(2, 1, 4, b"\x10\x00\x00\x00", palette=green + b"\x00" + red + b"\x00"))
    rle = b"\x02\x01\x00\x00\x02\x00\x00\x01"  # two of colour 1, end of line, two of colour 0, end of picture
    put(d, "2x2-rle8.bmp", bmp(2, 2, 8, rle, palette=green + b"\x00" + red + b"\x00", compression=1))
    put(d, "truncated.bmp", bmp(65, 17, 24, rows(65, 17, lambda x: green))[:200])
    put(d, "3x2.png", png(3, 2))
    for kind in ("gif", "jpg"):
        out = d / f"3x2.{kind}"
        subprocess.run(["convert", str(d / "3x2.png"), str(out)], check=True)


# Sounds -------------------------------------------------------------------------------------------------
def riff(*chunks, size=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if size is None else size) + body


def chunk(kind, body, size=None):
    pad = b"\x00" if len(body) % 2 else b""
    return kind + struct.pack("<I", len(body) if size is None else size) + body + pad


def fmt(tag, channels, rate, bits, block=None, extra=b""):
    block = block or channels * bits // 8
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    if extra:
        body += struct.pack("<H", len(extra)) + extra
    return chunk(b"fmt ", body)


def wave_seeds(d):
    shutil.copy(ROOT / "data" / "sound" / "pl3.wav", d / "pl3.wav")
    tone8 = bytes(128 + (40 if (i // 4) % 2 else -40) for i in range(64))
    tone16 = b"".join(struct.pack("<h", 8000 if (i // 4) % 2 else -8000) for i in range(64))
    put(d, "pcm8-mono.wav", riff(fmt(1, 1, 8000, 8), chunk(b"data", tone8)))
    put(d, "pcm16-stereo.wav", riff(fmt(1, 2, 22050, 16), chunk(b"data", tone16)))
    put(d, "pcm24.wav", riff(fmt(1, 1, 11025, 24), chunk(b"data", b"\x00\x10\x20" * 20)))
    put(d, "pcm32.wav", riff(fmt(1, 1, 11025, 32), chunk(b"data", b"\x00\x00\x10\x20" * 16)))
    put(d, "float32.wav", riff(fmt(3, 1, 8000, 32), chunk(b"data", struct.pack("<16f", *[0.25, -0.25] * 8))))
    put(d, "alaw.wav", riff(fmt(6, 1, 8000, 8), chunk(b"fact", struct.pack("<I", 32)), chunk(b"data", b"\xd5\x55" * 16)))
    put(d, "mulaw.wav", riff(fmt(7, 1, 8000, 8), chunk(b"fact", struct.pack("<I", 32)), chunk(b"data", b"\xff\x7f" * 16)))
    # IMA ADPCM: one block of 256 bytes, 505 samples per block.
    ima_block = struct.pack("<hBB", 0, 0, 0) + bytes(range(252))
    put(d, "ima-adpcm.wav", riff(fmt(0x11, 1, 8000, 4, block=256, extra=struct.pack("<H", 505)),
                                 chunk(b"fact", struct.pack("<I", 505)), chunk(b"data", ima_block)))
    # MS ADPCM: the seven standard coefficient pairs, one block of 64 bytes.
    coefs = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]
    ms_extra = struct.pack("<HH", 116, len(coefs)) + b"".join(struct.pack("<hh", a, b) for a, b in coefs)
    ms_block = struct.pack("<Bhhh", 0, 16, 0, 0) + bytes(range(57))
    put(d, "ms-adpcm.wav", riff(fmt(2, 1, 8000, 4, block=64, extra=ms_extra),
                                chunk(b"fact", struct.pack("<I", 116)), chunk(b"data", ms_block)))
    guid_pcm = bytes.fromhex("0100000000001000800000aa00389b71")
    put(d, "extensible.wav", riff(fmt(0xFFFE, 2, 8000, 16, extra=struct.pack("<HI", 16, 3) + guid_pcm),
                                  chunk(b"data", tone16)))
    put(d, "list-before-data.wav", riff(fmt(1, 1, 8000, 8), chunk(b"LIST", b"INFOISFT\x05\x00\x00\x00zintr\x00"),
                                        chunk(b"data", tone8[:33])))
    put(d, "riff-size-wrong.wav", riff(fmt(1, 1, 8000, 8), chunk(b"data", tone8), size=4))
    put(d, "data-short-by-8.wav", riff(fmt(1, 1, 8000, 8), chunk(b"data", tone8, size=len(tone8) + 8)))
    put(d, "no-data.wav", riff(fmt(1, 1, 8000, 8)))
    put(d, "two-formats-1hz-first.wav", riff(fmt(6, 1, 1, 8), fmt(6, 1, 8000, 8), chunk(b"data", b"\xd5\x55" * 600)))
    put(d, "empty-data-then-full.wav", riff(fmt(6, 1, 8000, 8), chunk(b"data", b""), chunk(b"data", b"\xd5\x55" * 16)))
    put(d, "header-only", b"RIFF\x04\x00\x00\x00WAVE")
    put(d, "empty", b"")
    # The block codings' other layouts: stereo, a last block cut short, the fact count, the extensible
    # wrapping; and the paths that mix channels down or resample.
    ima_stereo = struct.pack("<hBBhBB", 1000, 0, 0, 32767, 88, 0) + bytes(i * 37 % 256 for i in range(504))
    put(d, "ima-adpcm-stereo-cut.wav", riff(fmt(0x11, 2, 22050, 4, block=512, extra=struct.pack("<H", 505)),
                                            chunk(b"fact", struct.pack("<I", 600)),
                                            chunk(b"data", ima_stereo + ima_stereo[:100])))
    put(d, "ima-adpcm-extensible.wav",
        riff(fmt(0xFFFE, 1, 8000, 4, block=256, extra=struct.pack("<HI", 505, 4) + b"\x11\x00" + guid_pcm[2:]),
             chunk(b"data", ima_block)))
    ms_stereo = struct.pack("<BBhhhhhh", 1, 6, 20, 300, -10, 5, 0, 7) + bytes(i * 53 % 256 for i in range(50))
    put(d, "ms-adpcm-stereo-cut.wav", riff(fmt(2, 2, 11025, 4, block=64, extra=struct.pack("<HH", 52, len(coefs)) +
                                               ms_extra[4:]),
                                           chunk(b"fact", struct.pack("<I", 60)),
                                           chunk(b"data", ms_stereo + ms_stereo[:20])))
    put(d, "float64.wav", riff(fmt(3, 1, 48000, 64), chunk(b"data", struct.pack("<8d", *[0.5, -1.5] * 4))))
    six = b"".join(struct.pack("<6h", *[(i * 997 + c * 331) % 20000 - 10000 for c in range(6)]) for i in range(16))
    put(d, "pcm16-6ch-96k.wav", riff(fmt(0xFFFE, 6, 96000, 16, extra=struct.pack("<HI", 16, 0x3F) + guid_pcm),
                                     chunk(b"data", six)))


def wave_corpus():
    for target in ("fuzz_wave", "fuzz_wavedecode"):
        wave_seeds(folder(target))


settings_corpora()
extras_corpus()
integer_corpus()
picture_corpus()
wave_corpus()
