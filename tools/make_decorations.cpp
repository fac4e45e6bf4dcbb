// Makes the decorations of the options dialog: small tennis scenes drawn in place of photographs, written
// into resources/options/. Each picture is drawn at twice the size it is shown at, from fixed numbers and
// fixed seeds, so every run writes the same files.
//
//     make_decorations <repository root>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "pictures/common.h"

namespace {

constexpr int kScale = 2;
constexpr double kPi = 3.14159265358979323846;

using pictures::noise;

int clampByte(double v) {
    return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(std::lround(v));
}

QColor shade(const QColor &c, double d) {
    return QColor(clampByte(c.red() + d), clampByte(c.green() + d), clampByte(c.blue() + d), c.alpha());
}

// Fine grain over the whole picture, as a photograph has: every pixel a little lighter or darker.
void addGrain(QImage &image, double amount, std::uint32_t seed) {
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double d = noise(x, y, seed) * amount;
            const QRgb p = row[x];
            row[x] = qRgb(clampByte(qRed(p) + d), clampByte(qGreen(p) + d), clampByte(qBlue(p) + d));
        }
    }
}

// Darker corners, as a lens gives them.
void addVignette(QPainter &p, const QRectF &r, double strength) {
    QRadialGradient g(r.center(), std::hypot(r.width(), r.height()) / 2);
    g.setColorAt(0.55, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, clampByte(255 * strength)));
    p.fillRect(r, g);
}

// A tennis ball with its seam, lit from the upper left.
void drawBall(QPainter &p, QPointF c, double r, double seamTurn = 0.0) {
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.4);
    g.setColorAt(0.0, QColor(246, 255, 150));
    g.setColorAt(0.45, QColor(214, 236, 60));
    g.setColorAt(1.0, QColor(120, 150, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, r, r);
    p.setClipPath(clip);
    p.translate(c);
    p.rotate(seamTurn);
    p.setPen(QPen(QColor(250, 252, 235, 220), r * 0.14, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-r * 1.9, -r * 0.8, r * 1.6, r * 1.6), -60 * 16, 120 * 16);
    p.drawArc(QRectF(r * 0.3, -r * 0.8, r * 1.6, r * 1.6), 120 * 16, 120 * 16);
    p.restore();
}

// A soft shadow on the ground.
void drawShadow(QPainter &p, QPointF c, double rx, double ry, int alpha) {
    QRadialGradient g(c, 1.0);
    g.setColorAt(0.0, QColor(0, 0, 0, alpha));
    g.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.save();
    p.translate(c);
    p.scale(rx, ry);
    p.translate(-c);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, 1.0, 1.0);
    p.restore();
}

// A racket: head centred at `head`, the handle pointing `angle` degrees from the head (0 = down, clockwise).
void drawRacket(QPainter &p, QPointF head, double width, double height, double angle, const QColor &frame,
                const QColor &grip) {
    p.save();
    p.translate(head);
    p.rotate(angle);
    const QRectF face(-width / 2, -height / 2, width, height);
    const double rim = width * 0.09;
    // strings
    p.save();
    QPainterPath inner;
    inner.addEllipse(face.adjusted(rim, rim, -rim, -rim));
    p.setClipPath(inner);
    p.fillRect(face, QColor(255, 255, 255, 40));
    p.setPen(QPen(QColor(240, 240, 230, 200), width * 0.018));
    const int mains = 9;
    for (int i = 1; i < mains * 2; ++i) {
        const double x = face.left() + face.width() * i / (mains * 2);
        p.drawLine(QPointF(x, face.top()), QPointF(x, face.bottom()));
    }
    const int crosses = 12;
    for (int i = 1; i < crosses * 2; ++i) {
        const double y = face.top() + face.height() * i / (crosses * 2);
        p.drawLine(QPointF(face.left(), y), QPointF(face.right(), y));
    }
    p.restore();
    // throat and handle
    const double throatY = height / 2 - rim * 0.3;
    const double neck = height * 0.42;
    QPainterPath throat;
    throat.moveTo(-width * 0.30, throatY - height * 0.08);
    throat.quadTo(-width * 0.04, throatY + neck * 0.35, -width * 0.05, throatY + neck);
    throat.lineTo(width * 0.05, throatY + neck);
    throat.quadTo(width * 0.04, throatY + neck * 0.35, width * 0.30, throatY - height * 0.08);
    p.setPen(QPen(frame, rim * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(throat);
    const double handleLength = height * 0.62;
    QLinearGradient gg(QPointF(-width * 0.08, 0), QPointF(width * 0.08, 0));
    gg.setColorAt(0.0, shade(grip, 40));
    gg.setColorAt(1.0, shade(grip, -40));
    p.setPen(Qt::NoPen);
    p.setBrush(gg);
    p.drawRoundedRect(QRectF(-width * 0.075, throatY + neck, width * 0.15, handleLength), width * 0.04,
                      width * 0.04);
    // frame, light on one side
    QLinearGradient fg(face.topLeft(), face.bottomRight());
    fg.setColorAt(0.0, shade(frame, 70));
    fg.setColorAt(0.5, frame);
    fg.setColorAt(1.0, shade(frame, -50));
    p.setPen(QPen(QBrush(fg), rim, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(face.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2));
    p.restore();
}

// A limb: a thick rounded stroke through the points.
void drawLimb(QPainter &p, std::initializer_list<QPointF> points, double width, const QColor &c) {
    QPainterPath path;
    bool first = true;
    for (const QPointF &pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

using Drawing = std::function<void(QPainter &, double w, double h)>;

// Draws a picture of w by h shown pixels at twice the size and writes it as PNG.
void make(const QString &root, const char *name, int w, int h, double grain, const Drawing &draw) {
    QImage image(w * kScale, h * kScale, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(kScale, kScale);
        draw(p, w, h);
    }
    addGrain(image, grain, 7u + static_cast<std::uint32_t>(w * 31 + h));
    const QString path = root + QStringLiteral("/resources/options/") + QString::fromLatin1(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make_decorations: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

// A player serving at the baseline, seen from the side, the racket meeting the ball above the head.
void serve(QPainter &p, double w, double h) {
    QLinearGradient sky(0, 0, 0, 76);
    sky.setColorAt(0.0, QColor(88, 146, 206));
    sky.setColorAt(1.0, QColor(196, 222, 240));
    p.fillRect(QRectF(0, 0, w, 76), sky);
    // a few soft clouds
    for (int i = 0; i < 3; ++i) {
        QRadialGradient c(QPointF(10 + i * 26, 20 + (i % 2) * 14), 16);
        c.setColorAt(0.0, QColor(255, 255, 255, 110));
        c.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, 0, w, 76), c);
    }
    // the fence at the back of the court
    QLinearGradient fence(0, 76, 0, 100);
    fence.setColorAt(0.0, QColor(34, 78, 52));
    fence.setColorAt(1.0, QColor(24, 58, 40));
    p.fillRect(QRectF(0, 76, w, 24), fence);
    p.setPen(QPen(QColor(70, 120, 90, 120), 0.5));
    for (double x = -24; x < w; x += 3.0) p.drawLine(QPointF(x, 76), QPointF(x + 24, 100));
    for (double x = 0; x < w + 24; x += 3.0) p.drawLine(QPointF(x, 76), QPointF(x - 24, 100));
    p.fillRect(QRectF(0, 75, w, 1.6), QColor(150, 170, 160));
    // the court, lighter towards the viewer
    QLinearGradient court(0, 100, 0, h);
    court.setColorAt(0.0, QColor(52, 112, 150));
    court.setColorAt(1.0, QColor(72, 140, 182));
    p.fillRect(QRectF(0, 100, w, h - 100), court);
    p.fillRect(QRectF(0, 100, w, 1.2), QColor(220, 228, 232));
    // the baseline under the player's feet
    QPainterPath baseline;
    baseline.moveTo(0, 129);
    baseline.lineTo(w, 126);
    baseline.lineTo(w, 129.5);
    baseline.lineTo(0, 132.8);
    baseline.closeSubpath();
    p.fillPath(baseline, QColor(236, 240, 240));

    drawShadow(p, QPointF(41, 136), 17, 3.2, 110);

    const QColor skin(226, 176, 136);
    const QColor skinShade(190, 140, 104);
    const QColor shirt(246, 246, 242);
    const QColor shorts(34, 44, 86);
    // back leg, pushing off
    drawLimb(p, {QPointF(42, 100), QPointF(47, 115), QPointF(46, 130)}, 6.2, skinShade);
    drawLimb(p, {QPointF(46, 127), QPointF(46, 130.5)}, 6.0, QColor(236, 236, 236));
    drawLimb(p, {QPointF(45.5, 132.5), QPointF(51, 133)}, 4.2, QColor(210, 214, 220));
    // front leg
    drawLimb(p, {QPointF(37, 100), QPointF(33, 116), QPointF(32, 131)}, 6.6, skin);
    drawLimb(p, {QPointF(32, 128), QPointF(32, 131.5)}, 6.2, QColor(248, 248, 248));
    drawLimb(p, {QPointF(30, 134), QPointF(37, 134.5)}, 4.4, QColor(230, 232, 238));
    // shorts
    QPainterPath sh;
    sh.moveTo(33, 91);
    sh.lineTo(46, 91);
    sh.lineTo(48, 104);
    sh.lineTo(41, 105);
    sh.lineTo(39.5, 99);
    sh.lineTo(37, 105);
    sh.lineTo(31, 103);
    sh.closeSubpath();
    p.fillPath(sh, shorts);
    // the tossing arm, following through down across the body
    drawLimb(p, {QPointF(34, 67), QPointF(28, 80), QPointF(32, 90)}, 4.6, skinShade);
    // torso, arched back, the shirt lit from the left
    QPainterPath torso;
    torso.moveTo(32, 66);
    torso.quadTo(37, 62, 45, 64);
    torso.quadTo(48, 78, 46.5, 92);
    torso.lineTo(33, 92);
    torso.quadTo(30, 80, 32, 66);
    QLinearGradient tg(30, 0, 48, 0);
    tg.setColorAt(0.0, shirt);
    tg.setColorAt(1.0, QColor(196, 200, 206));
    p.fillPath(torso, tg);
    p.setPen(QPen(QColor(200, 40, 40), 1.4));
    p.drawLine(QPointF(33, 78), QPointF(46.8, 78));
    // neck and head, looking up at the ball
    drawLimb(p, {QPointF(40, 63), QPointF(41, 58)}, 4.2, skinShade);
    QRadialGradient hg(QPointF(40, 51), 8);
    hg.setColorAt(0.0, skin);
    hg.setColorAt(1.0, skinShade);
    p.setPen(Qt::NoPen);
    p.setBrush(hg);
    p.drawEllipse(QPointF(41.5, 53), 5.6, 6.2);
    QPainterPath hair;
    hair.moveTo(36, 52);
    hair.quadTo(36.5, 45.5, 42, 46.5);
    hair.quadTo(47, 47.5, 47, 53);
    hair.quadTo(44, 50, 36, 52);
    p.fillPath(hair, QColor(70, 44, 26));
    p.fillRect(QRectF(36, 51.2, 11, 1.6), QColor(255, 255, 255));  // headband
    // nose and ear: the player faces the ball, up and to the right
    QPainterPath nose;
    nose.moveTo(46.6, 52.5);
    nose.lineTo(48.6, 55.0);
    nose.lineTo(46.8, 55.6);
    nose.closeSubpath();
    p.fillPath(nose, skin);
    p.setBrush(skinShade);
    p.drawEllipse(QPointF(40.4, 54.2), 1.1, 1.5);
    // the hitting arm, stretched up to the ball
    drawLimb(p, {QPointF(44, 66), QPointF(49, 49), QPointF(52, 33)}, 4.8, skin);
    drawLimb(p, {QPointF(51.2, 37), QPointF(52, 33.5)}, 5.2, QColor(250, 250, 250));  // wristband
    drawRacket(p, QPointF(55, 13), 13, 17, 8, QColor(40, 40, 48), QColor(230, 230, 230));
    drawBall(p, QPointF(49, 5.5), 3.6, 30);
    addVignette(p, QRectF(0, 0, w, h), 0.35);
}

// A ball skidding on the white line of a clay court, with the chalk it lifted.
void ballOnLine(QPainter &p, double w, double h) {
    QLinearGradient clay(0, 0, w, h);
    clay.setColorAt(0.0, QColor(186, 88, 50));
    clay.setColorAt(1.0, QColor(204, 106, 64));
    p.fillRect(QRectF(0, 0, w, h), clay);
    // loose clay: small darker and lighter specks
    for (int i = 0; i < 260; ++i) {
        const double x = (noise(i, 1, 11) + 1) / 2 * w;
        const double y = (noise(i, 2, 11) + 1) / 2 * h;
        const double r = 0.25 + (noise(i, 3, 11) + 1) * 0.25;
        p.setPen(Qt::NoPen);
        p.setBrush(noise(i, 4, 11) > 0 ? QColor(150, 64, 34, 140) : QColor(230, 140, 96, 120));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // the line, running slightly uphill, with a ragged edge
    QPainterPath line;
    line.moveTo(0, 31);
    for (int i = 0; i <= 58; i += 2) line.lineTo(i, 31 - i * 0.14 + noise(i, 5, 3) * 0.35);
    for (int i = 58; i >= 0; i -= 2) line.lineTo(i, 38 - i * 0.14 + noise(i, 6, 3) * 0.35);
    line.closeSubpath();
    p.fillPath(line, QColor(238, 234, 224));
    // the skid mark the ball left across the line
    QLinearGradient mark(8, 0, 30, 0);
    mark.setColorAt(0.0, QColor(200, 110, 70, 0));
    mark.setColorAt(1.0, QColor(200, 110, 70, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawRoundedRect(QRectF(8, 29.5, 22, 5), 2.5, 2.5);
    // chalk dust
    for (int i = 0; i < 40; ++i) {
        const double a = (noise(i, 7, 5) + 1) * kPi;
        const double d = 8 + (noise(i, 8, 5) + 1) * 7;
        p.setBrush(QColor(250, 246, 238, 90 + int(noise(i, 9, 5) * 60)));
        p.drawEllipse(QPointF(36 + std::cos(a) * d, 30 + std::sin(a) * d * 0.45), 0.5, 0.5);
    }
    drawShadow(p, QPointF(39, 33.5), 11, 4, 120);
    drawBall(p, QPointF(35, 22), 9.5, -20);
    addVignette(p, QRectF(0, 0, w, h), 0.3);
}

// The corner of a hard court from a stand above it: baseline, both side lines, the service line and a ball.
void courtCorner(QPainter &p, double w, double h) {
    p.fillRect(QRectF(0, 0, w, h), QColor(48, 112, 74));
    p.save();
    // the court plane, seen at a slant: a flat plan mapped onto a trapezium
    QTransform slant;
    QTransform::quadToQuad(
        QPolygonF({QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100)}),
        QPolygonF({QPointF(18, -8), QPointF(112, -8), QPointF(126, h + 4), QPointF(-30, h + 4)}), slant);
    p.setTransform(slant, true);
    // outside the lines
    QLinearGradient outside(0, 0, 0, 100);
    outside.setColorAt(0.0, QColor(44, 104, 70));
    outside.setColorAt(1.0, QColor(66, 136, 92));
    p.fillRect(QRectF(-40, -20, 180, 140), outside);
    // the court inside the lines
    QLinearGradient inside(0, 0, 0, 100);
    inside.setColorAt(0.0, QColor(40, 86, 150));
    inside.setColorAt(1.0, QColor(62, 118, 182));
    p.fillRect(QRectF(26, -20, 120, 94), inside);
    const QColor chalk(244, 246, 246);
    p.setPen(QPen(chalk, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(26, -20), QPointF(26, 74));   // doubles side line
    p.drawLine(QPointF(40, -20), QPointF(40, 74));   // singles side line
    p.drawLine(QPointF(26, 74), QPointF(140, 74));   // baseline
    p.drawLine(QPointF(40, 14), QPointF(140, 14));   // service line
    p.drawLine(QPointF(94, 74), QPointF(94, 70.5));  // centre mark
    p.restore();
    // a ball resting in the court and its shadow
    drawShadow(p, QPointF(69, 60.5), 7, 2.4, 120);
    drawBall(p, QPointF(66, 57), 4.6, 40);
    // the light falls from the top
    QLinearGradient light(0, 0, 0, h);
    light.setColorAt(0.0, QColor(255, 255, 230, 40));
    light.setColorAt(1.0, QColor(0, 0, 0, 30));
    p.fillRect(QRectF(0, 0, w, h), light);
    addVignette(p, QRectF(0, 0, w, h), 0.4);
}

// The net from low down, a racket leaning on it and a ball at its foot.
void netRacket(QPainter &p, double w, double h) {
    // the far side of the court, seen through the mesh
    QLinearGradient far(0, 0, 0, h);
    far.setColorAt(0.0, QColor(28, 70, 46));
    far.setColorAt(0.45, QColor(52, 110, 72));
    far.setColorAt(1.0, QColor(70, 136, 90));
    p.fillRect(QRectF(0, 0, w, h), far);
    // the near side, in front of the net
    p.fillRect(QRectF(0, 23, w, h - 23), QColor(64, 128, 84));
    p.fillRect(QRectF(0, 24.5, w, 1.0), QColor(230, 236, 232, 200));
    // the mesh
    p.setPen(QPen(QColor(16, 22, 18, 200), 0.45));
    for (double x = 0; x <= w; x += 2.2) p.drawLine(QPointF(x, 7), QPointF(x, 23.5));
    for (double y = 7; y <= 23.5; y += 2.2) p.drawLine(QPointF(0, y), QPointF(w, y));
    // the white tape along the top and the post at the left
    QLinearGradient tape(0, 4.5, 0, 8);
    tape.setColorAt(0.0, QColor(255, 255, 255));
    tape.setColorAt(1.0, QColor(200, 204, 204));
    p.fillRect(QRectF(0, 4.5, w, 3.2), tape);
    QLinearGradient post(2, 0, 7, 0);
    post.setColorAt(0.0, QColor(60, 64, 62));
    post.setColorAt(0.5, QColor(150, 156, 152));
    post.setColorAt(1.0, QColor(40, 44, 42));
    p.fillRect(QRectF(2, 2, 5, 24), post);
    drawShadow(p, QPointF(4.5, 26.5), 5, 1.2, 120);
    // a ball at the foot of the net
    drawShadow(p, QPointF(33, 26.2), 4.5, 1.2, 130);
    drawBall(p, QPointF(32, 23), 3.3, 10);
    // the racket, its head resting against the tape
    drawShadow(p, QPointF(90, 26.8), 14, 1.5, 120);
    drawRacket(p, QPointF(99, 10.5), 12.5, 16.5, 44, QColor(190, 30, 34), QColor(40, 40, 40));
}

// A plan of the whole court, drawn pale and quiet: it lies under the key boxes.
void courtPlan(QPainter &p, double w, double h) {
    QLinearGradient ground(0, 0, w, h);
    ground.setColorAt(0.0, QColor(236, 240, 230));
    ground.setColorAt(1.0, QColor(226, 234, 224));
    p.fillRect(QRectF(0, 0, w, h), ground);
    const QRectF doubles(8, 8, w - 16, h - 16);
    const double alley = 14;
    const QRectF singles = doubles.adjusted(alley, 0, -alley, 0);
    QLinearGradient court(0, 0, 0, h);
    court.setColorAt(0.0, QColor(214, 230, 222));
    court.setColorAt(1.0, QColor(206, 226, 218));
    p.fillRect(doubles, court);
    const double netY = 170;
    const double serviceTop = doubles.top() + (netY - doubles.top()) * 0.46;
    const double serviceBottom = netY + (doubles.bottom() - netY) * 0.54;
    const double centreX = w / 2;
    // lines: white with a faint edge so they show on the pale ground
    auto line = [&p](QPointF a, QPointF b) {
        p.setPen(QPen(QColor(184, 200, 190), 3.2, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(a, b);
        p.setPen(QPen(QColor(255, 255, 255), 2.0, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(a, b);
    };
    line(doubles.topLeft(), doubles.topRight());
    line(doubles.bottomLeft(), doubles.bottomRight());
    line(doubles.topLeft(), doubles.bottomLeft());
    line(doubles.topRight(), doubles.bottomRight());
    line(singles.topLeft(), singles.bottomLeft());
    line(singles.topRight(), singles.bottomRight());
    line(QPointF(singles.left(), serviceTop), QPointF(singles.right(), serviceTop));
    line(QPointF(singles.left(), serviceBottom), QPointF(singles.right(), serviceBottom));
    line(QPointF(centreX, serviceTop), QPointF(centreX, serviceBottom));
    line(QPointF(centreX, doubles.top()), QPointF(centreX, doubles.top() + 5));
    line(QPointF(centreX, doubles.bottom() - 5), QPointF(centreX, doubles.bottom()));
    // the net: a light mesh band with its tape and posts
    p.fillRect(QRectF(2, netY - 2.5, w - 4, 5), QColor(170, 182, 176, 120));
    p.setPen(QPen(QColor(150, 164, 156, 110), 0.5));
    for (double x = 2; x <= w - 2; x += 2.5) p.drawLine(QPointF(x, netY - 2.5), QPointF(x, netY + 2.5));
    p.fillRect(QRectF(2, netY - 3.2, w - 4, 1.4), QColor(250, 252, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 160, 154));
    p.drawEllipse(QPointF(3, netY), 2.2, 2.2);
    p.drawEllipse(QPointF(w - 3, netY), 2.2, 2.2);
    // the path of a serve, dotted, from the lower right to the far service box
    QPainterPath flight;
    flight.moveTo(centreX + 60, doubles.bottom() + 2);
    flight.cubicTo(centreX + 20, 250, centreX - 40, 150, centreX - 56, serviceTop + 22);
    p.setPen(QPen(QColor(170, 186, 176, 150), 1.1, Qt::DotLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flight);
    // the ball's mark in the service box, faint
    drawShadow(p, QPointF(centreX - 56, serviceTop + 22), 4.5, 2.2, 40);
}

// A racket striking the ball, and the sound rolling away from it.
void racketSound(QPainter &p, double w, double h) {
    QLinearGradient ground(0, 0, w, 0);
    ground.setColorAt(0.0, QColor(0, 96, 98));
    ground.setColorAt(1.0, QColor(24, 140, 134));
    p.fillRect(QRectF(0, 0, w, h), ground);
    const QPointF ball(62, 23);
    // sound waves spreading out from the strike
    for (int i = 0; i < 8; ++i) {
        const double r = 16 + i * 16;
        const int alpha = 170 - i * 18;
        p.setPen(QPen(QColor(220, 255, 250, alpha), 1.6 - i * 0.1, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(ball.x() - r, ball.y() - r, 2 * r, 2 * r), -38 * 16, 76 * 16);
    }
    // speed streaks behind the ball
    for (int i = 0; i < 4; ++i) {
        const double y = ball.y() - 4.5 + i * 3;
        QLinearGradient s(ball.x() - 26, 0, ball.x() - 4, 0);
        s.setColorAt(0.0, QColor(230, 255, 160, 0));
        s.setColorAt(1.0, QColor(230, 255, 160, 150));
        p.setPen(QPen(QBrush(s), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(ball.x() - 26 + i * 3, y), QPointF(ball.x() - 5, y));
    }
    // the flash where the strings met the ball
    QRadialGradient flash(QPointF(ball.x() - 9, ball.y()), 14);
    flash.setColorAt(0.0, QColor(255, 255, 220, 150));
    flash.setColorAt(1.0, QColor(255, 255, 220, 0));
    p.fillRect(QRectF(0, 0, w, h), flash);
    drawRacket(p, QPointF(36, 23), 17, 23, 116, QColor(24, 26, 30), QColor(240, 240, 236));
    drawBall(p, ball, 6.5, 25);
}

// A seven-segment digit, as the boards at the courts show the score.
void drawDigit(QPainter &p, QPointF at, double height, int digit, const QColor &on) {
    static const unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const double wd = height * 0.55, t = height * 0.13, half = height / 2;
    const QRectF seg[7] = {
        {at.x() + t * 0.6, at.y(), wd - t * 1.2, t},                    // a: top
        {at.x() + wd - t, at.y() + t * 0.6, t, half - t * 0.9},         // b: upper right
        {at.x() + wd - t, at.y() + half + t * 0.3, t, half - t * 0.9},  // c: lower right
        {at.x() + t * 0.6, at.y() + height - t, wd - t * 1.2, t},       // d: bottom
        {at.x(), at.y() + half + t * 0.3, t, half - t * 0.9},           // e: lower left
        {at.x(), at.y() + t * 0.6, t, half - t * 0.9},                  // f: upper left
        {at.x() + t * 0.6, at.y() + half - t / 2, wd - t * 1.2, t},     // g: middle
    };
    for (int i = 0; i < 7; ++i) {
        const bool lit = kSegments[digit] & (1 << i);
        p.setPen(Qt::NoPen);
        p.setBrush(lit ? on : QColor(on.red() / 6, on.green() / 6, on.blue() / 6 + 6));
        p.drawRoundedRect(seg[i], t * 0.4, t * 0.4);
    }
}

// The score board of a floodlit stadium at night, over the crowd and the end of the court.
void scoreboard(QPainter &p, double w, double h) {
    QLinearGradient sky(0, 0, 0, 110);
    sky.setColorAt(0.0, QColor(8, 14, 38));
    sky.setColorAt(1.0, QColor(34, 52, 92));
    p.fillRect(QRectF(0, 0, w, h), sky);
    // the stands, rows of heads in the half light
    QLinearGradient stands(0, 96, 0, 146);
    stands.setColorAt(0.0, QColor(30, 34, 48));
    stands.setColorAt(1.0, QColor(52, 56, 66));
    p.fillRect(QRectF(0, 96, w, 50), stands);
    for (int row = 0; row < 7; ++row) {
        const double y = 100 + row * 6.5;
        for (int i = 0; i < 120; ++i) {
            const double x = i * 2.9 + noise(i, row, 21) * 0.8 + (row % 2) * 1.4;
            const double v = noise(i, row, 22);
            const QColor shirts[] = {QColor(170, 60, 60),  QColor(60, 90, 160), QColor(200, 200, 190),
                                     QColor(210, 170, 60), QColor(60, 130, 90), QColor(110, 110, 120)};
            const QColor c = shade(shirts[int((v + 1) * 2.99)], -20 + row * 6);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x - 1.1, y + 1.6, 2.2, 3.2), 0.8, 0.8);
            p.setBrush(shade(QColor(150, 110, 84), -30 + row * 8));
            p.drawEllipse(QPointF(x, y + 0.8), 0.95, 0.95);
        }
    }
    p.fillRect(QRectF(0, 143, w, 3), QColor(24, 70, 48));  // the wall before the court
    // the court's end: the surface and the baseline
    QLinearGradient court(0, 146, 0, h);
    court.setColorAt(0.0, QColor(40, 96, 140));
    court.setColorAt(1.0, QColor(58, 124, 170));
    p.fillRect(QRectF(0, 146, w, h - 146), court);
    p.fillRect(QRectF(0, 163, w, 2.4), QColor(236, 240, 242));
    // floodlights on their masts, and their glow
    for (double x : {22.0, w - 22.0}) {
        p.fillRect(QRectF(x - 1.2, 20, 2.4, 80), QColor(70, 76, 90));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) {
                const QPointF lamp(x - 8 + i * 8, 10 + j * 7);
                QRadialGradient glow(lamp, 26);
                glow.setColorAt(0.0, QColor(255, 250, 220, 70));
                glow.setColorAt(1.0, QColor(255, 250, 220, 0));
                p.fillRect(QRectF(lamp.x() - 26, lamp.y() - 26, 52, 52), glow);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 252, 236));
                p.drawRoundedRect(QRectF(lamp.x() - 3, lamp.y() - 2.4, 6, 4.8), 1, 1);
            }
    }
    // the board on its two legs
    const QRectF board(66, 18, 197, 92);
    p.fillRect(QRectF(board.left() + 30, board.bottom(), 5, 30), QColor(44, 48, 56));
    p.fillRect(QRectF(board.right() - 35, board.bottom(), 5, 30), QColor(44, 48, 56));
    QLinearGradient frame(0, board.top(), 0, board.bottom());
    frame.setColorAt(0.0, QColor(150, 156, 166));
    frame.setColorAt(1.0, QColor(70, 74, 84));
    p.setPen(Qt::NoPen);
    p.setBrush(frame);
    p.drawRoundedRect(board, 3, 3);
    const QRectF face = board.adjusted(4, 4, -4, -4);
    p.setBrush(QColor(14, 22, 18));
    p.drawRoundedRect(face, 2, 2);
    // heading strip: a ball between two rows of lamps
    p.fillRect(QRectF(face.left(), face.top(), face.width(), 16), QColor(24, 60, 40));
    for (int i = 0; i < 6; ++i)
        for (double side : {-1.0, 1.0}) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 214, 120, 200 - i * 28));
            p.drawEllipse(QPointF(face.center().x() + side * (14 + i * 8), face.top() + 8), 1.6, 1.6);
        }
    drawBall(p, QPointF(face.center().x(), face.top() + 8), 5, 20);
    // two rows, one for each player: a colour lamp for the player, then the games of three sets
    const int score[2][3] = {{6, 4, 3}, {3, 6, 2}};
    const QColor lamps[2] = {QColor(70, 120, 255), QColor(255, 70, 60)};
    const QColor amber(255, 186, 40);
    for (int r = 0; r < 2; ++r) {
        const double y = face.top() + 22 + r * 33;
        QRadialGradient glow(QPointF(face.left() + 16, y + 13), 11);
        glow.setColorAt(0.0, lamps[r]);
        glow.setColorAt(0.6, shade(lamps[r], -40));
        glow.setColorAt(1.0, QColor(14, 22, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(face.left() + 16, y + 13), 9, 9);
        // the serving mark
        if (r == 0) {
            p.setBrush(QColor(200, 255, 90));
            p.drawEllipse(QPointF(face.left() + 36, y + 13), 3, 3);
        }
        for (int s = 0; s < 3; ++s)
            drawDigit(p, QPointF(face.left() + 66 + s * 42, y + 2), 24, score[r][s], amber);
    }
    p.fillRect(QRectF(face.left() + 6, face.top() + 53.5, face.width() - 12, 1), QColor(50, 70, 60));
    addVignette(p, QRectF(0, 0, w, h), 0.35);
}

}  // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_decorations <repository root>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    if (!QDir(root).mkpath(QStringLiteral("resources/options"))) {
        std::fprintf(stderr, "make_decorations: cannot make resources/options under %s\n", argv[1]);
        return 1;
    }
    // Sizes are the shown sizes of the dialog's pictures.
    make(root, "serve.png", 76, 144, 2.0, serve);
    make(root, "ball_on_line.png", 58, 46, 3.0, ballOnLine);
    make(root, "court_corner.png", 98, 104, 2.0, courtCorner);
    make(root, "net_racket.png", 122, 28, 2.0, netRacket);
    make(root, "court_plan.png", 349, 335, 1.0, courtPlan);
    make(root, "racket_sound.png", 193, 46, 1.5, racketSound);
    make(root, "scoreboard.png", 329, 180, 2.0, scoreboard);
    return 0;
}
