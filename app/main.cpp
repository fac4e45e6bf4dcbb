#include "app/windows.h"

#include "app/Titul.h"
#include "platform/waveplayer.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[]) {
    // The court, the score panel above it and the credits stand at fixed places, which Wayland does not
    // allow a window to take: unless the user chose a platform, use X11 (XWayland) where there is one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Without a display Qt would abort with a page of advice: say it in one line instead.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) ||
        (platform == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY"))) {
        std::fputs("zintra: no display to open the windows on (DISPLAY is not set)\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zintra"));
    // Only closing the title window ends the program, never the closing of a message box.
    QApplication::setQuitOnLastWindowClosed(false);
    createWindows();
    platform::prepareSoundOutput();
    Form1->show();
    const int rc = QApplication::exec();
    destroyWindows();
    return rc;
}
