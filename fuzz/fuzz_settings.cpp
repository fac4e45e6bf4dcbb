// Any bytes as a settings file: the line list, the key-line reader and the integer reader must take them.

#include "platform/cp1251.h"
#include "platform/integers.h"
#include "platform/linelist.h"
#include "settings/keylines.h"
#include "settings/layout.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zintra.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    platform::LineList lines;
    lines.LoadFromFile(path);
    (void)platform::parseInt(lines[settings::index(settings::kDelay)]);
    (void)settings::readKeyLines(path);
    // What was read must be written back the same way.
    lines.SaveToFile(path);
    return 0;
}
