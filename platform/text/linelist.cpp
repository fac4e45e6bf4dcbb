/*
 * Turns a file of code page 1251 into a list of lines and back. Loading decodes the bytes and then
 * splits the text; saving builds the whole output in memory before replaceFile sees it.
 * LoadFromFile only turns a false from TryLoadFromFile into a failure.
 */
#include "platform/text/linelist.h"

#include "platform/core/errors.h"
#include "platform/core/quote.h"
#include "platform/text/cp1251.h"
#include "platform/text/filebytes.h"
#include "platform/text/replacefile.h"

namespace platform {

namespace {

// CR LF, a lone CR and a lone LF each end a line; a last line without a break is still a line.
QStringList splitLines(const QString &text) {
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        out.append(text.mid(start, i - start));
        // Steps over the LF of a CR LF, so the pair ends one line: "a\r\n\r\nb" gives "a", "" and
        // "b".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Text that ends in a break adds no empty line after it: "a\n" gives one line, and empty text
    // none.
    if (start < n) out.append(text.mid(start));
    return out;
}

}  // namespace

void LineList::LoadFromFile(const QString &path) {
    if (!TryLoadFromFile(path)) fail(QStringLiteral("Cannot open file %1").arg(quoted(path)));
}

bool LineList::TryLoadFromFile(const QString &path) {
    const auto bytes = readWholeFile(path, kMaxSettingsFileBytes);
    if (!bytes) return false;
    lines_ = splitLines(fromCp1251(*bytes));
    return true;
}

void LineList::SaveToFile(const QString &path) const {
    QByteArray bytes;
    for (const QString &line : lines_) {
        bytes += toCp1251(line);
        bytes += "\r\n";
    }
    if (const auto reason = replaceFile(path, bytes))
        fail(QStringLiteral("Cannot create file %1. %2").arg(quoted(path), *reason));
}

}  // namespace platform
