#include "match/courtwindow.h"

#include "match/replaymatch.h"
#include "match/scorepanel.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/core/messages.h"
#include "platform/core/quote.h"
#include "platform/core/random.h"
#include "platform/sound/soundoutput.h"
#include "platform/ui/fonts.h"
#include "platform/ui/shapes.h"
#include "rules/replay.h"
#include "settings/extras.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QShowEvent>
#include <QTransform>

namespace {

void setUpPicture(CourtPicture &pic, const char *resource, bool visible) {
    pic.Left = 0;
    pic.Top = 0;
    pic.Width = 529;
    pic.Height = 625;
    pic.Visible = visible;
    pic.resource = QString::fromLatin1(resource);
}

void setUpLabel(TextLabel &label, int left, int top, const QString &caption, const QFont &font,
                const QColor &color) {
    label.Left = left;
    label.Top = top;
    label.Caption = caption;
    label.Font = font;
    label.Color = color;
}

// Whether the window's region to repaint meets an item of the court.
bool meets(const QRegion &region, const court::View &view, const QRect &item) {
    return region.intersects(view.toWindow(item));
}

// Where an item's picture goes in the window: from its place rounded down, at its size scaled.
QRect pictureRect(const court::View &view, const Item &item) {
    return {view.toWindow(item.rect()).topLeft(),
            QSize(court::scaled(item.Width, view.scale), court::scaled(item.Height, view.scale))};
}

void paintLabel(QPainter &p, const QRegion &region, const court::View &view, const TextLabel &label) {
    if (!label.Visible || label.Caption.isEmpty() || !meets(region, view, label.textRect())) return;
    p.setFont(label.Font);
    p.setPen(label.Color);
    // Only what can fall inside the window, laid out once per caption; on a larger court, drawn in the
    // court's own pixels at the court's scale.
    if (view.isIdentity()) {
        p.drawStaticText(label.Left, label.Top, label.shown());
        return;
    }
    p.save();
    p.translate(view.origin);
    p.scale(view.scale, view.scale);
    p.drawStaticText(label.Left, label.Top, label.shown());
    p.restore();
}

void paintFigure(QPainter &p, const QRegion &region, const court::View &view, const FigurePicture &fig,
                 const FigurePictures &pictures) {
    if (!fig.Visible || !meets(region, view, fig.rect())) return;
    const FigureLook::Figure which = fig.Picture.figure();
    if (view.scale == 1) {
        p.drawPixmap(fig.Left + view.origin.x(), fig.Top + view.origin.y(), pictures.picture(which).pixmap());
        return;
    }
    // Scaled beforehand, so a tick copies the figure as it does at 1x.
    const QRect to = pictureRect(view, fig);
    const qreal ratio = p.device()->devicePixelRatioF();
    p.drawPixmap(to.topLeft(), pictures.scaledPixmap(which, (QSizeF(to.size()) * ratio).toSize(), ratio));
}

void paintBall(QPainter &p, const QRegion &region, const court::View &view, const Item &ball) {
    static const platform::HatchedCircle look(QSize(11, 11), QColor(255, 255, 128), QColor(255, 255, 0));
    if (!ball.Visible || !meets(region, view, ball.rect())) return;
    if (ball.rect().size() != QSize(11, 11)) {
        p.save();
        p.translate(view.origin);
        p.scale(view.scale, view.scale);
        platform::paintHatchedCircle(p, ball.rect(), QColor(255, 255, 128), QColor(255, 255, 0));
        p.restore();
    } else if (view.scale == 1) {
        look.paint(p, ball.rect().topLeft() + view.origin);
    } else {
        look.paintScaled(p, pictureRect(view, ball));
    }
}

// A letter that Caps Lock turns into another character: a lower-case one, in upper case.
bool capsLockChanges(platform::AnsiChar c) {
    const QChar q = platform::charFromCp1251(c);
    return q.isLower() && q.toUpper() != q;
}

}  // namespace

CourtWindow::CourtWindow(ScorePanel &panel)
    : timer([this] { timerTick(); }, 1),
      keyInput([this](AnsiChar c) { keyTyped(c); }, [this](AnsiChar c) { return driver_->binds(c); }),
      gamepads(keyInput.repeat(), [this](int player) { return driver_->padBindings(player); }),
      panel_(panel),
      local_(*this) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Frameless, so no caption shows; the title is what a taskbar or a window switcher names it by.
    setWindowTitle(platform::kAppTitle);
    setFixedSize(529, 622);
    move(272, 85);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The match waits while one of the court's error boxes is open.
    platform::holdWhileReporting(this, timer);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));

    setUpPicture(sandCourt, ":/court_sand.jpg", true);
    setUpPicture(grassCourt, ":/court_grass.jpg", false);
    const QFont nameFont = platform::windowsFont(QStringLiteral("Comic Sans MS"), 13, platform::Bold);
    setUpLabel(player2Name, 16, 16, tr("Игрок 2"), nameFont, Qt::white);
    setUpLabel(player1Name, 16, 592, tr("Игрок 1"), nameFont, Qt::white);
    setUpLabel(serviceMessage, 96, 256, QString(),
               platform::windowsFont(QStringLiteral("Times New Roman"), 48),
               palette().color(QPalette::WindowText));
    // The panel's show brings the court, in front of which the panel then stands.
    connect(&panel_, &ScorePanel::showing, this, [this] {
        show();
        raise();
        placePanel();
    });
}

void CourtWindow::placePanel() {
    panel_.placeAbove(courtOnScreen(), view_.scale, windowHandle());
}

CourtWindow::~CourtWindow() = default;

void CourtWindow::play(MatchDriver &visitor) {
    // The match at this keyboard is kept as it stands.
    local_.finishRecording();
    driver_ = &visitor;
}

void CourtWindow::driverEnded() {
    driver_ = &local_;
    replayNote.Visible = false;
    // A replay may be the caller: it goes once the event loop is back.
    if (!replay_) return;
    endedReplay_ = std::move(replay_);
    QMetaObject::invokeMethod(
        this, [this] { endedReplay_.reset(); }, Qt::QueuedConnection);
}

void CourtWindow::showNames(const QString &player1, const QString &player2) {
    named_ = true;
    player1Name.Caption = player1;
    player2Name.Caption = player2;
    panel_.showNames(player1, player2);
}

void CourtWindow::showCourt(bool grass) {
    grassCourt.Visible = grass;
    sandCourt.Visible = !grass;
}

const QImage &CourtWindow::figureImage(FigureLook::Figure figure) const {
    return figures_.picture(figure).image();
}

QRect CourtWindow::turnedOnCourt(const QRect &r) const {
    if (!turned()) return r;
    return {court::kCourtSize.width() - r.x() - r.width(), court::kCourtSize.height() - r.y() - r.height(),
            r.width(), r.height()};
}

TextLabel CourtWindow::nameShown(int player) const {
    // Turned round, each name stays by its own player's end, upright: the two change places.
    TextLabel l = player == 1 ? player1Name : player2Name;
    if (turned()) {
        const TextLabel &other = player == 1 ? player2Name : player1Name;
        l.Left = other.Left;
        l.Top = other.Top;
    }
    return l;
}

std::array<CourtWindow::Look, CourtWindow::kLooks> CourtWindow::currentLooks() const {
    const auto picture = [this](const FigurePicture &f) {
        return Look{turnedOnCourt(f.rect()), f.Visible, f.Picture.generation()};
    };
    const auto label = [](const TextLabel &l) {
        // A new caption of the same extent must still be repainted: its text counts as its picture.
        return Look{l.textRect(), l.Visible && !l.Caption.isEmpty(), l.captionVersion()};
    };
    // A name's look is its own label's (a copy would count its caption's changes afresh), at the place it
    // is drawn.
    const auto name = [this, &label](int player) {
        const TextLabel &own = player == 1 ? player1Name : player2Name;
        Look look = label(own);
        const TextLabel shown = nameShown(player);
        look.rect.translate(shown.Left - own.Left, shown.Top - own.Top);
        return look;
    };
    const Match &m = match();
    return {Look{sandCourt.rect(), sandCourt.Visible, 0},
            Look{grassCourt.rect(), grassCourt.Visible, 0},
            Look{turnedOnCourt(m.ball.rect()), m.ball.Visible, 0},
            name(2),
            name(1),
            label(serviceMessage),
            picture(m.sides[0].racketRight),
            picture(m.sides[0].racketLeft),
            picture(m.sides[1].racketLeft),
            picture(m.sides[1].racketRight),
            label(capsNote),
            label(soundNote),
            label(replayNote)};
}

void CourtWindow::syncView(Paint when) {
    // A hidden court repaints nothing, and showing it paints it whole; measuring its captions for nothing
    // would only load fonts it may never show.
    if (!isVisible()) {
        looksKnown_ = false;
        return;
    }
    const auto now = currentLooks();
    // One region for the whole change: each update() of its own would cost as much as the change.
    QRegion changed;
    for (int i = 0; looksKnown_ && i < kLooks; ++i) {
        const Look &was = looks_[std::size_t(i)];
        const Look &is = now[std::size_t(i)];
        if (was.rect == is.rect && was.visible == is.visible && was.picture == is.picture) continue;
        if (was.visible) changed += view_.toWindow(was.rect);
        if (is.visible) changed += view_.toWindow(is.rect);
    }
    looks_ = now;
    looksKnown_ = true;
    if (changed.isEmpty()) return;
    if (when == Paint::Now)
        repaint(changed);
    else
        update(changed);
}

void CourtWindow::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    // The grass court lies over the sand court; the silver ground shows only if neither is visible.
    // A tick's region is a few small rectangles far apart: copy only those, not their bounding box.
    const CourtPicture *court = grassCourt.Visible ? &grassCourt : sandCourt.Visible ? &sandCourt : nullptr;
    const QPixmap *picture = court ? &court->pixmap(devicePixelRatioF(), view_.scale) : nullptr;
    const QRect courtArea = view_.courtRect();
    // The guest's court is drawn turned round: the picture, the ball and the figures through a half turn
    // about the court's centre, the names and messages upright.
    const bool half = turned();
    const QTransform turn(-1, 0, 0, -1, 2 * courtArea.x() + courtArea.width(),
                          2 * courtArea.y() + courtArea.height());
    QRegion turnedRegion;
    if (half)
        for (const QRect &r : event->region()) turnedRegion += turn.mapRect(r);
    const QRegion &playRegion = half ? turnedRegion : event->region();
    if (half) p.setTransform(turn);
    for (const QRect &r : playRegion) {
        // Full screen, the court stands on black.
        const QRect onCourt = r & courtArea;
        if (onCourt != r)
            for (const QRect &around : QRegion(r) - courtArea) p.fillRect(around, Qt::black);
        if (onCourt.isEmpty()) continue;
        // The source is in the picture's own pixels: twice as many on a dense screen.
        const QRect from = onCourt.translated(-view_.origin);
        if (picture)
            p.drawPixmap(QRectF(onCourt), *picture,
                         QRectF(from.topLeft() * picture->devicePixelRatio(),
                                from.size() * picture->devicePixelRatio()));
        else
            p.fillRect(onCourt, palette().color(QPalette::Window));
    }
    const QRegion &region = event->region();
    // Under everything that plays: the ball and the figures pass over it.
    p.resetTransform();
    paintLabel(p, region, view_, capsNote);
    paintLabel(p, region, view_, soundNote);
    paintLabel(p, region, view_, replayNote);
    if (half) p.setTransform(turn);
    const Match &m = match();
    paintBall(p, playRegion, view_, m.ball);
    p.resetTransform();
    if (half) {
        paintLabel(p, region, view_, nameShown(2));
        paintLabel(p, region, view_, nameShown(1));
    } else {
        paintLabel(p, region, view_, player2Name);
        paintLabel(p, region, view_, player1Name);
    }
    paintLabel(p, region, view_, serviceMessage);
    if (half) p.setTransform(turn);
    paintFigure(p, playRegion, view_, m.sides[0].racketRight, figures_);
    paintFigure(p, playRegion, view_, m.sides[0].racketLeft, figures_);
    paintFigure(p, playRegion, view_, m.sides[1].racketLeft, figures_);
    paintFigure(p, playRegion, view_, m.sides[1].racketRight, figures_);
}

void CourtWindow::repaintWhole() {
    looksKnown_ = false;
    update();
    syncView();
}

void CourtWindow::applyWindowSize(settings::WindowSize size) {
    // At 1x the court keeps its place as it is.
    if (size == settings::WindowSize::One) return;
    const QScreen *where = screen();
    if (!where) return;
    placeAt(court::placeWindow(size, where->availableGeometry()));
}

void CourtWindow::placeAt(const court::Placement &placement) {
    windowed_ = placement;
    if (fullScreen_) return;
    view_ = court::View{placement.scale, {}};
    setFixedSize(placement.window.size());
    move(placement.window.topLeft());
    repaintWhole();
}

void CourtWindow::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    if (on) {
        const QScreen *where = screen();
        fullScreenArea_ = where ? where->geometry() : QRect(pos(), size());
        view_ = court::fullScreenView(fullScreenArea_.size());
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Where no window manager takes the state, the geometry alone covers the screen.
        setGeometry(fullScreenArea_);
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        view_ = court::View{windowed_.scale, {}};
        setFixedSize(windowed_.window.size());
        move(windowed_.window.topLeft());
    }
    repaintWhole();
    if (panel_.isVisible()) placePanel();
}

QRect CourtWindow::courtOnScreen() const {
    const QPoint at = fullScreen_ ? fullScreenArea_.topLeft() : pos();
    return view_.courtRect().translated(at);
}

void CourtWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    if (!sized_) {
        sized_ = true;
        applyWindowSize(settings::loadExtras().size);
    }
    // Shown, the court can move again: the timer runs on where it would have been.
    timer.wake();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    shown();
    gamepads.start();
}

void CourtWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    keyInput.focusOut();
    if (!event->spontaneous()) gamepads.stop();
}

void CourtWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    closed();
}

void CourtWindow::keyPressEvent(QKeyEvent *event) {
    if (!driver_->playsKeys()) {
        if (event->key() == Qt::Key_Escape)
            driver_->stop();
        else if (replay_)
            replay_->control(event->key(), event->isAutoRepeat());
        return;
    }
    if (!event->isAutoRepeat() && functionKey(event->key())) return;
    keyInput.keyPress(*event);
    showCapsNote();
}

void CourtWindow::keyReleaseEvent(QKeyEvent *event) {
    keyInput.keyRelease(*event);
    showCapsNote();
}

void CourtWindow::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    keyInput.focusIn();
    showCapsNote();
}

// Escape, another window or a message box: no key stays held.
void CourtWindow::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    keyInput.focusOut();
}

// Tab is a key of the game here, not a move of the focus.
bool CourtWindow::focusNextPrevChild(bool) {
    return false;
}

// A note of the court: small white bold letters, ending at the right side line, `top` down the court.
void CourtWindow::layOutNote(TextLabel &note, const QString &caption, int top) {
    note.Font = platform::windowsFont(QStringLiteral("Arial"), 11, platform::Bold);
    note.Color = Qt::white;
    note.Caption = caption;
    const QRect r = note.textRect().translated(-note.Left, -note.Top);
    note.Left = 513 - r.right();
    note.Top = top;
}

void CourtWindow::showSoundNote() {
    const bool muted = platform::soundMuted();
    // Laid out when it first shows, as the Caps Lock note is, and in its font. It stands in the top right
    // corner across from player 2's name, where neither a name nor the Caps Lock note ever stands, also on
    // a court turned round, and is drawn under the ball and the figures.
    if (muted && soundNote.Caption.isEmpty()) layOutNote(soundNote, tr("Звук выключен"), 19);
    soundNote.Visible = muted;
    syncView();
}

void CourtWindow::showCapsNote() {
    bool blocked = false;
    if (keyInput.capsLock()) {
        for (int player : {1, 2}) {
            const std::optional<platform::PadBindings> keys = driver_->padBindings(player);
            if (!keys) continue;
            for (AnsiChar k : {keys->up, keys->down, keys->left, keys->right, keys->stop, keys->hit,
                               keys->mirror, keys->spinLeft, keys->spinRight})
                blocked = blocked || capsLockChanges(k);
        }
    }
    // Laid out when it first shows, so a court that never needs it never loads its font. It stands in the
    // bottom right corner across from player 1's name, inside the lines, and is drawn under the ball and the
    // figures, which pass over it.
    if (blocked && capsNote.Caption.isEmpty()) layOutNote(capsNote, tr("Caps Lock"), 595);
    capsNote.Visible = blocked;
    syncView();
}

void CourtWindow::retranslate() {
    if (!named_) {
        player2Name.Caption = tr("Игрок 2");
        player1Name.Caption = tr("Игрок 1");
    }
    if (!serviceMessage.Caption.isEmpty()) serviceMessage.Caption = tr("Переход подачи");
    // Laid out afresh for its new width when it shows.
    capsNote.Caption.clear();
    showCapsNote();
    soundNote.Caption.clear();
    showSoundNote();
}

void CourtWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void CourtWindow::shown() {
    platform::guarded(this, __func__, [this] { driver_->courtShown(); });
    showCapsNote();
    showSoundNote();
}

void CourtWindow::closed() {
    platform::guarded(this, __func__, [this] {
        panel_.close();
        Q_EMIT titleWanted();
    });
}

void CourtWindow::keyTyped(AnsiChar key) {
    platform::guarded(this, __func__, [this, key] { driver_->key(key); });
    syncView();
}

void CourtWindow::timerTick() {
    platform::guarded(this, __func__, [this] { driver_->tick(); });
    syncView(Paint::Now);
    if (playsLocal()) sleepWhileIdle();
}

void CourtWindow::resume() {
    driver_->resume();
}

void CourtWindow::showMatch() {
    panel_.show();
    show();
}

void CourtWindow::setTimerInterval(int ms) {
    timer.setInterval(ms);
}

void CourtWindow::carryOut(const MatchEvent &e) {
    switch (e.kind) {
        case MatchEventKind::FollowCourt:
            panel_.setVisible(isVisible());
            break;
        case MatchEventKind::Interval:
            timer.setInterval(e.value);
            break;
        case MatchEventKind::Picture:
            figures_.load(FigureLook::Figure(e.a), FigureLook::Shown(e.b), e.value);
            break;
        case MatchEventKind::ServiceChange:
            serviceMessage.Caption = e.a ? tr("Переход подачи") : QString();
            break;
        case MatchEventKind::GameShown:
            // The game number is the value's own; nothing on the court shows it.
            break;
        case MatchEventKind::Sound:
            sounds.play(e);
            break;
        case MatchEventKind::ScoreCell:
            panel_.showPoints(e.a, e.b, e.value);
            break;
        case MatchEventKind::ServerMark:
            panel_.markServer(e.a);
            break;
        case MatchEventKind::MatchOver:
            if (e.a == 1)
                platform::ShowMessage(tr("Игра окончена. Победил ") + platform::quoted(panel_.name(1)));
            else if (e.a == 2)
                platform::ShowMessage(tr("Игра окончена. Победил ") + platform::quoted(panel_.name(2)));
            else
                platform::ShowMessage(tr("Игра окончена. Победила дружба"));
            break;
        case MatchEventKind::ResumeOff:
            Q_EMIT resumeAvailable(false);
            break;
        case MatchEventKind::CourtHidden:
            hide();
            break;
        case MatchEventKind::PanelHidden:
            panel_.hide();
            break;
        case MatchEventKind::CourtClosed:
            close();
            break;
        case MatchEventKind::TitleShown:
            Q_EMIT titleWanted();
            break;
        case MatchEventKind::Failed:
            // The only failure of the rules: a delay that is no integer.
            platform::fail(QStringLiteral("'%1' is not a valid integer value").arg(match().animDelay));
    }
}

void CourtWindow::followValue() {
    const Match &m = match();
    for (const Side &side : m.sides)
        for (const FigurePicture *fig : {&side.racketRight, &side.racketLeft}) figures_.follow(fig->Picture);
    serviceMessage.Caption = m.serviceChange ? tr("Переход подачи") : QString();
    if (replay_) showReplayNote();
}

void CourtWindow::showReplayNote() {
    // In the top right corner, across from player 2's name, under the ball and the figures as the Caps Lock
    // note is; the time is the replay's own, at the pace it was played.
    const qint64 seconds = replay_->timeMs() / 1000;
    QString text = tr("Запись %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (replay_->paused())
        text += tr(" · пауза");
    else if (replay_->speed() > 1)
        text += tr(" · ×%1").arg(replay_->speed());
    replayNote.Visible = true;
    if (text == replayNote.Caption) return;
    replayNote.Font = platform::windowsFont(QStringLiteral("Arial"), 11, platform::Bold);
    replayNote.Color = Qt::white;
    replayNote.Caption = text;
    replayNote.Left = 0;
    replayNote.Left = 513 - replayNote.textRect().right();
    // A line below «Звук выключен», which may show with it.
    replayNote.Top = 37;
}

void CourtWindow::showNote(const QString &text) {
    if (text.isEmpty()) {
        if (note_) note_->hide();
        return;
    }
    if (!note_) {
        note_ = new QLabel(this);
        note_->setTextFormat(Qt::PlainText);
        note_->setAlignment(Qt::AlignCenter);
        note_->setAutoFillBackground(true);
        QFont f = serviceMessage.Font;
        f.setPixelSize(24);
        note_->setFont(f);
    }
    note_->setText(text);
    note_->adjustSize();
    note_->move((width() - note_->width()) / 2, (height() - note_->height()) / 2);
    note_->show();
    note_->raise();
}

void CourtWindow::playReplay(const Replay &replay, std::function<void()> onEnd) {
    showNames(replay.setup.name1, replay.setup.name2);
    showCourt(replay.setup.grass);
    replay_ = std::make_unique<ReplayMatch>(replay, *this, std::move(onEnd));
    ReplayMatch &shown = *replay_;
    play(shown);
    followValue();
    panel_.clearPoints();
    panel_.markServer(match().server == 0 ? 1 : 2);
    platform::openSoundOutput();
    panel_.show();
    show();
    shown.begin();
    syncView();
}
