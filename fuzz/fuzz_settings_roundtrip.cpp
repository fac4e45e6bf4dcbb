// Any bytes as the settings file, loaded, saved as the options dialog saves it and loaded again: the same 24
// values come back (a NUL saved as a space, as the dialog saves it), and the saved file is exactly 24 lines,
// each ended by CR LF.

#include "fuzz/support.h"
#include "platform/text/cp1251.h"
#include "platform/text/linelist.h"
#include "settings/keylines.h"
#include "settings/layout.h"
#include "settings/oneline.h"
#include "settings/writer.h"

#include <QFile>
#include <QStringList>

namespace {

QStringList loadValues(const QString &path) {
    platform::LineList lines;
    lines.LoadFromFile(path);
    QStringList values;
    for (int line = 1; line <= settings::kLineCount; ++line) values << lines[settings::index(line)];
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString path = fuzz::writeInput(settings::kFileName, data, size);
    const QStringList loaded = loadValues(path);
    settings::writeSettings(path, loaded);
    QStringList values;
    for (const QString &value : loaded) values << settings::asOneLine(value);

    QFile saved(path);
    fuzz::check(saved.open(QIODevice::ReadOnly), "the saved file cannot be read");
    const QByteArray bytes = saved.readAll();
    saved.close();
    fuzz::check(bytes.endsWith("\r\n"), "the saved file does not end with CR LF");
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    fuzz::check(lines.size() == settings::kLineCount, "the saved file is not 24 lines");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = i + 1 < lines.size() ? lines[i] : lines[i] + '\r';
        fuzz::check(line.endsWith('\r') && line.count('\r') == 1,
                    "a saved line does not end with CR LF alone");
        fuzz::check(platform::fromCp1251(line.chopped(1)) == values[i], "a saved line is not its value");
    }

    fuzz::check(loadValues(path) == values, "the saved values load differently");
    // The court window's reader sees the saved key lines as their values.
    const settings::KeyBindings keys = settings::readKeyLines(path);
    for (int i = 0; i < settings::kKeyLineCount; ++i) {
        const QString value = values[settings::index(settings::kFirstKeyLine) + i];
        const platform::AnsiChar first = value.isEmpty() ? 13 : platform::charToCp1251(value[0]).value_or(0);
        fuzz::check(keys[std::size_t(i)] == settings::translateKeyCode(settings::roleOfKey(i), first),
                    "a saved key line reads otherwise than its value");
    }
    return 0;
}
