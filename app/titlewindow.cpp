#include "app/titlewindow.h"

#include "platform/core/errors.h"
#include "platform/core/messages.h"
#include "platform/core/random.h"
#include "platform/sound/waveplayer.h"
#include "platform/ui/fonts.h"
#include "platform/ui/picture.h"
#include "platform/ui/windowstyle.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

QPushButton *makeButton(QWidget *parent, int left, int top, int width, void (TitleWindow::*handler)()) {
    auto *b = new QPushButton(parent);
    b->setGeometry(left, top, width, 25);
    QObject::connect(b, &QPushButton::clicked, static_cast<TitleWindow *>(parent), handler);
    return b;
}

// The title picture stretched to fill the window, decoded straight to the size it is shown at, so only that
// one copy is held; on a dense screen from the 2x source, at twice as many pixels.
QPixmap titlePicture(qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 1 ? devicePixelRatio : 1;
    const QString path = ratio > 1 ? QStringLiteral(":/title@2x.jpg") : QStringLiteral(":/title.jpg");
    const QSize shown = (QSizeF(489, 377) * ratio).toSize();
    QPixmap pixmap = QPixmap::fromImage(
        platform::loadImage(path).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

TitleWindow::TitleWindow(settings::SettingsLines &lines) : settings(lines) {
    setWindowTitle(QStringLiteral("Zintra"));
    platform::styleAsToolWindow(this, 489, 377);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));

    picture = new QLabel(this);
    picture->setGeometry(0, 0, 489, 377);
    picture->setPixmap(titlePicture(devicePixelRatioF()));

    newMatchButton = makeButton(this, 176, 120, 153, &TitleWindow::newMatchClicked);
    optionsButton = makeButton(this, 192, 160, 121, &TitleWindow::optionsClicked);
    resumeButton = makeButton(this, 184, 200, 137, &TitleWindow::resumeClicked);
    exitButton = makeButton(this, 208, 248, 81, &TitleWindow::exitClicked);
    creditsButton = makeButton(this, 408, 344, 75, &TitleWindow::creditsClicked);
    replaysButton = makeButton(this, 6, 344, 75, &TitleWindow::replaysClicked);
    retranslate();
    resumeButton->setEnabled(false);
    setTabOrder(newMatchButton, optionsButton);
    setTabOrder(optionsButton, resumeButton);
    setTabOrder(resumeButton, exitButton);
    setTabOrder(exitButton, creditsButton);
    setTabOrder(creditsButton, replaysButton);
    platform::showFocusPlainly(this);
}

TitleWindow::~TitleWindow() = default;

void TitleWindow::retranslate() {
    newMatchButton->setText(tr("Новая игра"));
    optionsButton->setText(tr("Опции"));
    resumeButton->setText(tr("Продолжить"));
    exitButton->setText(tr("Выход"));
    creditsButton->setText(tr("Создатели"));
    replaysButton->setText(tr("Записи"));
}

void TitleWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void TitleWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // Decoded again before the first paint, so the window never shows without it.
    if (picture->pixmap().isNull()) picture->setPixmap(titlePicture(devicePixelRatioF()));
    shown();
}

// While a match or another window stands in its place, the title holds neither its picture nor the pixels
// of its last frame: both are made again when it shows.
void TitleWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    picture->clear();
    if (QBackingStore *store = backingStore()) store->resize(QSize(1, 1));
}

// Closing the title window, and only that, ends the program («Выход» closes it after its question; a signal
// ends the event loops the same way, see main.cpp). The settings are not written; a match under way is kept
// as the windows go after the loop.
void TitleWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void TitleWindow::keyPressEvent(QKeyEvent *event) {
    if (platform::pressOnEnter(event, this)) return;
    if (event->key() != Qt::Key_F1 || event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    platform::guarded(this, __func__, [this] { Q_EMIT helpWanted(this); });
}

void TitleWindow::shown() {
    platform::guarded(this, __func__, [this] {
        // No sound can play while the menu shows.
        platform::closeSoundOutput();
        platform::Randomize();
        settings.reload();
    });
}

void TitleWindow::resumeClicked() {
    platform::guarded(this, __func__, [this] {
        // Open before the court shows, so the first stroke of the match going on sounds at once.
        platform::openSoundOutput();
        Q_EMIT resumeWanted();
        hide();
    });
}

void TitleWindow::newMatchClicked() {
    platform::guarded(this, __func__, [this] {
        Q_EMIT newMatchWanted();
        hide();
    });
}

void TitleWindow::exitClicked() {
    platform::guarded(this, __func__, [this] {
        if (platform::askOkCancel(tr("Вы уверены, что хотите выйти?"), tr("Выход"))) close();
    });
}

void TitleWindow::optionsClicked() {
    platform::guarded(this, __func__, [this] {
        hide();
        Q_EMIT optionsWanted();
    });
}

void TitleWindow::creditsClicked() {
    platform::guarded(this, __func__, [this] { Q_EMIT creditsWanted(); });
}

void TitleWindow::replaysClicked() {
    platform::guarded(this, __func__, [this] {
        Q_EMIT replaysWanted();
        hide();
    });
}
