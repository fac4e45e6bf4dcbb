/*
 * Shows the program's modal boxes and returns the answer as a bool. The three helpers fill in a
 * Box and pass it to showBox. There an installed hook answers it; without one it becomes a
 * QMessageBox with its own event loop.
 */
#include "platform/core/messages.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace platform {
namespace {

BoxHook &hook() {
    // Built on first use, so it does not depend on static initialisation order.
    static BoxHook h;
    return h;
}

}  // namespace

void setBoxHook(BoxHook h) {
    hook() = std::move(h);
}

bool showBox(const Box &box) {
    if (hook()) return hook()(box);
    QMessageBox mb;
    mb.setWindowTitle(box.caption);
    mb.setTextFormat(Qt::PlainText);
    mb.setText(box.text);
    switch (box.kind) {
        case BoxKind::Plain:
            mb.setIcon(QMessageBox::NoIcon);
            break;
        case BoxKind::Error:
            mb.setIcon(QMessageBox::Critical);
            break;
        case BoxKind::Warning:
            mb.setIcon(QMessageBox::Warning);
            break;
        case BoxKind::Question:
            mb.setIcon(QMessageBox::NoIcon);
            break;
    }
    if (box.kind == BoxKind::Question) {
        mb.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        mb.setDefaultButton(QMessageBox::Ok);
        mb.setEscapeButton(QMessageBox::Cancel);
        mb.button(QMessageBox::Cancel)
            ->setText(box.cancelText.isEmpty() ? QCoreApplication::translate("platform::Box", "Отмена")
                                               : box.cancelText);
        // With &mb as context the timer's call is dropped once the box is gone, so an early answer
        // leaves nothing behind.
        if (box.timeoutMs > 0)
            QTimer::singleShot(box.timeoutMs, &mb, [&mb] { mb.done(QMessageBox::Cancel); });
    } else {
        mb.setStandardButtons(QMessageBox::Ok);
    }
    // The buttons speak the game's language, as the system's own boxes would on a desktop in it.
    mb.button(QMessageBox::Ok)
        ->setText(box.okText.isEmpty() ? QCoreApplication::translate("platform::Box", "ОК") : box.okText);
    // A box with OK alone also gives true on Escape, because its single button serves as the
    // escape button.
    return mb.exec() == QMessageBox::Ok;
}

void ShowMessage(const QString &text) {
    showBox({BoxKind::Plain, kAppTitle, text});
}

bool askOkCancel(const QString &text, const QString &caption) {
    // The members left out keep their defaults: the standard button words and no timeout.
    return showBox({BoxKind::Question, caption, text});
}

bool askChoice(const QString &text, const QString &ok, const QString &cancel, int timeoutMs) {
    return showBox({BoxKind::Question, kAppTitle, text, ok, cancel, timeoutMs});
}

}  // namespace platform
