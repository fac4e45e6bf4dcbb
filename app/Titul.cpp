#include "app/Titul.h"

#include "app/about.h"
#include "app/help.h"
#include "match/Game.h"
#include "match/netplay.h"
#include "match/ngam.h"
#include "match/schet.h"
#include "platform/core/errors.h"
#include "platform/core/messages.h"
#include "platform/core/random.h"
#include "platform/sound/waveplayer.h"
#include "platform/ui/fonts.h"
#include "platform/ui/picture.h"
#include "platform/ui/windowstyle.h"
#include "settings/layout.h"
#include "settings/optio.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TForm1 *Form1 = nullptr;

namespace {

QPushButton *makeButton(QWidget *parent, const QString &caption, int left, int top, int width,
                        void (TForm1::*handler)()) {
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(left, top, width, 25);
    QObject::connect(b, &QPushButton::clicked, static_cast<TForm1 *>(parent), handler);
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

TForm1::TForm1() {
    setWindowTitle(QStringLiteral("Zintra"));
    platform::styleAsToolWindow(this, 489, 377);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 489, 377);
    Image1->setPixmap(titlePicture(devicePixelRatioF()));

    BitBtn2 = makeButton(this, QStringLiteral("Новая игра"), 176, 120, 153, &TForm1::BitBtn2Click);
    BitBtn4 = makeButton(this, QStringLiteral("Опции"), 192, 160, 121, &TForm1::BitBtn4Click);
    BitBtn1 = makeButton(this, QStringLiteral("Продолжить"), 184, 200, 137, &TForm1::BitBtn1Click);
    BitBtn3 = makeButton(this, QStringLiteral("Выход"), 208, 248, 81, &TForm1::BitBtn3Click);
    BitBtn5 = makeButton(this, QStringLiteral("Создатели"), 408, 344, 75, &TForm1::BitBtn5Click);
    BitBtn1->setEnabled(false);
    setTabOrder(BitBtn2, BitBtn4);
    setTabOrder(BitBtn4, BitBtn1);
    setTabOrder(BitBtn1, BitBtn3);
    setTabOrder(BitBtn3, BitBtn5);
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // Decoded again before the first paint, so the window never shows without it.
    if (Image1->pixmap().isNull()) Image1->setPixmap(titlePicture(devicePixelRatioF()));
    FormShow();
}

// While a match or another window stands in its place, the title holds neither its picture nor the pixels
// of its last frame: both are made again when it shows.
void TForm1::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    Image1->clear();
    if (QBackingStore *store = backingStore()) store->resize(QSize(1, 1));
}

// Closing the title window, and only that, ends the program; nothing is saved.
void TForm1::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void TForm1::keyPressEvent(QKeyEvent *event) {
    if (event->key() != Qt::Key_F1 || event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    platform::guarded(this, __func__, [this] { showHelp(this); });
}

void TForm1::FormShow() {
    platform::guarded(this, __func__, [this] {
        // No sound can play while the menu shows.
        platform::closeSoundOutput();
        platform::Randomize();
        Memo1.Clear();
        Memo1.LoadFromFile(settings::kFileName);
    });
}

void TForm1::BitBtn1Click() {
    if (netplay::NetMatch *n = netplay::NetMatch::current()) {
        // Over the network the match goes on once both players have pressed it.
        platform::guarded(this, __func__, [this, n] {
            platform::openSoundOutput();
            hide();
            n->resume();
        });
        return;
    }
    platform::guarded(this, __func__, [this] {
        // Open before the court shows, so the first stroke of the match going on sounds at once.
        platform::openSoundOutput();
        Form2->Timer1.setInterval(1);
        Form5->show();
        Form2->show();
        hide();
    });
}

void TForm1::BitBtn2Click() {
    platform::guarded(this, __func__, [this] {
        Form4->show();
        hide();
    });
}

void TForm1::BitBtn3Click() {
    platform::guarded(this, __func__, [this] {
        if (platform::askOkCancel(QStringLiteral("Вы уверены, что хотите выйти?"), QStringLiteral("Выход")))
            close();
    });
}

void TForm1::BitBtn4Click() {
    platform::guarded(this, __func__, [this] {
        hide();
        Form3->show();
    });
}

void TForm1::BitBtn5Click() {
    platform::guarded(this, __func__, [] { Form61->exec(); });
}
