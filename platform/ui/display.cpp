#include "platform/ui/display.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previous = nullptr;
QList<HeldMessage> held;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "zintra: cannot open the windows on the display \"%s\" (Qt platform %s)\n",
                     qgetenv("DISPLAY").constData(), qgetenv("QT_QPA_PLATFORM").constData());
        std::_Exit(1);
    }
    held.append({type, context.category, text});
}

}  // namespace

void paintOverTheConnection() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

bool displaySet() {
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    if ((qpa.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) ||
        (qpa == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY"))) {
        std::fputs("zintra: no display to open the windows on (DISPLAY is not set)\n", stderr);
        return false;
    }
    return true;
}

DisplayStart::DisplayStart() {
    previous = qInstallMessageHandler(holdMessage);
}

DisplayStart::~DisplayStart() {
    qInstallMessageHandler(previous);
    for (const HeldMessage &m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        if (previous) previous(m.type, context, m.text);
    }
    held.clear();
}

}  // namespace platform
