#include "settings/writer.h"

#include "platform/text/linelist.h"
#include "settings/oneline.h"

namespace settings {

void writeSettings(const QString &path, const QStringList &values) {
    platform::LineList list;
    // Whatever the caller holds, a value never breaks its line.
    for (const QString &v : values) list.Add(asOneLine(v));
    list.SaveToFile(path);
}

}  // namespace settings
