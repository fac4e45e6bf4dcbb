#include "platform/ui/windowstyle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void styleAsToolWindow(QWidget *w, int clientWidth, int clientHeight) {
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(clientWidth, clientHeight);
}

void centreOnScreen(QWidget *w) {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2);
    }
}

}  // namespace platform
