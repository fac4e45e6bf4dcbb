/*
 * Holds back Qt's messages while a DisplayStart is alive and replays them when it is destroyed.
 * The constructor, the handler and the destructor share the file-level previous and held, so only
 * one DisplayStart may exist at a time: a second would save holdMessage itself as the previous
 * handler.
 */
#include "platform/ui/display.h"

#include "platform/core/log.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdlib>

namespace platform {

namespace {

struct HeldMessage {
    QtMsgType type;
    // An owned copy, because the context's pointer is only borrowed for the length of the handler
    // call.
    QByteArray category;
    QString text;
};

QtMessageHandler previous = nullptr;
QList<HeldMessage> held;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        // Told straight to the handler Qt had: a message logged from inside a handler is printed bare,
        // without its category, so the category's own rule is looked at here.
        if (logDisplay().isWarningEnabled()) {
            const QMessageLogContext display(nullptr, 0, nullptr, logDisplay().categoryName());
            previous(QtWarningMsg, display,
                     QStringLiteral("cannot open the windows on the display \"%1\" (Qt platform %2)")
                         .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")),
                              QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"))));
        }
        // Leaves without running static destructors or exit handlers; messages still in held are
        // dropped.
        std::_Exit(1);
    }
    held.append({type, context.category, text});
}

}  // namespace

void paintOverTheConnection() {
    // A variable set to an empty value also counts as set and is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

bool displaySet() {
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    if ((qpa.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) ||
        (qpa == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY"))) {
        qCWarning(logDisplay, "no display to open the windows on (DISPLAY is not set)");
        return false;
    }
    return true;
}

DisplayStart::DisplayStart() {
    previous = qInstallMessageHandler(holdMessage);
}

DisplayStart::~DisplayStart() {
    // Restored before the replay, so that nothing logged meanwhile is appended to held while the
    // loop walks it.
    qInstallMessageHandler(previous);
    for (const HeldMessage &m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        if (previous) previous(m.type, context, m.text);
    }
    held.clear();
}

}  // namespace platform
