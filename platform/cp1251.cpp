#include "platform/cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace platform {
namespace {

constexpr const char *kCodePage = "windows-1251";

// The code page's 256 characters, decoded once.
const std::array<QChar, 256> &table() {
    static const std::array<QChar, 256> t = [] {
        std::array<QChar, 256> r{};
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i) all[i] = char(i);
        QStringDecoder dec(kCodePage);
        const QString s = dec.decode(all);
        for (int i = 0; i < 256 && i < s.size(); ++i) r[std::size_t(i)] = s[i];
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
