/*
 * Computes repeatable pixel noise, blends colours, turns text into polylines and writes finished
 * images to disk. The noise is layered: an integer hash feeds a value per lattice point, and the
 * smooth noise blends four such values, so nothing is stored between calls. Lettering looks
 * characters up in a stroke table that is parsed once per process. The save functions fix the
 * pixel format first and then share one writer, which ends the process on failure, so callers get
 * no error to check.
 */
#include "common.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pictures {

// Negative coordinates are fine: the casts wrap modulo 2^32. The rotation keeps x and y from being
// merged by a plain XOR, and the closing shift-and-multiply rounds spread each input bit over the
// word. Callers depend on that when they take the hash modulo 100 or 1000. Changing a constant
// changes every generated texture.
std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double noise(int x, int y, std::uint32_t seed) {
    // The divisor is half of 2^32 - 1, so hash 0 gives -1.0 and the largest hash gives exactly
    // 1.0.
    return hash(x, y, seed) / 2147483647.5 - 1.0;
}

double smoothNoise(double x, double y, double scaleX, double scaleY, std::uint32_t seed) {
    const double u = x / scaleX;
    const double v = y / scaleY;
    // Floor, not truncation, keeps the fraction in [0, 1) left of zero: u = -0.3 gives cell -1 and
    // fraction 0.7. The scales must not be zero.
    const int i = static_cast<int>(std::floor(u));
    const int j = static_cast<int>(std::floor(v));
    // The curve is flat at 0 and 1, so neighbouring cells meet without a visible crease.
    auto fade = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double fu = fade(u - i);
    const double fv = fade(v - j);
    const double top = noise(i, j, seed) * (1 - fu) + noise(i + 1, j, seed) * fu;
    const double bottom = noise(i, j + 1, seed) * (1 - fu) + noise(i + 1, j + 1, seed) * fu;
    return top * (1 - fv) + bottom * fv;
}

// t = 0 gives a and t = 1 gives b; 200 and 100 at t = 0.25 give 175. t is not clamped, and the
// result is opaque whatever alpha the inputs had.
QColor mix(const QColor &a, const QColor &b, double t) {
    auto lerp = [t](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

namespace {

// Glyphs on a grid 4 wide and 6 high, y downwards: polylines of "x,y" points, strokes parted by '|'.
struct Glyph {
    char letter;
    const char *strokes;
};

// Points are parted by single spaces. The baseline is y = 6; the comma goes down to 7. Each point
// needs both coordinates, because the parser indexes them unchecked.
constexpr Glyph kGlyphs[] = {
    {'A', "0,6 2,0 4,6|0.7,4 3.3,4"},
    {'B', "0,6 0,0 3,0 4,0.8 4,2.2 3,3 0,3|3,3 4,3.8 4,5.2 3,6 0,6"},
    {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
    {'D', "0,0 0,6 2.5,6 4,4.5 4,1.5 2.5,0 0,0"},
    {'E', "4,0 0,0 0,6 4,6|0,3 3,3"},
    {'F', "4,0 0,0 0,6|0,3 3,3"},
    {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.5 2.4,3.5"},
    {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', "2,0 2,6|1,0 3,0|1,6 3,6"},
    {'J', "4,0 4,5 3,6 1,6 0,5"},
    {'K', "0,0 0,6|4,0 0,4|1.4,2.6 4,6"},
    {'L', "0,0 0,6 4,6"},
    {'M', "0,6 0,0 2,3.6 4,0 4,6"},
    {'N', "0,6 0,0 4,6 4,0"},
    {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'P', "0,6 0,0 3,0 4,0.8 4,2.2 3,3 0,3"},
    {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.6,4.6 4,6"},
    {'R', "0,6 0,0 3,0 4,0.8 4,2.2 3,3 0,3|2,3 4,6"},
    {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'T', "0,0 4,0|2,0 2,6"},
    {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'V', "0,0 2,6 4,0"},
    {'W', "0,0 1,6 2,2.6 3,6 4,0"},
    {'X', "0,0 4,6|4,0 0,6"},
    {'Y', "0,0 2,3 4,0|2,3 2,6"},
    {'Z', "0,0 4,0 0,6 4,6"},
    {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'1', "0.8,1.2 2,0 2,6|1,6 3,6"},
    {'2', "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
    {'3', "0,1 1,0 3,0 4,1 4,2 3,3 1.5,3|3,3 4,4 4,5 3,6 1,6 0,5"},
    {'4', "3,6 3,0 0,4 4,4"},
    {'5', "4,0 0,0 0,2.7 3,2.7 4,3.7 4,5 3,6 1,6 0,5"},
    {'6', "3.6,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
    {'7', "0,0 4,0 1.4,6"},
    {'8', "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0|1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
    {'9', "0.4,6 3,6 4,5 4,1 3,0 1,0 0,1 0,2 1,3 4,3"},
    {'.', "1.8,5.7 2.2,6"},
    {',', "2.2,5.4 1.6,7"},
    {':', "1.8,1.7 2.2,2|1.8,5.7 2.2,6"},
    {'-', "1,3 3,3"},
    {'/', "0.4,6 3.6,0"},
    {'=', "0.6,2 3.4,2|0.6,4 3.4,4"},
    {'*', "1,2 3,4|3,2 1,4"},
    // The diameter sign.
    {'@', "2,1.2 3.2,1.7 3.7,3 3.2,4.3 2,4.8 0.8,4.3 0.3,3 0.8,1.7 2,1.2|0.2,5.6 3.8,0.4"},
};

const QHash<QChar, QString> &glyphs() {
    static const QHash<QChar, QString> table = [] {
        QHash<QChar, QString> t;
        for (const Glyph &g : kGlyphs) t.insert(QLatin1Char(g.letter), QString::fromLatin1(g.strokes));
        return t;
    }();
    return table;
}

// A full-width glyph of 4 units thus leaves a gap of 1.6.
constexpr double kAdvance = 5.6;  // grid units from one letter to the next

}  // namespace

double strokeTextWidth(const QString &text, double capHeight) {
    if (text.isEmpty()) return 0.0;
    // The last letter adds its 4 units but no gap: three letters at height 12 give (2 * 5.6 + 4) *
    // 2 = 30.4 pixels. Slant and pen width are not counted.
    return ((text.size() - 1) * kAdvance + 4.0) * capHeight / 6.0;
}

// The origin is the top left of the first letter's cell, so the baseline lies at y = capHeight.
QPainterPath strokeText(const QString &text, double capHeight, double slant) {
    QPainterPath path;
    const double unit = capHeight / 6.0;
    double origin = 0.0;
    for (const QChar c : text) {
        const auto found = glyphs().constFind(c.toUpper());
        if (found != glyphs().constEnd()) {
            for (const QString &stroke : found->split(u'|')) {
                bool first = true;
                for (const QString &point : stroke.split(u' ', Qt::SkipEmptyParts)) {
                    const QStringList xy = point.split(u',');
                    const double gx = xy[0].toDouble();
                    const double gy = xy[1].toDouble();
                    // The shear is zero on the baseline and grows upwards, moving the top of a
                    // letter right by slant * capHeight.
                    const QPointF p((origin + gx + (6.0 - gy) * slant) * unit, gy * unit);
                    if (first)
                        path.moveTo(p);
                    else
                        path.lineTo(p);
                    first = false;
                }
            }
        }
        // Spaces and characters without a glyph still advance, which keeps the path in step with
        // strokeTextWidth.
        origin += kAdvance;
    }
    return path;
}

namespace {

void write(const QImage &image, const QString &path, const char *format, int quality) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, format);
    // A negative quality leaves the format's default in place.
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "make_pictures: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        std::exit(1);
    }
}

}  // namespace

void saveJpeg(const QImage &image, const QString &path) {
    write(image.convertToFormat(QImage::Format_RGB888), path, "jpeg", 90);
}

void saveBmp24(const QImage &image, const QString &path) {
    write(image.convertToFormat(QImage::Format_RGB888), path, "bmp", -1);
}

void savePng(const QImage &image, const QString &path) {
    // RGB32 carries no alpha, so transparency in the source is not kept.
    write(image.convertToFormat(QImage::Format_RGB32), path, "png", -1);
}

}  // namespace pictures
