#include "app/creditswindow.h"

#include "platform/core/errors.h"
#include "platform/ui/colours.h"
#include "platform/ui/fonts.h"
#include "platform/ui/labels.h"
#include "platform/ui/windowstyle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kContact = QStringLiteral("zintra@example.org");
// Every role goes to the team; the name column is narrow, so the team goes by its short name.
const QString kTeam = QStringLiteral("Zintra");

QFont creditsFont(int style = platform::Bold | platform::Italic) {
    return platform::windowsFont(QStringLiteral("Arial"), 16, style);
}

platform::DecoratedLabel *roleLabel(QWidget *parent, const QString &caption, int top) {
    auto *l = new platform::DecoratedLabel(caption, parent);
    l->setCaptionFont(creditsFont());
    l->setColor(platform::clMoneyGreen);
    l->setHighlight(Qt::black, 1);
    l->setShadow(platform::clGrayText, 1);
    l->place(8, top);
    return l;
}

QLabel *nameLabel(QWidget *parent, int left, int top) {
    auto *l = new QLabel(kTeam, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(creditsFont());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, platform::clSilver);
    l->setPalette(pal);
    l->move(left, top);
    l->adjustSize();
    return l;
}

}  // namespace

CreditsWindow::CreditsWindow() {
    setWindowTitle(QStringLiteral("Это маленькое чудо слепили и склепали:"));
    platform::styleAsToolWindow(this, 269, 297);
    move(413, 194);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::clNavy);
    setPalette(pal);
}

// The rows, the link and the button are built when the window is first shown: nothing of it can be seen
// before, and every showing looks the same.
void CreditsWindow::setVisible(bool visible) {
    if (visible && !BitBtn1) build();
    QDialog::setVisible(visible);
}

void CreditsWindow::build() {
    acLabel1 = roleLabel(this, QStringLiteral("Идея:"), 8);
    acLabel2 = roleLabel(this, QStringLiteral("Программирование:"), 40);
    acLabel3 = roleLabel(this, QStringLiteral("Оформление:"), 72);
    acLabel4 = roleLabel(this, QStringLiteral("Прорисовка:"), 136);
    acLabel5 = roleLabel(this, QStringLiteral("Анимация:"), 168);
    acLabel6 = roleLabel(this, QStringLiteral("Поиск рисунков:"), 200);
    Label1 = nameLabel(this, 184, 8);
    Label2 = nameLabel(this, 184, 40);
    Label3 = nameLabel(this, 184, 72);
    Label4 = nameLabel(this, 176, 136);
    Label5 = nameLabel(this, 173, 168);
    Label6 = nameLabel(this, 213, 200);

    BitBtn1 = new QPushButton(QStringLiteral("Класная игруха"), this);
    BitBtn1->setGeometry(80, 264, 105, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &CreditsWindow::BitBtn1Click);

    acURLLabel1 = new platform::LinkLabel(kContact, this);
    acURLLabel1->setNormalLook(creditsFont(platform::Bold | platform::Italic | platform::Underline),
                               Qt::magenta);
    acURLLabel1->setHoverLook(creditsFont(platform::Underline), Qt::red);
    acURLLabel1->setTarget(QUrl(QStringLiteral("mailto:") + kContact));
    acURLLabel1->move(64, 232);

    acLabel7 = roleLabel(this, QStringLiteral("Звук:"), 104);
    Label7 = nameLabel(this, 184, 104);
    BitBtn1->setFocus();
}

CreditsWindow::~CreditsWindow() = default;

// Only the button and the close box close the credits; Escape, which closes a dialog, does nothing here.
void CreditsWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CreditsWindow::BitBtn1Click() {
    platform::guarded(this, __func__, [this] { reject(); });
}
