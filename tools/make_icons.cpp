// Makes the application icon: a grass court seen from above, as the game shows it, with a ball in flight over
// the net. One drawing in a 256-unit square gives both the scalable SVG and the PNGs of the hicolor sizes;
// the small sizes draw the court's lines thicker, so they stay one clear pixel wide. Written into
// packaging/icons/hicolor/, the same bytes on every run.
//
//     make_icons <repository root>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const kId = "org.example.zintra";

// One piece of the drawing: a path filled with a colour or a top-to-bottom gradient, or stroked.
struct Piece {
    QPainterPath path;
    QColor fill;               // invalid: not filled
    QColor gradientBottom;     // valid: the fill runs from `fill` at the path's top to this at its bottom
    QColor stroke;             // invalid: not stroked
    double strokeWidth = 0.0;  // in drawing units
};

QPainterPath roundedSquare(double x, double y, double size, double radius) {
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, size, size), radius, radius);
    return p;
}

QPainterPath circle(double cx, double cy, double r) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

// The drawing for an icon of `pixels` pixels: lines never thinner than about 1.4 pixels.
std::vector<Piece> drawing(int pixels) {
    const double unitsPerPixel = 256.0 / pixels;
    const double line = std::max(9.0, 1.4 * unitsPerPixel);
    std::vector<Piece> out;

    // the turf, with a darker border like the edge of the court picture
    out.push_back({roundedSquare(12, 12, 232, 44), QColor(96, 170, 52), QColor(46, 112, 28),
                   QColor(30, 78, 20), std::max(4.0, 1.0 * unitsPerPixel)});
    // mown stripes, left out where they would be finer than a pixel
    if (pixels >= 48) {
        QPainterPath stripes;
        for (int i = 0; i < 4; ++i) stripes.addRect(QRectF(20, 36 + i * 48.0, 216, 24));
        out.push_back(
            {stripes.intersected(roundedSquare(16, 16, 224, 40)), QColor(255, 255, 255, 22), {}, {}, 0});
    }
    // the court's outline, the service lines and the centre line
    QPainterPath lines;
    lines.addRect(QRectF(64, 36, 128, 184));
    if (pixels >= 32) {
        lines.moveTo(64, 84);
        lines.lineTo(192, 84);
        lines.moveTo(64, 172);
        lines.lineTo(192, 172);
        lines.moveTo(128, 84);
        lines.lineTo(128, 172);
    }
    out.push_back({lines, {}, {}, QColor(250, 250, 244), line});
    // the net, a grey band across the middle
    QPainterPath net;
    net.addRect(QRectF(44, 122, 168, std::max(12.0, 2.0 * unitsPerPixel)));
    out.push_back({net, QColor(214, 214, 206), {}, QColor(60, 60, 60), std::max(3.0, 0.8 * unitsPerPixel)});
    // the ball's shadow on the turf, and the ball
    out.push_back({circle(168, 190, 30), QColor(0, 0, 0, 70), {}, {}, 0});
    out.push_back({circle(178, 168, 36), QColor(222, 240, 70), QColor(176, 204, 30), QColor(96, 110, 20),
                   std::max(3.0, 0.9 * unitsPerPixel)});
    if (pixels >= 24) {
        QPainterPath seam;
        seam.moveTo(150, 146);
        seam.cubicTo(170, 160, 170, 180, 152, 194);
        seam.moveTo(206, 142);
        seam.cubicTo(186, 156, 186, 178, 204, 192);
        out.push_back({seam, {}, {}, QColor(255, 255, 250), std::max(6.0, 1.1 * unitsPerPixel)});
    }
    return out;
}

QBrush fillOf(const Piece &piece) {
    if (!piece.gradientBottom.isValid()) return QBrush(piece.fill);
    const QRectF box = piece.path.boundingRect();
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, piece.fill);
    g.setColorAt(1, piece.gradientBottom);
    return QBrush(g);
}

QImage render(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels / 256.0, pixels / 256.0);
    for (const Piece &piece : drawing(pixels)) {
        p.setBrush(piece.fill.isValid() ? fillOf(piece) : QBrush(Qt::NoBrush));
        p.setPen(piece.stroke.isValid()
                     ? QPen(piece.stroke, piece.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                     : QPen(Qt::NoPen));
        p.drawPath(piece.path);
    }
    return image;
}

QString colour(const QColor &c) {
    return c.name(QColor::HexRgb);
}

QString number(double v) {
    return QString::number(v, 'g', 6);
}

// The path in SVG's path syntax: Qt keeps a path as moves, lines and cubic curves.
QString svgPath(const QPainterPath &path) {
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
        } else if (e.isLineTo()) {
            d += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x), number(end.y));
            i += 2;
        }
    }
    return d;
}

QString svg() {
    QString out;
    QTextStream s(&out);
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    const std::vector<Piece> pieces = drawing(256);
    s << "  <defs>\n";
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece &piece = pieces[i];
        if (!piece.gradientBottom.isValid()) continue;
        const QRectF box = piece.path.boundingRect();
        s << "    <linearGradient id=\"g" << i << "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\""
          << number(box.top()) << "\" x2=\"0\" y2=\"" << number(box.bottom()) << "\">"
          << "<stop offset=\"0\" stop-color=\"" << colour(piece.fill) << "\"/>"
          << "<stop offset=\"1\" stop-color=\"" << colour(piece.gradientBottom) << "\"/></linearGradient>\n";
    }
    s << "  </defs>\n";
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece &piece = pieces[i];
        s << "  <path d=\"" << svgPath(piece.path) << "\"";
        if (!piece.fill.isValid())
            s << " fill=\"none\"";
        else if (piece.gradientBottom.isValid())
            s << " fill=\"url(#g" << i << ")\"";
        else
            s << " fill=\"" << colour(piece.fill) << "\"";
        if (piece.fill.isValid() && piece.fill.alpha() != 255)
            s << " fill-opacity=\"" << number(piece.fill.alphaF()) << "\"";
        if (piece.stroke.isValid())
            s << " stroke=\"" << colour(piece.stroke) << "\" stroke-width=\"" << number(piece.strokeWidth)
              << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        s << "/>\n";
    }
    s << "</svg>\n";
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

}  // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <repository root>\n");
        return 2;
    }
    const QString root =
        QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("packaging/icons/hicolor"));
    const QString name = QString::fromLatin1(kId);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        QImageWriter writer(QStringLiteral("%1/%2.png").arg(dir, name), "png");
        writer.setCompression(9);
        if (!QDir().mkpath(dir) || !writer.write(render(size))) {
            std::fprintf(stderr, "make_icons: cannot write the %d px icon under %s\n", size, qPrintable(dir));
            return 1;
        }
    }
    const QString dir = root + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(dir) || !writeFile(QStringLiteral("%1/%2.svg").arg(dir, name), svg().toUtf8())) {
        std::fprintf(stderr, "make_icons: cannot write the scalable icon under %s\n", qPrintable(dir));
        return 1;
    }
    return 0;
}
