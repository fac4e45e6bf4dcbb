#include "platform/text/cp1251.h"

#include <array>

namespace platform {
namespace {

// The code page's upper half (the lower half is ASCII), as the system's converters decode it; 0x98, unused by
// the code page, stands for itself. Held here, so that no conversion library is loaded for 128 characters.
constexpr std::array<char16_t, 128> kUpperHalf = [] {
    std::array<char16_t, 128> r{
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
        0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
        0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
        0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    };
    // 0xC0 to 0xFF: А to я, in order.
    for (int i = 0; i < 64; ++i) r[std::size_t(64 + i)] = char16_t(0x0410 + i);
    return r;
}();

const std::array<QChar, 256> &table() {
    static const std::array<QChar, 256> t = [] {
        std::array<QChar, 256> r{};
        for (int i = 0; i < 128; ++i) r[std::size_t(i)] = QChar(char16_t(i));
        for (int i = 0; i < 128; ++i) r[std::size_t(128 + i)] = QChar(kUpperHalf[std::size_t(i)]);
        return r;
    }();
    return t;
}

}  // namespace

QString fromCp1251(const QByteArray &bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) out.append(table()[static_cast<unsigned char>(b)]);
    return out;
}

QByteArray toCp1251(const QString &text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const auto a = charToCp1251(c);
        out.append(a ? char(*a) : '?');
        // A character outside the Basic Multilingual Plane is two UTF-16 units but one missing character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    return out;
}

QChar charFromCp1251(AnsiChar c) {
    return table()[c];
}

std::optional<AnsiChar> charToCp1251(QChar c) {
    if (c.unicode() < 0x80) return AnsiChar(c.unicode());
    // The upper half is small: a linear search costs nothing next to a key press or a file line.
    const auto &t = table();
    for (int i = 0x80; i < 256; ++i)
        if (t[std::size_t(i)] == c) return AnsiChar(i);
    return std::nullopt;
}

}  // namespace platform
