#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

namespace platform {

// One 8-bit character of the Windows Cyrillic code page: what bindings are made of.
using AnsiChar = unsigned char;

QString fromCp1251(const QByteArray &bytes);
// Each character the code page lacks becomes one '?', also one outside the Basic Multilingual Plane.
QByteArray toCp1251(const QString &text);

QChar charFromCp1251(AnsiChar c);
// Empty when the code page has no such character.
std::optional<AnsiChar> charToCp1251(QChar c);

}  // namespace platform
