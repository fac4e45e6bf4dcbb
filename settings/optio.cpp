/*
 * Sets up a fixed-size tool window and, when it closes, brings Form1 back: Qt calls closeEvent,
 * which runs the base handling and then FormClose.
 */
#include "settings/optio.h"

#include "app/Titul.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/windowstyle.h"

#include <QCloseEvent>

TForm3 *Form3 = nullptr;

TForm3::TForm3() {
    setWindowTitle(QStringLiteral("Опции"));
    platform::styleAsToolWindow(this, 353, 396);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));
}

TForm3::~TForm3() {
    // Cleared only if it still points here, so destroying one dialog cannot unset another.
    if (Form3 == this) Form3 = nullptr;
}

void TForm3::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    FormClose();
}

void TForm3::FormClose() {
    platform::guarded(this, __func__, [] { Form1->show(); });
}
