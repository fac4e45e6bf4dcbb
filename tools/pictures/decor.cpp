// The new-match dialog's decoration, 89 x 57: two crossed rackets, one in each player's colour, and a ball.

#include "pictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

namespace pictures {

namespace {

// A racket with its butt at `butt`, leaning `angle` degrees from upright (negative = head to the left).
void drawRacket(QPainter &p, QPointF butt, double angle, const QColor &frame) {
    // Local units, with the butt at the origin and the racket pointing to negative y: the grip
    // spans -16 to -1 and the head's centreline -46 to -22.
    const double headA = 12.0, headB = 9.5, headCentre = 34.0, gripLength = 15.0;
    p.save();
    p.translate(butt);
    // Rotating after the translation makes the racket pivot on its butt; positive angles turn
    // clockwise.
    p.rotate(angle);

    // The string bed, seen through between the frame's walls.
    QPainterPath bed;
    // The inset of 1.1 is half the frame pen's width, so the bed ends at the frame's inner edge.
    bed.addEllipse(QPointF(0, -headCentre), headB - 1.1, headA - 1.1);
    p.save();
    // The strings are drawn across the head's whole bounding box and trimmed by this clip. The
    // inner restore must come before the frame, or the frame would be cut away too.
    p.setClipPath(bed);
    p.fillPath(bed, QColor(255, 255, 255, 70));
    p.setPen(QPen(QColor(120, 120, 120, 150), 0.5));
    for (double x = -9; x <= 9; x += 2.4)
        p.drawLine(QPointF(x, -headCentre - headA), QPointF(x, -headCentre + headA));
    for (double y = -12; y <= 12; y += 2.4)
        p.drawLine(QPointF(-headB, -headCentre + y), QPointF(headB, -headCentre + y));
    p.restore();

    // Throat and frame.
    QPen framePen(frame, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(framePen);
    p.setBrush(Qt::NoBrush);
    // The throat ends at y = -23.6, within the frame stroke's thickness there, so the joint shows
    // no gap.
    p.drawLine(QPointF(-1.4, -gripLength - 1), QPointF(-5.8, -headCentre + headA - 1.6));
    p.drawLine(QPointF(1.4, -gripLength - 1), QPointF(5.8, -headCentre + headA - 1.6));
    p.drawEllipse(QPointF(0, -headCentre), headB, headA);
    p.setPen(QPen(frame.lighter(160), 0.7, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree, anticlockwise from three o'clock: 100 to 170
    // degrees is the head's upper left, which turns with the racket.
    p.drawArc(QRectF(-headB + 0.4, -headCentre - headA + 0.4, 2 * headB - 0.8, 2 * headA - 0.8), 100 * 16,
              70 * 16);

    // The grip with its wrap, and the butt cap.
    QLinearGradient grip(-2, 0, 2, 0);
    grip.setColorAt(0.0, QColor(70, 70, 78));
    grip.setColorAt(0.4, QColor(120, 120, 130));
    grip.setColorAt(1.0, QColor(40, 40, 46));
    p.setPen(Qt::NoPen);
    p.setBrush(grip);
    p.drawRoundedRect(QRectF(-2.0, -gripLength - 1, 4.0, gripLength), 1.0, 1.0);
    p.setPen(QPen(QColor(25, 25, 30, 160), 0.5));
    for (double y = -gripLength + 1; y < -1; y += 2.6) p.drawLine(QPointF(-2.0, y + 1.2), QPointF(2.0, y));
    p.setPen(Qt::NoPen);
    // Wider than the grip and painted after it, the cap hides the grip's lower end.
    p.setBrush(QColor(30, 30, 34));
    p.drawRoundedRect(QRectF(-2.6, -1.6, 5.2, 2.6), 1.0, 1.0);
    p.restore();
}

// Paints shadow, felt, seams and outline in that order, and leaves the painter's pen and brush
// changed.
void drawBall(QPainter &p, QPointF c, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 50, 20, 50));
    p.drawEllipse(c + QPointF(1.2, 1.6), r, r * 0.9);
    // The highlight sits up and left of the centre. The lower right rim is about 1.53 r away, just
    // past the gradient's radius, so it gets the darkest tone.
    QRadialGradient felt(c - QPointF(r * 0.35, r * 0.4), r * 1.5);
    felt.setColorAt(0.0, QColor(246, 255, 120));
    felt.setColorAt(0.55, QColor(214, 230, 40));
    felt.setColorAt(1.0, QColor(150, 170, 20));
    p.setBrush(felt);
    p.drawEllipse(c, r, r);
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, r, r);
    p.setClipPath(clip);
    p.setPen(QPen(QColor(255, 255, 250), 1.3));
    p.setBrush(Qt::NoBrush);
    // Each seam is a full circle centred outside the ball; the clip keeps only the arc, which
    // comes within 0.45 r of the centre, about 2.9 pixels for r = 6.5.
    p.drawEllipse(c + QPointF(-1.45 * r, 0), r, r);
    p.drawEllipse(c + QPointF(1.45 * r, 0), r, r);
    p.restore();
    p.setPen(QPen(QColor(110, 120, 10, 160), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
}

}  // namespace

QImage opponentPicture() {
    QImage image(89, 57, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient ground(0, 0, 0, 57);
    ground.setColorAt(0.0, QColor(253, 250, 240));
    ground.setColorAt(1.0, QColor(234, 227, 204));
    // A new QImage holds undefined pixels, so this fill has to cover all of it.
    p.fillRect(image.rect(), ground);
    // A faint court line under the rackets, to set the scene.
    p.setPen(QPen(QColor(200, 190, 160), 1.0));
    p.drawLine(QPointF(4, 52.5), QPointF(85, 52.5));

    // The butts mirror each other about x = 44.5, the picture's middle. The rackets cross there at
    // about y = 40, in the grips, with the second one on top.
    drawRacket(p, QPointF(52.9, 50.0), -40.0, QColor(36, 92, 214));
    drawRacket(p, QPointF(36.1, 50.0), 40.0, QColor(214, 38, 38));
    drawBall(p, QPointF(44.5, 11.5), 6.5);

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(120, 104, 70));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the given size, so 88 x 56 lands exactly on the
    // edge of the 89 x 57 picture.
    p.drawRect(0, 0, 88, 56);
    p.end();
    return image;
}

}  // namespace pictures
