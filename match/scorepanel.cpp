#include "match/scorepanel.h"

#include "match/courtview.h"
#include "platform/core/errors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/visibletext.h"
#include "platform/ui/windowstyle.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace {

// A name label: its text is the whole name, but it lays out and draws only what can show inside it, once
// per name, so a name of millions of characters costs what a short one does.
class NameLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent *) override {
        const QString name = text();
        // The same string as last time is known at once, without comparing its characters.
        if (!name.isSharedWith(measured_) && name != measured_)
            shown_ = platform::visiblePart(name, fontMetrics(), contentsRect().width());
        measured_ = name;
        QPainter p(this);
        style()->drawItemText(&p, contentsRect(),
                              int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                              isEnabled(), shown_, foregroundRole());
    }

  private:
    QString measured_;
    QString shown_;
};

// The server's marks drawn as large as the panel is.
class ScaledMarks : public QProxyStyle {
  public:
    explicit ScaledMarks(qreal scale) : scale_(scale) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight)
            return court::scaled(base, scale_);
        return base;
    }

  private:
    qreal scale_;
};

QRect scaledRect(const QRect &r, qreal scale) {
    const QPoint topLeft(court::scaled(r.x(), scale), court::scaled(r.y(), scale));
    const QPoint end(court::scaled(r.x() + r.width(), scale), court::scaled(r.y() + r.height(), scale));
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

template <class Label = QLabel>
QLabel *makeLabel(QWidget *parent, int left, int top, const QString &text) {
    auto *l = new Label(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(platform::windowsFont(QStringLiteral("Courier New"), 11, platform::Bold));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    l->move(left, top);
    l->adjustSize();
    return l;
}

}  // namespace

ScorePanel::ScorePanel() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(151, 36);
    move(462, 46);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(47, 47, 255));
    setPalette(pal);

    box_ = new QFrame(this);
    box_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    box_->setGeometry(0, 0, 129, 33);
    divider_ = new QFrame(this);
    divider_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    divider_->setGeometry(0, 16, 129, 2);

    player1Name = makeLabel<NameLabel>(this, 8, 3, tr("Игрок 1"));
    player2Name = makeLabel<NameLabel>(this, 8, 18, tr("Игрок 2"));
    // A name may run under the score cells but is never clipped before the panel's edge.
    player1Name->setFixedSize(width() - 8, 14);
    player2Name->setFixedSize(width() - 8, 14);
    game1Player1 = makeLabel(this, 80, 3, QStringLiteral("0"));
    game1Player2 = makeLabel(this, 80, 18, QStringLiteral("0"));
    game2Player1 = makeLabel(this, 96, 3, QStringLiteral("0"));
    game2Player2 = makeLabel(this, 96, 18, QStringLiteral("0"));
    game3Player1 = makeLabel(this, 112, 3, QStringLiteral("0"));
    game3Player2 = makeLabel(this, 112, 18, QStringLiteral("0"));
    // The name labels stand below the score cells in stacking order, and a long name runs under the cells'
    // own blue, never through their digits.
    for (QLabel *cell : {game1Player1, game1Player2, game2Player1, game2Player2, game3Player1, game3Player2})
        cell->setAutoFillBackground(true);
    player1Name->lower();
    player2Name->lower();
    box_->lower();

    player1Serves = new QRadioButton(this);
    player1Serves->setGeometry(136, 0, 17, 17);
    player2Serves = new QRadioButton(this);
    player2Serves->setGeometry(136, 16, 17, 17);
    player2Serves->setChecked(true);
    // Like the cells, the server's marks stand on their own blue, over whatever a long name reaches.
    for (QRadioButton *r : {player1Serves, player2Serves}) {
        r->setBackgroundRole(QPalette::Window);
        r->setAutoFillBackground(true);
    }
    auto *group = new QButtonGroup(this);
    group->addButton(player1Serves);
    group->addButton(player2Serves);
    // The panel takes no mouse or keyboard input, yet it is not disabled, which would grey the server's
    // mark: clicks fall through its controls to the panel, which ignores them, and nothing takes the focus.
    for (QWidget *w : findChildren<QWidget *>()) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setFocusPolicy(Qt::NoFocus);
        design_.append({w, w->geometry(), w->font(), w->minimumSize() == w->maximumSize()});
    }
    // A helper of the court, never a window of its own in a taskbar or a window switcher.
    platform::keepOffTaskbar(this);
}

ScorePanel::~ScorePanel() = default;

QLabel *ScorePanel::cell(int player, int game) const {
    switch (game) {
        case 1:
            return player == 1 ? game1Player1 : game1Player2;
        case 2:
            return player == 1 ? game2Player1 : game2Player2;
        case 3:
            return player == 1 ? game3Player1 : game3Player2;
        default:
            return nullptr;
    }
}

void ScorePanel::showNames(const QString &player1, const QString &player2) {
    named_ = true;
    player1Name->setText(player1);
    player2Name->setText(player2);
}

void ScorePanel::retranslate() {
    if (named_) return;
    player1Name->setText(tr("Игрок 1"));
    player2Name->setText(tr("Игрок 2"));
}

void ScorePanel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

QString ScorePanel::name(int player) const {
    return (player == 1 ? player1Name : player2Name)->text();
}

void ScorePanel::showPoints(int player, int game, int points) {
    if (QLabel *c = cell(player, game)) c->setText(QString::number(points));
}

void ScorePanel::clearPoints() {
    for (int game = 1; game <= 3; ++game)
        for (int player = 1; player <= 2; ++player) cell(player, game)->setText(QStringLiteral("0"));
}

void ScorePanel::markServer(int player) {
    (player == 1 ? player1Serves : player2Serves)->setChecked(true);
}

void ScorePanel::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) shown();
}

void ScorePanel::shown() {
    platform::guarded(this, __func__, [this] { Q_EMIT showing(); });
}

void ScorePanel::placeAbove(const QRect &courtOnScreen, qreal scale, QWindow *court) {
    setScale(scale);
    move(court::panelPlace(courtOnScreen, scale_, size()));
    // The panel stands in front of the court it overlaps, also where a window manager raises the court as
    // it takes the focus.
    if (QWindow *panel = windowHandle()) panel->setTransientParent(court);
    raise();
}

void ScorePanel::setScale(qreal scale) {
    if (scale == scale_) return;
    scale_ = scale;
    setFixedSize(court::scaled(court::kPanelSize.width(), scale),
                 court::scaled(court::kPanelSize.height(), scale));
    // The marks' style belongs to the panel, and so outlives the marks.
    QStyle *previous = marks_;
    marks_ = nullptr;
    if (scale != 1) {
        marks_ = new ScaledMarks(scale);
        marks_->setParent(this);
    }
    for (const Design &d : design_) {
        QFont font = d.font;
        if (font.pixelSize() > 0) font.setPixelSize(court::scaled(font.pixelSize(), scale));
        d.widget->setFont(font);
        const QRect r = scaledRect(d.geometry, scale);
        if (d.fixedSize) d.widget->setFixedSize(r.size());
        d.widget->setGeometry(r);
        if (auto *frame = qobject_cast<QFrame *>(d.widget); frame && !qobject_cast<QLabel *>(d.widget))
            frame->setLineWidth(std::max(1, court::scaled(1, scale)));
        if (auto *mark = qobject_cast<QRadioButton *>(d.widget)) mark->setStyle(marks_);
    }
    fitCellsToRows();
    delete previous;
}

// The frames' lines are whole pixels wide, so at a scale between whole numbers they are thicker than the
// lengths scaled around them, and a cell filling its blue would cut them.
void ScorePanel::fitCellsToRows() {
    const QRect inside = box_->contentsRect().translated(box_->pos());
    const QRect line = divider_->geometry();
    for (int player = 1; player <= 2; ++player) {
        const int top = player == 1 ? inside.top() : line.bottom() + 1;
        const int bottom = player == 1 ? line.top() - 1 : inside.bottom();
        for (int game = 1; game <= 3; ++game) {
            QLabel *c = cell(player, game);
            const QRect r = c->geometry();
            c->setGeometry(QRect(QPoint(r.left(), std::max(r.top(), top)),
                                 QPoint(r.right(), std::min(r.bottom(), bottom))));
        }
    }
}
