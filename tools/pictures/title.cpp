// The title picture, 640 x 480: a blueprint sheet. A court plan on the left, a racket and a ball on the
// right, the name in stencil letters at the top. The menu buttons lie over the middle of the sheet (about x
// 230..430, y 155..360, and one at the bottom right), so the middle is left to the grid alone.

#include "common.h"
#include "pictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace pictures {

namespace {

// Builds the title picture in two stages: the blue sheet is computed pixel by pixel, then the line
// drawing is laid over it with one QPainter, back to front. The drawing functions work in 640 x
// 480 sheet coordinates and leave the scale to the painter's transform, so the same numbers serve
// a larger picture. They share that painter and pass its pen and brush on: label() puts back what
// it found, while dimension() and arrowHead() leave no pen and a solid ink brush. A new part must
// therefore set its own pen and brush before it draws.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

const QColor kInk(226, 238, 255);  // the white of the drawing

// Works on a copy, so the shared kInk keeps its full opacity.
QColor ink(int alpha) {
    QColor c = kInk;
    c.setAlpha(alpha);
    return c;
}

QPen inkPen(double width, int alpha = 235, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(ink(alpha), width, style, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// Lettering, centred on `centre`, turned by `angle` degrees.
void label(QPainter &p, const QString &text, QPointF centre, double height, double angle = 0.0,
           double width = 1.0, int alpha = 235) {
    const QPainterPath path = strokeText(text, height, 0.12);
    p.save();
    // Qt applies these to the points in reverse: the text is first shifted so its middle lies on
    // the origin, then rotated there, then moved to the centre. In another order it would swing
    // round its corner.
    p.translate(centre);
    p.rotate(angle);
    p.translate(-strokeTextWidth(text, height) / 2.0, -height / 2.0);
    p.setPen(inkPen(width, alpha));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

// Draws a filled triangle 7 long and 4.4 wide with its point on the tip. The direction is reduced
// to unit length, so its size does not matter, but it must not be zero, as the length is a
// divisor.
void arrowHead(QPainter &p, QPointF tip, QPointF direction) {
    const double len = std::hypot(direction.x(), direction.y());
    const QPointF d = direction / len;
    const QPointF n(-d.y(), d.x());
    const QPolygonF head{tip, tip - d * 7.0 + n * 2.2, tip - d * 7.0 - n * 2.2};
    p.setPen(Qt::NoPen);
    p.setBrush(ink(235));
    p.drawPolygon(head);
}

// A dimension between a and b, drawn `offset` pixels to the left of the direction a -> b, with its value.
void dimension(QPainter &p, QPointF a, QPointF b, double offset, const QString &value) {
    // The ends must differ, since their distance is a divisor below.
    const QPointF ab = b - a;
    const double len = std::hypot(ab.x(), ab.y());
    const QPointF d = ab / len;
    // With y growing downwards, this normal points left of the travel: a line going right has d =
    // (1, 0) and n = (0, -1), which is up on the sheet. A negative offset moves the dimension to
    // the right of the travel instead.
    const QPointF n(d.y(), -d.x());
    const QPointF a2 = a + n * offset;
    const QPointF b2 = b + n * offset;
    // An offset of 0 counts as positive, so the figure still has a definite side.
    const double sign = offset >= 0 ? 1.0 : -1.0;
    p.setPen(inkPen(0.8, 170));
    // Starts 3 px off the object and ends 4 px beyond the dimension line. Offset 24 gives a line
    // from 3 to 28 px; offset 0 leaves a stub from 3 to 4 px.
    p.drawLine(a + n * 3.0 * sign, a2 + n * 4.0 * sign);  // extension lines, clear of the object
    p.drawLine(b + n * 3.0 * sign, b2 + n * 4.0 * sign);
    p.setPen(inkPen(0.9, 220));
    p.drawLine(a2, b2);
    // Both heads point outwards with their tips on the ends, so their bodies lie along the line
    // between them.
    arrowHead(p, a2, -d);
    arrowHead(p, b2, d);
    double angle = std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi;
    // A line running left has an angle of 180 degrees, and the half turn makes it 360, which is
    // upright text. A line straight up has -90 and is left alone, so its figure reads from bottom
    // to top.
    if (angle > 90.0 || angle < -90.0) angle += 180.0;  // keep the figures readable
    // The text is 8 high and centred 8 px beyond the line, so it keeps a gap of 4 px.
    label(p, value, (a2 + b2) / 2.0 + n * 8.0 * sign, 8.0, angle, 1.1);
}

void centreLine(QPainter &p, QPointF a, QPointF b) {
    QPen pen = inkPen(0.7, 150);
    // Qt counts dash lengths in pen widths: at 0.7 px the long dash is 9.8 px, the short one 1.4
    // and the gaps 2.1. A wider pen would stretch the pattern too.
    pen.setDashPattern({14, 3, 2, 3});
    p.setPen(pen);
    p.drawLine(a, b);
}

void background(QImage &image, int scale) {
    // Prussian blue, a touch lighter in the middle, with the faint mottling of a printed sheet; the mottle's
    // grain at the picture's own pixels.
    for (int gy = 0; gy < image.height(); ++gy) {
        // The cast relies on four bytes per pixel, which the RGB32 image from titlePicture() has.
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(gy));
        for (int gx = 0; gx < image.width(); ++gx) {
            // Turns the centre of a fine pixel into sheet coordinates. At scale 1, x equals gx; at
            // scale 2, pixels 0 and 1 give -0.25 and 0.25, which lie evenly about sheet pixel 0.
            const double x = (gx + 0.5) / scale - 0.5;
            const double y = (gy + 0.5) / scale - 0.5;
            const double u = (x - 320.0) / 420.0;
            const double v = (y - 250.0) / 330.0;
            // Brightness falls with the square of the distance from (320, 250): 1.0 there, about
            // 0.48 in the top left corner.
            const double light = 1.0 - 0.45 * (u * u + v * v);
            // The smooth part takes sheet coordinates, so its patches keep their place at any
            // scale; the second part takes the pixel indices and so changes with each fine pixel.
            const double mottle = 0.04 * smoothNoise(x, y, 60, 60, 31) + 0.025 * noise(gx, gy, 32);
            const double f = light + mottle;
            auto ch = [f](double base) {
                // One factor serves the three channels, so the hue holds while the brightness
                // varies. The clamp matters because qRgb() keeps just the low eight bits, and a
                // value of 256 would wrap to 0.
                return std::clamp(static_cast<int>(std::lround(base * f)), 0, 255);
            };
            row[gx] = qRgb(ch(10), ch(58), ch(102));
        }
    }
}

void grid(QPainter &p) {
    for (int i = 0; i <= kWidth; i += 16) {
        // Every fifth line is stronger, as 80 is 5 x 16.
        const bool major = i % 80 == 0;
        p.setPen(QPen(QColor(150, 195, 240, major ? 46 : 20), 1.0));
        // The half pixel puts a 1 px line on the middle of a pixel column; on a whole coordinate,
        // antialiasing would smear it over two columns.
        p.drawLine(QPointF(i + 0.5, 0), QPointF(i + 0.5, kHeight));
    }
    for (int j = 0; j <= kHeight; j += 16) {
        const bool major = j % 80 == 0;
        p.setPen(QPen(QColor(150, 195, 240, major ? 46 : 20), 1.0));
        p.drawLine(QPointF(0, j + 0.5), QPointF(kWidth, j + 0.5));
    }
}

// The sheet's border with its zone marks.
void frame(QPainter &p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(1.6, 220));
    p.drawRect(QRectF(12.5, 12.5, kWidth - 25, kHeight - 25));
    p.setPen(inkPen(0.7, 150));
    // The two rectangles leave a strip 5 px wide between them, which holds the ticks and the zone
    // marks centred 10 px from the edge.
    p.drawRect(QRectF(7.5, 7.5, kWidth - 15, kHeight - 15));
    const char *columns = "12345678";
    for (int i = 0; i < 8; ++i) {
        const double x = 12.5 + (kWidth - 25) * (i + 0.5) / 8.0;
        // Ticks stand between zones, so the first zone has none at its start, where the border
        // already closes it.
        if (i > 0) {
            const double tick = 12.5 + (kWidth - 25) * i / 8.0;
            p.setPen(inkPen(0.7, 150));
            p.drawLine(QPointF(tick, 7.5), QPointF(tick, 12.5));
            p.drawLine(QPointF(tick, kHeight - 12.5), QPointF(tick, kHeight - 7.5));
        }
        label(p, QString(QLatin1Char(columns[i])), QPointF(x, 10.0), 3.6, 0.0, 0.7, 180);
    }
    const char *rows = "ABCDEF";
    for (int j = 0; j < 6; ++j) {
        const double y = 12.5 + (kHeight - 25) * (j + 0.5) / 6.0;
        if (j > 0) {
            const double tick = 12.5 + (kHeight - 25) * j / 6.0;
            p.setPen(inkPen(0.7, 150));
            p.drawLine(QPointF(7.5, tick), QPointF(12.5, tick));
            p.drawLine(QPointF(kWidth - 12.5, tick), QPointF(kWidth - 7.5, tick));
        }
        label(p, QString(QLatin1Char(rows[j])), QPointF(10.0, y), 3.6, 0.0, 0.7, 180);
        label(p, QString(QLatin1Char(rows[j])), QPointF(kWidth - 10.0, y), 3.6, 0.0, 0.7, 180);
    }
}

// ---- the name in stencil letters -------------------------------------------------------------------------

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    // addPolygon() leaves the outline open; this adds the last edge.
    path.closeSubpath();
    return path;
}

QPainterPath box(double x0, double y0, double x1, double y1) {
    QPainterPath path;
    path.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    return path;
}

// One letter in a box 100 high, strokes 20 wide, the stencil's bridges 5 wide. Returns the letter's width.
double stencilLetter(QChar c, QPainterPath &out) {
    QPainterPath shape;
    double width = 0;
    // Each case lays out its strokes and sets its width. A character without a case gives an empty
    // path and width 0, though title() still adds the spacing after it.
    switch (c.unicode()) {
        case 'Z':
            width = 66;
            shape = box(0, 0, 66, 20).united(box(0, 80, 66, 100));
            // A slanted stroke must be wider along x to look as thick as the others: 25 across, at
            // this slope, is about 20.6 thick. It runs from y 25 to 75, which leaves the bridges
            // to the bars at 20 and 80.
            shape = shape.united(polygon({{37.6, 25}, {62.6, 25}, {28.4, 75}, {3.4, 75}}));
            break;
        case 'I':
            width = 20;
            shape = box(0, 0, 20, 100);
            break;
        case 'N': {
            width = 92;
            shape = box(0, 0, 20, 100).united(box(72, 0, 92, 100));
            const QPainterPath diagonal = polygon({{16, 0}, {46, 0}, {76, 100}, {46, 100}});
            // The diagonal is drawn overlong and cut at x 25 and 67, 5 short of the posts on
            // either side.
            shape = shape.united(diagonal.intersected(box(25, 0, 67, 100)));
            break;
        }
        case 'T':
            width = 70;
            shape = box(0, 0, 70, 20).united(box(25, 25, 45, 100));
            break;
        case 'R': {
            width = 70;
            QPainterPath outer;
            outer.moveTo(25, 0);
            outer.lineTo(40, 0);
            // The arc starts at the top of its circle, where the line before it ends, and turns
            // clockwise through the right side to (40, 60). The inner arc has the same centre,
            // (40, 30), and radius 10 against 30, which makes the bowl 20 thick.
            outer.arcTo(QRectF(10, 0, 60, 60), 90, -180);
            outer.lineTo(25, 60);
            outer.closeSubpath();
            QPainterPath inner;
            inner.moveTo(25, 20);
            inner.lineTo(40, 20);
            inner.arcTo(QRectF(30, 20, 20, 20), 90, -180);
            inner.lineTo(25, 40);
            inner.closeSubpath();
            shape = box(0, 0, 20, 100).united(outer.subtracted(inner));
            // The leg starts at y 65, 5 below the bowl.
            shape = shape.united(polygon({{30, 65}, {52, 65}, {70, 100}, {48, 100}}));
            break;
        }
        case 'A': {
            width = 86;
            // The halves stop at x 40.5 and 45.5, so the bridge runs down the middle of the 86
            // wide letter. The cross bar passes over that middle uncut and ties the halves
            // together.
            const QPainterPath left = polygon({{0, 100}, {24, 100}, {40.5, 39}, {40.5, 0}, {27, 0}});
            const QPainterPath right = polygon({{86, 100}, {62, 100}, {45.5, 39}, {45.5, 0}, {59, 0}});
            shape = left.united(right).united(
                box(30, 64, 56, 82).intersected(polygon({{0, 100}, {27, 0}, {59, 0}, {86, 100}})));
            break;
        }
        default:
            break;
    }
    // Merges overlapping parts into plain outlines, so that title() strokes the edge of the letter
    // without lines across its inside.
    out = shape.simplified();
    return width;
}

void title(QPainter &p) {
    const QString name = QStringLiteral("ZINTRA");
    const double scale = 0.9;  // 90 px high on the sheet
    const double spacing = 15;
    QPainterPath word;
    double x = 0;
    for (const QChar c : name) {
        QPainterPath letter;
        const double w = stencilLetter(c, letter);
        word.addPath(letter.translated(x, 0));
        x += w + spacing;
    }
    // The loop adds a spacing after the last letter as well, which is taken off here. The letters
    // make 404 and five gaps 75, so the word is 479 x 0.9 = 431.1 px wide and starts at x 104.45.
    const double wordWidth = (x - spacing) * scale;
    const double left = (kWidth - wordWidth) / 2.0;
    const double top = 30;
    QTransform place;
    // The scale acts on the points first, so left and top stay in sheet pixels. Mapping the path,
    // not the painter, keeps the pen widths below unscaled.
    place.translate(left, top);
    place.scale(scale, scale);
    const QPainterPath placed = place.map(word);

    // Construction lines: cap line and base line run out past the word, with the height marked.
    const double bottom = top + 100 * scale;
    p.setPen(inkPen(0.7, 130));
    p.drawLine(QPointF(left - 34, top - 0.5), QPointF(left + wordWidth + 34, top - 0.5));
    p.drawLine(QPointF(left - 34, bottom + 0.5), QPointF(left + wordWidth + 34, bottom + 0.5));
    // The figure is fixed text, here as in the other dimensions, and does not follow the geometry:
    // a change of the letter scale needs a new figure too.
    dimension(p, QPointF(left - 22, bottom), QPointF(left - 22, top), 0.0, QStringLiteral("90"));

    // A shadow of the letters on the sheet, then the letters: pale ink with a faint hatch, outlined.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 18, 40, 110));
    // Drawn before the letters, which are nearly opaque, so it shows mainly as a rim at their
    // right and lower edges.
    p.drawPath(placed.translated(4, 4));
    QLinearGradient fill(0, top, 0, bottom);
    fill.setColorAt(0.0, QColor(244, 249, 255, 245));
    fill.setColorAt(1.0, QColor(196, 222, 250, 245));
    p.setBrush(fill);
    p.drawPath(placed);
    p.save();
    // The clip keeps the hatch inside the letters. It must be gone before the outline is drawn, or
    // the outer half of that stroke would be cut away.
    p.setClipPath(placed);
    p.setPen(QPen(QColor(120, 170, 225, 70), 1.0));
    // The lines rise at 45 degrees, 90 px across for 90 px of height. One that reaches the left
    // edge at the top starts 90 px further left at the bottom, hence the start before the word.
    for (double d = -120; d < wordWidth + 120; d += 6)
        p.drawLine(QPointF(left + d, bottom), QPointF(left + d + 100 * scale, top));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 240), 1.1));
    p.drawPath(placed);

    label(p, QStringLiteral("TENNIS - COURT, RACKET AND BALL - PLAN VIEW"), QPointF(kWidth / 2.0, 137), 8.0,
          0.0, 1.1, 215);
}

// ---- the court plan ---------------------------------------------------------------------------------------

void courtPlan(QPainter &p) {
    // A doubles court, 23.77 by 10.97 m, standing upright on the left of the sheet.
    const double s = 11.2;  // pixels per metre
    // The drawing comes to 266.2 x 122.9 px, with the net at about y 301.
    const double length = 23.77 * s;
    const double width = 10.97 * s;
    const double x0 = 72;
    const double y0 = 168;
    const QRectF outer(x0, y0, width, length);
    const double alley = 1.37 * s;
    const double netY = y0 + length / 2.0;
    const double service = 6.40 * s;

    p.setBrush(QColor(200, 225, 255, 16));
    p.setPen(inkPen(1.3, 240));
    p.drawRect(outer);
    p.setPen(inkPen(1.0, 230));
    p.drawLine(QPointF(x0 + alley, y0), QPointF(x0 + alley, y0 + length));
    p.drawLine(QPointF(x0 + width - alley, y0), QPointF(x0 + width - alley, y0 + length));
    // The service lines end at the inner side lines, which are 10.97 - 2 x 1.37 = 8.23 m apart,
    // the figure given above the court.
    p.drawLine(QPointF(x0 + alley, netY - service), QPointF(x0 + width - alley, netY - service));
    p.drawLine(QPointF(x0 + alley, netY + service), QPointF(x0 + width - alley, netY + service));
    p.drawLine(QPointF(x0 + width / 2, netY - service), QPointF(x0 + width / 2, netY + service));
    p.drawLine(QPointF(x0 + width / 2, y0), QPointF(x0 + width / 2, y0 + 5));
    p.drawLine(QPointF(x0 + width / 2, y0 + length), QPointF(x0 + width / 2, y0 + length - 5));

    // The net and its posts, 0.914 m outside the side lines.
    const double post = 0.914 * s;
    p.setPen(inkPen(1.6, 245));
    p.drawLine(QPointF(x0 - post, netY), QPointF(x0 + width + post, netY));
    // The posts are filled with the sheet's base colour and drawn after the net, so they hide the
    // ends of its line.
    p.setBrush(QColor(10, 58, 102));
    p.setPen(inkPen(1.0, 240));
    p.drawEllipse(QPointF(x0 - post, netY), 2.6, 2.6);
    p.drawEllipse(QPointF(x0 + width + post, netY), 2.6, 2.6);
    centreLine(p, QPointF(x0 + width / 2, y0 - 12), QPointF(x0 + width / 2, y0 + length + 12));

    // The order of the points and the sign of the offset choose the side: upwards with a positive
    // offset is left of the court, rightwards with a negative one is below it.
    dimension(p, QPointF(x0, y0 + length), QPointF(x0, y0), 24.0, QStringLiteral("23.77"));
    dimension(p, QPointF(x0, y0 + length), QPointF(x0 + width, y0 + length), -14.0, QStringLiteral("10.97"));
    dimension(p, QPointF(x0 + alley, y0), QPointF(x0 + width - alley, y0), 12.0, QStringLiteral("8.23"));
    dimension(p, QPointF(x0 + width, netY), QPointF(x0 + width, netY - service), -20.0,
              QStringLiteral("6.40"));
}

// ---- the racket -------------------------------------------------------------------------------------------

void racket(QPainter &p) {
    // Drawn in millimetres along its own axis: the butt at the origin, the head up the negative y axis.
    const double mm = 0.40;
    const QPointF butt(500, 440);
    const double tilt = 12.0;  // degrees from upright, leaning right

    const double headLength = 340, headWidth = 262, total = 685;
    const double headCentre = total - headLength / 2;
    const double frameWall = 16;
    const double gripLength = 190, gripWidth = 30, shaftWidth = 22;

    p.save();
    // Points are scaled to pixels, then turned clockwise about the butt, then moved into place.
    // The 685 long racket becomes 274 px.
    p.translate(butt);
    p.rotate(tilt);
    p.scale(mm, mm);
    // The painter's scale shrinks pens as well, so the width is divided by it first: 1.3 px
    // becomes 3.25 units, which draw as 1.3 px. Use this pen just inside the scaled block.
    auto pen = [&](double px, int alpha = 235) { return inkPen(px / mm, alpha); };

    const QRectF outer(-headWidth / 2, -headCentre - headLength / 2, headWidth, headLength);
    const QRectF inner = outer.adjusted(frameWall, frameWall, -frameWall, -frameWall);

    // The string bed.
    p.save();
    QPainterPath bed;
    bed.addEllipse(inner);
    // The strings are drawn across the whole box of the head, and the clip ends them at the inner
    // edge of the frame.
    p.setClipPath(bed);
    p.setPen(pen(0.7, 150));
    // The outermost strings lie 101.5 from the axis and the outermost cross strings 139.5 from the
    // centre, inside the half axes of 115 and 154.
    for (int i = -7; i <= 7; ++i)
        p.drawLine(QPointF(i * 14.5, outer.top()), QPointF(i * 14.5, outer.bottom()));
    for (int j = -9; j <= 9; ++j)
        p.drawLine(QPointF(outer.left(), -headCentre + j * 15.5),
                   QPointF(outer.right(), -headCentre + j * 15.5));
    p.restore();

    // The frame, the open throat, the shaft, the grip with its wrap and the butt cap.
    p.setBrush(QColor(200, 225, 255, 22));
    p.setPen(pen(1.3));
    QPainterPath frameRing;
    // Two ellipses in one path, under the default odd-even rule, fill just the ring between them
    // and leave the strings untinted.
    frameRing.addEllipse(outer);
    frameRing.addEllipse(inner);
    p.drawPath(frameRing);

    // The open throat: two arms from a short shaft to the lower frame, the bridge closing the triangle.
    const double shaftTop = -(gripLength + 40);
    auto frameX = [&](double y) {  // half-width of the outer frame at height y
        const double t = (y + headCentre) / (headLength / 2);
        // Solves the ellipse for x. The max() gives 0 for a height beyond the head, where the root
        // would be of a negative number. At armEnd, 125 below the centre, the half-width is about
        // 89.
        return headWidth / 2 * std::sqrt(std::max(0.0, 1.0 - t * t));
    };
    const double armEnd = outer.bottom() - 45;
    const double openingEnd = outer.bottom() - 7;
    QPainterPath throat;
    for (double side : {-1.0, 1.0}) {
        throat.moveTo(side * shaftWidth / 2, shaftTop);
        // The first control point lies straight above the start, so the arm leaves the shaft
        // without a kink.
        throat.cubicTo(side * shaftWidth / 2, shaftTop - 50, side * frameX(armEnd) * 0.8, armEnd + 50,
                       side * frameX(armEnd), armEnd);
    }
    // The opening runs from the left of the frame down to a point on the axis and up again in
    // mirror image. Its top stays undrawn, as the frame's own outline closes it.
    throat.moveTo(-frameX(openingEnd), openingEnd);
    throat.cubicTo(-frameX(openingEnd) * 0.8, openingEnd + 40, -6, shaftTop - 40, 0, shaftTop - 34);
    throat.cubicTo(6, shaftTop - 40, frameX(openingEnd) * 0.8, openingEnd + 40, frameX(openingEnd),
                   openingEnd);
    // These curves are open, and a brush would fill them as if they were closed.
    p.setBrush(Qt::NoBrush);
    p.drawPath(throat);

    p.drawLine(QPointF(-shaftWidth / 2, shaftTop), QPointF(-shaftWidth / 2, -gripLength));
    p.drawLine(QPointF(shaftWidth / 2, shaftTop), QPointF(shaftWidth / 2, -gripLength));
    QPainterPath grip;
    // The path is left open at the top, so no line is stroked where the shaft enters; the fill
    // still closes it.
    grip.moveTo(-shaftWidth / 2, -gripLength);
    grip.lineTo(-gripWidth / 2, -gripLength + 14);
    grip.lineTo(-gripWidth / 2, -8);
    grip.lineTo(gripWidth / 2, -8);
    grip.lineTo(gripWidth / 2, -gripLength + 14);
    grip.lineTo(shaftWidth / 2, -gripLength);
    p.setBrush(QColor(200, 225, 255, 30));
    p.drawPath(grip);
    p.setPen(pen(0.6, 130));
    p.drawLine(QPointF(-gripWidth / 6, -gripLength + 14), QPointF(-gripWidth / 6, -8));
    p.drawLine(QPointF(gripWidth / 6, -gripLength + 14), QPointF(gripWidth / 6, -8));
    p.save();
    QPainterPath gripClip;
    // Covers the straight part of the grip, y -176 to -8, so the slanted wrap lines stay off the
    // taper and do not run past the end.
    gripClip.addRect(QRectF(-gripWidth / 2, -gripLength + 14, gripWidth, gripLength - 22));
    p.setClipPath(gripClip);
    p.setPen(pen(0.7, 170));
    for (double y = -gripLength + 14; y < 10; y += 16)
        p.drawLine(QPointF(-gripWidth / 2, y + 12), QPointF(gripWidth / 2, y));
    p.restore();
    p.setPen(pen(1.3));
    p.setBrush(QColor(10, 58, 102));
    // Drawn last with the sheet's base colour, so it covers the lower end of the grip.
    p.drawRoundedRect(QRectF(-gripWidth / 2 - 3, -10, gripWidth + 6, 12), 4, 4);

    // The axis through the whole racket.
    p.restore();
    // The painter is back in sheet pixels here, because the figures and arrows would otherwise
    // shrink with the racket. These two unit vectors repeat its tilt by hand, and lengths must be
    // multiplied by mm.
    const double rad = tilt * std::numbers::pi / 180.0;
    const QPointF up(std::sin(rad), -std::cos(rad));
    const QPointF across(std::cos(rad), std::sin(rad));
    centreLine(p, butt - up * 14.0, butt + up * ((total + 30) * mm));
    centreLine(p, butt + up * (headCentre * mm) - across * ((headWidth / 2 + 14) * mm),
               butt + up * (headCentre * mm) + across * ((headWidth / 2 + 14) * mm));

    // Offsets are counted from the axis, so half the head's width comes first and the 14 px clear
    // the frame. The next dimension does the same with half the head's length.
    dimension(p, butt, butt + up * (total * mm), headWidth / 2 * mm + 14.0, QStringLiteral("685"));
    const QPointF middle = butt + up * (headCentre * mm);
    dimension(p, middle - across * (headWidth / 2 * mm), middle + across * (headWidth / 2 * mm),
              headLength / 2 * mm + 12.0, QStringLiteral("262"));
}

// ---- the ball ---------------------------------------------------------------------------------------------

void ball(QPainter &p) {
    const QPointF c(588, 392);
    const double r = 27;
    p.setBrush(QColor(200, 225, 255, 22));
    p.setPen(inkPen(1.3));
    p.drawEllipse(c, r, r);
    // The seam: two arcs that meet the outline, as it shows from above.
    p.save();
    QPainterPath clip;
    // Half a pixel smaller than the ball, so the ends of the seam stop within the outline's
    // stroke.
    clip.addEllipse(c, r - 0.5, r - 0.5);
    p.setClipPath(clip);
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(1.1, 225));
    // A full circle centred outside the ball; the clip leaves the arc that bulges to within 1.42 -
    // 0.98 = 0.44 r of the centre. The second circle mirrors it.
    p.drawEllipse(c + QPointF(-1.42 * r, 0), r * 0.98, r * 0.98);
    p.drawEllipse(c + QPointF(1.42 * r, 0), r * 0.98, r * 0.98);
    p.restore();
    centreLine(p, c - QPointF(r + 9, 0), c + QPointF(r + 9, 0));
    centreLine(p, c - QPointF(0, r + 9), c + QPointF(0, r + 9));
    dimension(p, c + QPointF(-r, 0), c + QPointF(r, 0), r + 14.0, QStringLiteral("@67"));
    label(p, QStringLiteral("DETAIL B 2:1"), c + QPointF(0, r + 18), 6.0, 0.0, 0.9, 200);
}

// ---- the title block --------------------------------------------------------------------------------------

void titleBlock(QPainter &p) {
    const QRectF block(226.5, 404.5, 200, 58);
    p.setBrush(QColor(10, 58, 102, 120));
    p.setPen(inkPen(1.2, 220));
    p.drawRect(block);
    p.setPen(inkPen(0.8, 170));
    // Splits the block into a row 34 high with two cells and one 24 high with three. The text
    // positions are cell centres: 167 is the middle of the last cell, from 134 to 200.
    const double middle = block.top() + 34;
    p.drawLine(QPointF(block.left(), middle), QPointF(block.right(), middle));
    p.drawLine(QPointF(block.left() + 134, block.top()), QPointF(block.left() + 134, middle));
    p.drawLine(QPointF(block.left() + 67, middle), QPointF(block.left() + 67, block.bottom()));
    p.drawLine(QPointF(block.left() + 134, middle), QPointF(block.left() + 134, block.bottom()));
    label(p, QStringLiteral("ZINTRA TENNIS"), QPointF(block.left() + 67, block.top() + 17), 10.0, 0.0, 1.4,
          240);
    label(p, QStringLiteral("DWG NO"), QPointF(block.left() + 167, block.top() + 9), 4.5, 0.0, 0.7, 170);
    label(p, QStringLiteral("Z-01"), QPointF(block.left() + 167, block.top() + 22), 9.0, 0.0, 1.2, 235);
    const double cells = (middle + block.bottom()) / 2.0;
    label(p, QStringLiteral("SCALE 1:100"), QPointF(block.left() + 33.5, cells), 5.0, 0.0, 0.8, 210);
    label(p, QStringLiteral("SHEET 1/1"), QPointF(block.left() + 100.5, cells), 5.0, 0.0, 0.8, 210);
    label(p, QStringLiteral("REV A"), QPointF(block.left() + 167, cells), 5.0, 0.0, 0.8, 210);
}

}  // namespace

QImage titlePicture(int scale) {
    // The new image's pixels are not initialised, so background() must fill the whole of it before
    // anything is drawn. The scale must be at least 1.
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    background(image, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // From here the parts use sheet coordinates, and at scale 2 a 1 px line covers two fine
    // pixels.
    p.scale(scale, scale);
    grid(p);
    frame(p);
    title(p);
    courtPlan(p);
    racket(p);
    ball(p);
    titleBlock(p);
    // Painting ends before the image is returned, so no painter is still active on it.
    p.end();
    return image;
}

}  // namespace pictures
