// Any bytes as a file of lines: the line list ends a line at CR LF, a lone CR and a lone LF and changes
// nothing else, and saving writes the same lines back, each with CR LF.

#include "fuzz/support.h"
#include "platform/text/linelist.h"

#include <QFile>

namespace {

// The file as a save must write it: every line break made CR LF, and a last line without one given one.
QByteArray withCrLf(const QByteArray &bytes, int *lines) {
    QByteArray out;
    *lines = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        out += "\r\n";
        ++*lines;
    }
    if (!out.isEmpty() && !out.endsWith("\r\n")) {
        out += "\r\n";
        ++*lines;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzz::writeInput(QStringLiteral("lines.ini"), data, size);
    platform::LineList lines;
    lines.Add(QStringLiteral("left from before"));
    lines.LoadFromFile(path);

    int expectedLines = 0;
    const QByteArray expected = withCrLf(bytes, &expectedLines);
    fuzz::check(lines.Count() == expectedLines, "a line break was lost or made up");
    for (const QString &line : lines.lines())
        fuzz::check(!line.contains(u'\r') && !line.contains(u'\n'), "a line holds a line break");
    fuzz::check(lines[-1].isEmpty() && lines[lines.Count()].isEmpty(), "reading past the end gives text");

    lines.SaveToFile(path);
    QFile saved(path);
    fuzz::check(saved.open(QIODevice::ReadOnly), "the saved file cannot be read");
    fuzz::check(saved.readAll() == expected, "the saved file is not the lines with CR LF");
    saved.close();

    platform::LineList again;
    again.LoadFromFile(path);
    fuzz::check(again.lines() == lines.lines(), "the saved lines load differently");
    return 0;
}
