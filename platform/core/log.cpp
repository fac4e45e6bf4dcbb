#include "platform/core/log.h"

namespace platform {

// Warnings and worse are on by default; QT_LOGGING_RULES decides the rest.
Q_LOGGING_CATEGORY(logSound, "zintra.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(logInput, "zintra.input", QtWarningMsg)
Q_LOGGING_CATEGORY(logFiles, "zintra.files", QtWarningMsg)
Q_LOGGING_CATEGORY(logDisplay, "zintra.display", QtWarningMsg)
Q_LOGGING_CATEGORY(logNet, "zintra.net", QtWarningMsg)

}  // namespace platform
