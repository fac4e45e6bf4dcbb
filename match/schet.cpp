/*
 * Builds a small frameless panel with two rows, each holding a name, three score cells and a radio
 * button used as a mark. The constructor lays everything out at fixed pixel positions, with the
 * cells starting at 0. Each show the program itself asks for also shows Form2 and places the panel
 * by it, so Form2 must exist by then.
 */
#include "match/schet.h"

#include "match/Game.h"
#include "platform/errors.h"
#include "platform/fonts.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>

TForm5 *Form5 = nullptr;

namespace {

QLabel *makeLabel(QWidget *parent, int left, int top, const QString &text) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(platform::windowsFont(QStringLiteral("Courier New"), 11, platform::Bold));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    // The panel is disabled and its children with it, so their text is painted from this colour
    // group.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    l->move(left, top);
    l->adjustSize();
    return l;
}

}  // namespace

TForm5::TForm5() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(151, 36);
    move(462, 46);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(47, 47, 255));
    setPalette(pal);
    // Children created later inherit the disabled state, so a click cannot move the radio marks.
    setEnabled(false);

    auto *bevel1 = new QFrame(this);
    bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel1->setGeometry(0, 0, 129, 33);
    auto *bevel2 = new QFrame(this);
    bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel2->setGeometry(0, 16, 129, 2);

    Label1 = makeLabel(this, 8, 3, QStringLiteral("Игрок 1"));
    Label2 = makeLabel(this, 8, 18, QStringLiteral("Игрок 2"));
    // A name may run under the score cells but is never clipped before the panel's edge.
    Label1->setFixedSize(width() - 8, 14);
    Label2->setFixedSize(width() - 8, 14);
    Label3 = makeLabel(this, 80, 3, QStringLiteral("0"));
    Label4 = makeLabel(this, 80, 18, QStringLiteral("0"));
    Label5 = makeLabel(this, 96, 3, QStringLiteral("0"));
    Label6 = makeLabel(this, 96, 17, QStringLiteral("0"));
    Label8 = makeLabel(this, 112, 3, QStringLiteral("0"));
    Label7 = makeLabel(this, 112, 17, QStringLiteral("0"));
    // The name labels stand below the score cells in stacking order.
    Label1->lower();
    Label2->lower();
    // Lowered last, the frame ends up beneath the name labels too.
    bevel1->lower();

    RadioButton1 = new QRadioButton(this);
    RadioButton1->setGeometry(136, 0, 17, 17);
    RadioButton2 = new QRadioButton(this);
    RadioButton2->setGeometry(136, 16, 17, 17);
    RadioButton2->setChecked(true);
    auto *group = new QButtonGroup(this);
    group->addButton(RadioButton1);
    group->addButton(RadioButton2);
}

TForm5::~TForm5() {
    // A panel that Form5 does not point to leaves the pointer alone.
    if (Form5 == this) Form5 = nullptr;
}

void TForm5::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing, and move
    // nothing.
    if (!event->spontaneous()) FormShow();
}

void TForm5::FormShow() {
    platform::guarded(this, __func__, [this] {
        Form2->show();
        Form2->raise();
        // Centred on Form2: at x 100 and width 640, the left edge is 100 + 320 - 75 = 345. The
        // panel is 36 high, so its last 3 pixels overlap Form2's top.
        move(Form2->x() + Form2->width() / 2 - width() / 2, Form2->y() - 33);
    });
}
