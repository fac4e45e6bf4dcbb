#include "app/windows.h"

#include "app/Titul.h"
#include "platform/replacefile.h"
#include "platform/waveplayer.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    platform::reportWritesPastTheSizeLimit();
    // The court, the score panel above it and the credits stand at fixed places, which Wayland does not
    // allow a window to take: unless the user chose a platform, use X11 (XWayland) where there is one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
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
