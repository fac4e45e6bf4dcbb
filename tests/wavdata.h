#pragma once

// Reads the game's own sound files (16-bit PCM, mono) without the code under test, so that tests can compare
// what sounds with what the file holds.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

inline std::uint32_t wavLe(const QByteArray &b, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

// The samples of a mono 16-bit PCM wave file (on a little-endian machine); empty when the file is anything
// else.
inline std::vector<std::int16_t> readMono16(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return {};
    bool format = false;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = wavLe(b, at + 4, 4);
        const qsizetype body = at + 8;
        if (body + size > b.size()) return {};
        if (id == "fmt ") {
            format = size >= 16 && wavLe(b, body, 2) == 1 && wavLe(b, body + 2, 2) == 1 &&
                     wavLe(b, body + 14, 2) == 16;
        } else if (id == "data" && format) {
            std::vector<std::int16_t> s(size / 2);
            std::memcpy(s.data(), b.constData() + body, s.size() * 2);
            return s;
        }
        at = body + size + (size & 1);
    }
    return {};
}

// Normalised correlation of two equally long stretches: 1 when one is the other scaled.
template <typename A, typename B>
double correlation(const A *a, const B *b, std::size_t n) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * double(b[i]);
        aa += double(a[i]) * double(a[i]);
        bb += double(b[i]) * double(b[i]);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}
