#include "match/Game.h"

#include "app/Titul.h"
#include "match/schet.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/ui/fonts.h"
#include "platform/ui/shapes.h"
#include "settings/keylines.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QShowEvent>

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

void setUpFigure(FigurePicture &fig, const char *resource, int left, int top, bool visible) {
    fig.Left = left;
    fig.Top = top;
    fig.Width = 65;
    fig.Height = 17;
    fig.Visible = visible;
    fig.Picture.LoadFromFile(QString::fromLatin1(resource));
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

void paintLabel(QPainter &p, const QRegion &region, const TextLabel &label) {
    if (!label.Visible || label.Caption.isEmpty() || !region.intersects(label.textRect())) return;
    p.setFont(label.Font);
    p.setPen(label.Color);
    // Only what can fall inside the window, laid out once per caption.
    p.drawStaticText(label.Left, label.Top, label.shown());
}

void paintFigure(QPainter &p, const QRegion &region, const FigurePicture &fig) {
    if (fig.Visible && region.intersects(fig.rect())) p.drawPixmap(fig.Left, fig.Top, fig.Picture.pixmap());
}

void paintBall(QPainter &p, const QRegion &region, const Item &ball) {
    static const platform::HatchedCircle look(QSize(11, 11), QColor(255, 255, 128), QColor(255, 255, 0));
    if (!ball.Visible || !region.intersects(ball.rect())) return;
    if (ball.rect().size() == QSize(11, 11))
        look.paint(p, ball.rect().topLeft());
    else
        platform::paintHatchedCircle(p, ball.rect(), QColor(255, 255, 128), QColor(255, 255, 0));
}

bool isBound(const TForm2 &f, platform::AnsiChar c) {
    for (platform::AnsiChar k :
         {f.keyUp1, f.keyDown1, f.keyLeft1, f.keyRight1, f.keyStop1, f.keyHit1, f.keyMirror1, f.keySpinLeft1,
          f.keySpinRight1, f.keyUp2, f.keyDown2, f.keyLeft2, f.keyRight2, f.keyStop2, f.keyHit2, f.keyMirror2,
          f.keySpinLeft2, f.keySpinRight2})
        if (k == c) return true;
    return false;
}

// A controller plays its player's bindings; against the bot player 2 has none.
std::optional<platform::PadBindings> padBindings(const TForm2 &f, int player) {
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
      keyInput([this](AnsiChar c) { FormKeyPress(c); }, [this](AnsiChar c) { return isBound(*this, c); }),
      gamepads(keyInput.repeat(), [this](int player) { return padBindings(*this, player); }) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Form2"));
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
    ball = Item{257, 568, 11, 11, true};
    const QFont nameFont = platform::windowsFont(QStringLiteral("Comic Sans MS"), 13, platform::Bold);
    setUpLabel(ln2, 16, 16, QStringLiteral("Игрок 2"), nameFont, Qt::white);
    setUpLabel(ln1, 16, 592, QStringLiteral("Игрок 1"), nameFont, Qt::white);
    setUpLabel(Label1, 96, 256, QString(), platform::windowsFont(QStringLiteral("Times New Roman"), 48),
               palette().color(QPalette::WindowText));
    setUpLabel(Label2, 488, 600, QStringLiteral("1"), font(), Qt::black, false);
    setUpFigure(p1, ":/figures/p1.bmp", 230, 584, true);
    setUpFigure(pp1, ":/figures/pp1.bmp", 160, 584, false);
    setUpFigure(pp2, ":/figures/pp2.bmp", 168, 24, true);
    setUpFigure(p2, ":/figures/p2.bmp", 230, 24, false);
    setUpLabel(anm, 16, 0, QStringLiteral("0"), font(), Qt::black, false);
}

TForm2::~TForm2() {
    if (Form2 == this) Form2 = nullptr;
}

std::array<TForm2::Look, TForm2::kLooks> TForm2::currentLooks() const {
    const auto picture = [](const FigurePicture &f) {
        return Look{f.rect(), f.Visible, f.Picture.generation()};
    };
    const auto label = [](const TextLabel &l) {
        // A new caption of the same extent must still be repainted: its text counts as its picture.
        return Look{l.textRect(), l.Visible && !l.Caption.isEmpty(), l.captionVersion()};
    };
    return {Look{Image2.rect(), Image2.Visible, 0},
            Look{Image1.rect(), Image1.Visible, 0},
            Look{ball.rect(), ball.Visible, 0},
            label(ln2),
            label(ln1),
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
        if (was.visible) changed += was.rect;
        if (is.visible) changed += is.rect;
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
    const QPixmap *picture = court ? &court->pixmap(devicePixelRatioF()) : nullptr;
    for (const QRect &r : event->region()) {
        // The source is in the picture's own pixels: twice as many on a dense screen.
        if (picture)
            p.drawPixmap(
                QRectF(r), *picture,
                QRectF(r.topLeft() * picture->devicePixelRatio(), r.size() * picture->devicePixelRatio()));
        else
            p.fillRect(r, palette().color(QPalette::Window));
    }
    const QRegion &region = event->region();
    // Under everything that plays: the ball and the figures pass over it.
    paintLabel(p, region, capsNote);
    paintBall(p, region, ball);
    paintLabel(p, region, ln2);
    paintLabel(p, region, ln1);
    paintLabel(p, region, Label1);
    paintFigure(p, region, p1);
    paintFigure(p, region, pp1);
    paintFigure(p, region, pp2);
    paintFigure(p, region, p2);
}

void TForm2::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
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
