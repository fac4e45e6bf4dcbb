/*
 * Builds and words the credits dialog. The constructor sets only the frame, the colours and the
 * title; the first setVisible(true) calls build, which creates the rows, the link and the button,
 * and ends in retranslate. closeButton doubles as the sign that build has run, and both setVisible
 * and retranslate go by it.
 */
#include "app/creditswindow.h"

#include "platform/core/errors.h"
#include "platform/ui/colours.h"
#include "platform/ui/fonts.h"
#include "platform/ui/labels.h"
#include "platform/ui/windowstyle.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kContact = QStringLiteral("zintra@example.org");
// Every role goes to the team; the name column is narrow, so the team goes by its short name.
const QString kTeam = QStringLiteral("Zintra");

// The role and name labels take the default bold italic; the contact link passes its own styles
// for its two looks.
QFont creditsFont(int style = platform::Bold | platform::Italic) {
    return platform::windowsFont(QStringLiteral("Arial"), 16, style);
}

// The caption starts empty and is set by retranslate, so a role label made here must also get a
// line there or it stays blank.
platform::DecoratedLabel *roleLabel(QWidget *parent, int top) {
    auto *l = new platform::DecoratedLabel(QString(), parent);
    l->setCaptionFont(creditsFont());
    l->setColor(platform::clMoneyGreen);
    l->setHighlight(Qt::black, 1);
    l->setShadow(platform::clGrayText, 1);
    l->place(8, top);
    return l;
}

// The size is fitted after the font is set, because it depends on the font. Doing it once is
// enough, as the name does not change with the language.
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
    platform::styleAsToolWindow(this, 269, 297);
    move(413, 194);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::clNavy);
    setPalette(pal);
    retranslate();
}

// The rows, the link and the button are built when the window is first shown: nothing of it can be seen
// before, and every showing looks the same.
void CreditsWindow::setVisible(bool visible) {
    // Building comes before the base call, since children added to a dialog that is already
    // visible would stay hidden until shown themselves.
    if (visible && !closeButton) build();
    QDialog::setVisible(visible);
}

// Rows stand 32 pixels apart, from 8 to 200; the sound row at 104 fills the gap left between 72
// and 136.
void CreditsWindow::build() {
    ideaRole = roleLabel(this, 8);
    programmingRole = roleLabel(this, 40);
    designRole = roleLabel(this, 72);
    drawingRole = roleLabel(this, 136);
    animationRole = roleLabel(this, 168);
    pictureSearchRole = roleLabel(this, 200);
    ideaName = nameLabel(this, 184, 8);
    programmingName = nameLabel(this, 184, 40);
    designName = nameLabel(this, 184, 72);
    drawingName = nameLabel(this, 176, 136);
    animationName = nameLabel(this, 173, 168);
    pictureSearchName = nameLabel(this, 213, 200);

    closeButton = new QPushButton(this);
    closeButton->setGeometry(80, 264, 105, 25);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &CreditsWindow::closeClicked);

    contactLink = new platform::LinkLabel(kContact, this);
    contactLink->setNormalLook(creditsFont(platform::Bold | platform::Italic | platform::Underline),
                               Qt::magenta);
    contactLink->setHoverLook(creditsFont(platform::Underline), Qt::red);
    contactLink->setTarget(QUrl(QStringLiteral("mailto:") + kContact));
    contactLink->move(64, 232);

    soundRole = roleLabel(this, 104);
    soundName = nameLabel(this, 184, 104);
    closeButton->setFocus();
    retranslate();
}

CreditsWindow::~CreditsWindow() = default;

void CreditsWindow::retranslate() {
    setWindowTitle(tr("Это маленькое чудо слепили и склепали:"));
    // Before build the role pointers hold no value, as the header initialises closeButton alone,
    // so this return must stay ahead of the first caption.
    if (!closeButton) return;
    ideaRole->setCaption(tr("Идея:"));
    programmingRole->setCaption(tr("Программирование:"));
    designRole->setCaption(tr("Оформление:"));
    soundRole->setCaption(tr("Звук:"));
    drawingRole->setCaption(tr("Прорисовка:"));
    animationRole->setCaption(tr("Анимация:"));
    pictureSearchRole->setCaption(tr("Поиск рисунков:"));
    closeButton->setText(tr("Класная игруха"));
}

void CreditsWindow::changeEvent(QEvent *event) {
    // A change of language can come before the first showing; retranslate then updates just the
    // title.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

// Only the button and the close box close the credits; Escape, which closes a dialog, does nothing here.
void CreditsWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CreditsWindow::closeClicked() {
    platform::guarded(this, __func__, [this] { reject(); });
}
