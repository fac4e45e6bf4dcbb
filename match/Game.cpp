#include "match/Game.h"

#include "app/Titul.h"
#include "match/netplay.h"
#include "match/schet.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/core/messages.h"
#include "platform/core/quote.h"
#include "platform/core/random.h"
#include "platform/ui/fonts.h"
#include "platform/ui/shapes.h"
#include "settings/extras.h"
#include "settings/keylines.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QShowEvent>
#include <QTransform>

TForm2 *Form2 = nullptr;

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
                const QColor &color, bool visible = true) {
    label.Left = left;
    label.Top = top;
    label.Caption = caption;
    label.Font = font;
    label.Color = color;
    label.Visible = visible;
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

bool isBound(const TForm2 &f, platform::AnsiChar c) {
    // Over the network this side plays with its own player 1 keys alone.
    if (const netplay::NetMatch *n = netplay::NetMatch::current()) return n->binds(c);
    for (platform::AnsiChar k :
         {f.keyUp1, f.keyDown1, f.keyLeft1, f.keyRight1, f.keyStop1, f.keyHit1, f.keyMirror1, f.keySpinLeft1,
          f.keySpinRight1, f.keyUp2, f.keyDown2, f.keyLeft2, f.keyRight2, f.keyStop2, f.keyHit2, f.keyMirror2,
          f.keySpinLeft2, f.keySpinRight2})
        if (k == c) return true;
    return false;
}

// A controller plays its player's bindings; against the bot player 2 has none.
std::optional<platform::PadBindings> padBindings(const TForm2 &f, int player) {
    // Over the network the first controller plays this side's own player 1 keys, which become the agreed
    // keys of its role as a key press does.
    if (const netplay::NetMatch *n = netplay::NetMatch::current()) return n->padBindings(player);
    if (player == 1)
        return platform::PadBindings{f.keyUp1,  f.keyDown1,   f.keyLeft1,     f.keyRight1,    f.keyStop1,
                                     f.keyHit1, f.keyMirror1, f.keySpinLeft1, f.keySpinRight1};
    if (Form1->CheckBox1.Checked) return std::nullopt;
    return platform::PadBindings{f.keyUp2,  f.keyDown2,   f.keyLeft2,     f.keyRight2,    f.keyStop2,
                                 f.keyHit2, f.keyMirror2, f.keySpinLeft2, f.keySpinRight2};
}

// A letter that Caps Lock turns into another character: a lower-case one, in upper case.
bool capsLockChanges(platform::AnsiChar c) {
    const QChar q = platform::charFromCp1251(c);
    return q.isLower() && q.toUpper() != q;
}

}  // namespace

TForm2::TForm2()
    : Timer1([this] { Timer1Timer(); }, 1),
      keyInput(
          [this](AnsiChar c) {
              if (netplay::NetMatch *n = netplay::NetMatch::current())
                  n->keyTyped(c);
              else
                  FormKeyPress(c);
          },
          [this](AnsiChar c) { return isBound(*this, c); }),
      gamepads(keyInput.repeat(), [this](int player) { return padBindings(*this, player); }) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Frameless, so no caption shows; the title is what a taskbar or a window switcher names it by.
    setWindowTitle(platform::kAppTitle);
    setFixedSize(529, 622);
    move(272, 85);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The match waits while one of the court's error boxes is open.
    platform::holdWhileReporting(this, Timer1);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));

    setUpPicture(Image2, ":/court_sand.jpg", true);
    setUpPicture(Image1, ":/court_grass.jpg", false);
    const QFont nameFont = platform::windowsFont(QStringLiteral("Comic Sans MS"), 13, platform::Bold);
    setUpLabel(ln2, 16, 16, QStringLiteral("Игрок 2"), nameFont, Qt::white);
    setUpLabel(ln1, 16, 592, QStringLiteral("Игрок 1"), nameFont, Qt::white);
    setUpLabel(Label1, 96, 256, QString(), platform::windowsFont(QStringLiteral("Times New Roman"), 48),
               palette().color(QPalette::WindowText));
    setUpLabel(Label2, 488, 600, QStringLiteral("1"), font(), Qt::black, false);
    setUpLabel(anm, 16, 0, QStringLiteral("0"), font(), Qt::black, false);
}

TForm2::~TForm2() {
    // A match under way when the program closes is kept as it stands.
    finishRecording();
    if (Form2 == this) Form2 = nullptr;
}

bool TForm2::turned() const {
    const netplay::NetMatch *n = netplay::NetMatch::current();
    return n && n->turned();
}

QRect TForm2::turnedOnCourt(const QRect &r) const {
    if (!turned()) return r;
    return {court::kCourtSize.width() - r.x() - r.width(), court::kCourtSize.height() - r.y() - r.height(),
            r.width(), r.height()};
}

TextLabel TForm2::nameShown(int player) const {
    // Turned round, each name stays by its own player's end, upright: the two change places.
    TextLabel l = player == 1 ? ln1 : ln2;
    if (turned()) {
        const TextLabel &other = player == 1 ? ln2 : ln1;
        l.Left = other.Left;
        l.Top = other.Top;
    }
    return l;
}

std::array<TForm2::Look, TForm2::kLooks> TForm2::currentLooks() const {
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
        const TextLabel &own = player == 1 ? ln1 : ln2;
        Look look = label(own);
        const TextLabel shown = nameShown(player);
        look.rect.translate(shown.Left - own.Left, shown.Top - own.Top);
        return look;
    };
    return {Look{Image2.rect(), Image2.Visible, 0},
            Look{Image1.rect(), Image1.Visible, 0},
            Look{turnedOnCourt(ball.rect()), ball.Visible, 0},
            name(2),
            name(1),
            label(Label1),
            picture(p1),
            picture(pp1),
            picture(pp2),
            picture(p2),
            label(capsNote)};
}

void TForm2::syncView(Paint when) {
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

void TForm2::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    // The grass court lies over the sand court; the silver ground shows only if neither is visible.
    // A tick's region is a few small rectangles far apart: copy only those, not their bounding box.
    const CourtPicture *court = Image1.Visible ? &Image1 : Image2.Visible ? &Image2 : nullptr;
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
    if (half) p.setTransform(turn);
    paintBall(p, playRegion, view_, ball);
    p.resetTransform();
    if (half) {
        paintLabel(p, region, view_, nameShown(2));
        paintLabel(p, region, view_, nameShown(1));
    } else {
        paintLabel(p, region, view_, ln2);
        paintLabel(p, region, view_, ln1);
    }
    paintLabel(p, region, view_, Label1);
    if (half) p.setTransform(turn);
    paintFigure(p, playRegion, view_, p1, figures_);
    paintFigure(p, playRegion, view_, pp1, figures_);
    paintFigure(p, playRegion, view_, pp2, figures_);
    paintFigure(p, playRegion, view_, p2, figures_);
}

void TForm2::repaintWhole() {
    looksKnown_ = false;
    update();
    syncView();
}

void TForm2::applyWindowSize(settings::WindowSize size) {
    // At 1x the court keeps its place as it is.
    if (size == settings::WindowSize::One) return;
    const QScreen *where = screen();
    if (!where) return;
    placeAt(court::placeWindow(size, where->availableGeometry()));
}

void TForm2::placeAt(const court::Placement &placement) {
    windowed_ = placement;
    if (fullScreen_) return;
    view_ = court::View{placement.scale, {}};
    setFixedSize(placement.window.size());
    move(placement.window.topLeft());
    repaintWhole();
}

void TForm2::setFullScreen(bool on) {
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
    if (Form5->isVisible()) Form5->placeAboveCourt();
}

QRect TForm2::courtOnScreen() const {
    const QPoint at = fullScreen_ ? fullScreenArea_.topLeft() : pos();
    return view_.courtRect().translated(at);
}

void TForm2::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    if (!sized_) {
        sized_ = true;
        applyWindowSize(settings::loadExtras().size);
    }
    // Shown, the court can move again: the timer runs on where it would have been.
    Timer1.wake();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    FormShow();
    gamepads.start();
}

void TForm2::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    keyInput.focusOut();
    if (!event->spontaneous()) gamepads.stop();
}

void TForm2::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    FormClose();
}

void TForm2::keyPressEvent(QKeyEvent *event) {
    if (replaying()) {
        if (event->key() == Qt::Key_Escape) endReplay();
        return;
    }
    if (!event->isAutoRepeat() && FunctionKeyPress(event->key())) return;
    keyInput.keyPress(*event);
    showCapsNote();
}

void TForm2::keyReleaseEvent(QKeyEvent *event) {
    keyInput.keyRelease(*event);
    showCapsNote();
}

void TForm2::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    keyInput.focusIn();
    showCapsNote();
}

// Escape, another window or a message box: no key stays held.
void TForm2::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    keyInput.focusOut();
}

// Tab is a key of the game here, not a move of the focus.
bool TForm2::focusNextPrevChild(bool) {
    return false;
}

void TForm2::showCapsNote() {
    bool blocked = false;
    if (keyInput.capsLock()) {
        for (int player : {1, 2}) {
            const std::optional<platform::PadBindings> keys = padBindings(*this, player);
            if (!keys) continue;
            for (AnsiChar k : {keys->up, keys->down, keys->left, keys->right, keys->stop, keys->hit,
                               keys->mirror, keys->spinLeft, keys->spinRight})
                blocked = blocked || capsLockChanges(k);
        }
    }
    // Laid out when it first shows, so a court that never needs it never loads its font. It stands in the
    // bottom right corner across from player 1's name, inside the lines, and is drawn under the ball and the
    // figures, which pass over it.
    if (blocked && capsNote.Caption.isEmpty()) {
        capsNote.Font = platform::windowsFont(QStringLiteral("Arial"), 11, platform::Bold);
        capsNote.Color = Qt::white;
        capsNote.Caption = QStringLiteral("Caps Lock");
        const QRect r = capsNote.textRect().translated(-capsNote.Left, -capsNote.Top);
        capsNote.Left = 513 - r.right();
        capsNote.Top = 595;
    }
    capsNote.Visible = blocked;
    syncView();
}

void TForm2::FormShow() {
    // A replay plays the bindings it was recorded with.
    if (replaying()) return;
    platform::guarded(this, __func__, [this] {
        const settings::KeyBindings keys = settings::readKeyLines(settings::kFileName);
        keyUp1 = keys[0];
        keyDown1 = keys[1];
        keyLeft1 = keys[2];
        keyRight1 = keys[3];
        keyStop1 = keys[4];
        keyHit1 = keys[5];
        keyMirror1 = keys[6];
        keySpinLeft1 = keys[7];
        keySpinRight1 = keys[8];
        keyUp2 = keys[9];
        keyDown2 = keys[10];
        keyLeft2 = keys[11];
        keyRight2 = keys[12];
        keyStop2 = keys[13];
        keyHit2 = keys[14];
        keyMirror2 = keys[15];
        keySpinLeft2 = keys[16];
        keySpinRight2 = keys[17];
        gameNo = platform::StrToInt(Label2.Caption);
    });
    showCapsNote();
}

void TForm2::FormClose() {
    platform::guarded(this, __func__, [] {
        Form5->close();
        Form1->show();
    });
}

void TForm2::takeOutsideState() {
    interval = Timer1.Interval();
    bot = Form1->CheckBox1.Checked;
    const std::optional<int> delay = platform::parseInt(anm.Caption);
    animDelayValid = delay.has_value();
    animDelay = delay.value_or(0);
    serviceChange = !Label1.Caption.isEmpty();
    randSeed = platform::RandSeed;
}

void TForm2::beginLocal(Step step, AnsiChar key) {
    takeOutsideState();
    reseededOutside_ = false;
    if (!recorder_) return;
    if (step == Step::Key) recorder_->beforeKey(*this, key);
    if (step == Step::Tick) recorder_->beforeTick(*this);
}

void TForm2::endLocal(Step step, bool failed) {
    platform::RandSeed = randSeed;
    if (!recorder_) return;
    // A step that failed part way, or whose events reseeded the generator (the title reseeds it as it
    // shows), left a value the rules alone would not: the recording takes it as it is.
    if (step != Step::None) recorder_->after(*this, step == Step::Tick, failed || reseededOutside_);
    if (matchOver_ || recorder_->full()) finishRecording();
}

void TForm2::happen(Match &, const MatchEvent &e) {
    // Whatever the windows do meanwhile draws on the game's generator where the match left it.
    platform::RandSeed = randSeed;
    carryOut(e);
    reseededOutside_ = reseededOutside_ || randSeed != platform::RandSeed;
    randSeed = platform::RandSeed;
}

namespace {

// The score panel's cell of a player in a game; none outside games 1 to 3.
QLabel *scoreCell(int player, int game) {
    switch (game) {
        case 1:
            return player == 1 ? Form5->Label3 : Form5->Label4;
        case 2:
            return player == 1 ? Form5->Label5 : Form5->Label6;
        case 3:
            return player == 1 ? Form5->Label8 : Form5->Label7;
        default:
            return nullptr;
    }
}

}  // namespace

void TForm2::carryOut(const MatchEvent &e) {
    switch (e.kind) {
        case MatchEventKind::FollowCourt:
            Form5->setVisible(isVisible());
            break;
        case MatchEventKind::Interval:
            Timer1.setInterval(e.value);
            break;
        case MatchEventKind::Picture:
            figures_.load(FigureLook::Figure(e.a), FigureLook::Shown(e.b), e.value);
            break;
        case MatchEventKind::ServiceChange:
            Label1.Caption = e.a ? QStringLiteral("Переход подачи") : QString();
            break;
        case MatchEventKind::GameShown:
            Label2.Caption = QString::number(e.value);
            break;
        case MatchEventKind::Sound:
            if (e.b == 0) {
                wp1.loadFromFile(QStringLiteral("sound/beat%1.wav").arg(e.value));
                wp1.play();
            } else {
                wp2.loadFromFile(QStringLiteral("sound/pl%1.wav").arg(e.value));
                wp2.play();
            }
            break;
        case MatchEventKind::ScoreCell:
            if (QLabel *cell = scoreCell(e.a, e.b)) cell->setText(QString::number(e.value));
            break;
        case MatchEventKind::ServerMark:
            (e.a == 1 ? Form5->RadioButton1 : Form5->RadioButton2)->setChecked(true);
            break;
        case MatchEventKind::MatchOver:
            if (e.a == 1)
                platform::ShowMessage(QStringLiteral("Игра окончена. Победил ") +
                                      platform::quoted(Form5->Label1->text()));
            else if (e.a == 2)
                platform::ShowMessage(QStringLiteral("Игра окончена. Победил ") +
                                      platform::quoted(Form5->Label2->text()));
            else
                platform::ShowMessage(QStringLiteral("Игра окончена. Победила дружба"));
            break;
        case MatchEventKind::ResumeOff:
            Form1->BitBtn1->setEnabled(false);
            break;
        case MatchEventKind::CourtHidden:
            hide();
            break;
        case MatchEventKind::PanelHidden:
            Form5->hide();
            break;
        case MatchEventKind::CourtClosed:
            matchOver_ = true;
            close();
            break;
        case MatchEventKind::TitleShown:
            Form1->show();
            break;
        case MatchEventKind::Failed:
            // The only failure of the rules: a delay that is no integer, told as reading it tells.
            platform::StrToInt(anm.Caption);
            platform::fail(QStringLiteral("'%1' is not a valid integer value").arg(animDelay));
    }
}

void TForm2::startRecording() {
    finishRecording();
    takeOutsideState();
    // The hidden game number is the match's only to show; a new match sets it afresh.
    gameShown = platform::parseInt(Label2.Caption).value_or(gameShown);
    matchOver_ = false;
    ReplaySetup setup;
    setup.kind = ReplayKind::Local;
    setup.version = replayProgramVersion();
    setup.name1 = ln1.Caption;
    setup.name2 = ln2.Caption;
    setup.grass = Image1.Visible;
    recorder_ = std::make_unique<MatchRecorder>(*this, setup);
}

void TForm2::finishRecording() {
    if (!recorder_) return;
    const std::unique_ptr<MatchRecorder> recorder = std::move(recorder_);
    matchOver_ = false;
    saveReplay(recorder->finish());
}

void TForm2::playReplay(const Replay &replay, std::function<void()> onEnd) {
    finishRecording();
    player_ = std::make_unique<ReplayPlayer>(replay);
    replayEnd_ = std::move(onEnd);
    static_cast<Match &>(*this) = player_->value();
    for (FigurePicture *fig : {&p1, &pp1, &pp2, &p2}) figures_.follow(fig->Picture);
    const QString name1 = replay.setup.name1, name2 = replay.setup.name2;
    Form5->Label1->setText(name1);
    ln1.Caption = name1;
    Form5->Label2->setText(name2);
    ln2.Caption = name2;
    Image1.Visible = replay.setup.grass;
    Image2.Visible = !replay.setup.grass;
    anm.Caption = QString::number(animDelay);
    Label2.Caption = QString::number(gameShown);
    Label1.Caption = serviceChange ? QStringLiteral("Переход подачи") : QString();
    for (QLabel *cell :
         {Form5->Label3, Form5->Label4, Form5->Label5, Form5->Label6, Form5->Label7, Form5->Label8})
        cell->setText(QStringLiteral("0"));
    (server == 0 ? Form5->RadioButton1 : Form5->RadioButton2)->setChecked(true);
    platform::openSoundOutput();
    Form5->show();
    show();
    // The first tick comes when the recorded one came: after the wait the match started with.
    Timer1.setInterval(replay.setup.kind == ReplayKind::Network || interval <= 0 ? 1 : interval);
    syncView();
}

void TForm2::followValue() {
    for (FigurePicture *fig : {&p1, &pp1, &pp2, &p2}) figures_.follow(fig->Picture);
    Label1.Caption = serviceChange ? QStringLiteral("Переход подачи") : QString();
    Label2.Caption = QString::number(gameShown);
}

void TForm2::replayTick() {
    platform::guarded(this, __func__, [this] {
        const ReplayPlayer::Result result = player_->next();
        static_cast<Match &>(*this) = player_->value();
        bool closes = false;
        for (const MatchEvent &e : events) closes = closes || e.kind == MatchEventKind::CourtClosed;
        // Nothing ticks behind the end message.
        if (closes || result != ReplayPlayer::Result::Ticked) Timer1.setInterval(0);
        for (const MatchEvent &e : events) {
            switch (e.kind) {
                case MatchEventKind::Sound:
                case MatchEventKind::ScoreCell:
                case MatchEventKind::ServerMark:
                case MatchEventKind::MatchOver:
                    carryOut(e);
                    break;
                default:
                    // The pause, the title and the court's closing are the recorded program's: the
                    // replay goes on, or ends below.
                    break;
            }
        }
        for (FigurePicture *fig : {&p1, &pp1, &pp2, &p2}) figures_.follow(fig->Picture);
        Label1.Caption = serviceChange ? QStringLiteral("Переход подачи") : QString();
        Label2.Caption = QString::number(gameShown);
        if (result == ReplayPlayer::Result::Mismatch)
            platform::showErrorBox(platform::kAppTitle,
                                   QStringLiteral("Игра по записи разошлась с записанной на такте %1.")
                                       .arg(player_->ticksRun()));
        if (closes || result != ReplayPlayer::Result::Ticked) {
            endReplay();
            return;
        }
        // A local match's waits are its timer's, and so are the replay's; a pause is not replayed.
        const bool counted = player_->replay().setup.kind == ReplayKind::Network;
        Timer1.setInterval(counted || interval <= 0 ? 1 : interval);
    });
    if (replaying()) syncView(Paint::Now);
}

void TForm2::endReplay() {
    if (!player_) return;
    Timer1.setInterval(0);
    player_.reset();
    if (replayEnd_) {
        const std::function<void()> onEnd = std::move(replayEnd_);
        onEnd();
    }
}
