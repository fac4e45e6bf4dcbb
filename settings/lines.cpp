/*
 * Rereads the settings lines, emptying the list before the load so that no stale line outlives a
 * failed read.
 */
#include "settings/lines.h"

namespace settings {

void SettingsLines::reload() {
    lines_.Clear();
    lines_.LoadFromFile(kFileName);
}

}  // namespace settings
