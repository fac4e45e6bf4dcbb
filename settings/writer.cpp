#include "settings/writer.h"

#include "platform/linelist.h"

namespace settings {

void writeSettings(const QString &path, const QStringList &values) {
    platform::LineList list;
    for (const QString &v : values) list.Add(v);
    list.SaveToFile(path);
}

}  // namespace settings
