// The two courts, 529 x 625, seen from above and filling the picture: the outer lines along the edges, two
// service lines, the centre service line between them, and the net as a grey band at rows 310 to 330. Only
// rows 0 to 621 are seen in the game, so the bottom end line lies a few rows higher than the top one is low.
// The surface is kept mid-tone and quiet: the ball, the names and the figures are drawn on it.

#include "common.h"
#include "pictures.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <functional>

namespace pictures {

namespace {

constexpr int kWidth = 529;
constexpr int kHeight = 625;
constexpr int kNetTop = 310;
constexpr int kNetBottom = 330;
constexpr int kCentreX = 264;

// The white lines, as inclusive pixel rectangles.
const QRect kLines[] = {
    QRect(QPoint(2, 2), QPoint(5, 617)),        // left side line
    QRect(QPoint(523, 2), QPoint(526, 617)),    // right side line
    QRect(QPoint(2, 2), QPoint(526, 5)),        // far end line
    QRect(QPoint(2, 614), QPoint(526, 617)),    // near end line
    QRect(QPoint(2, 144), QPoint(526, 146)),    // far service line
    QRect(QPoint(2, 494), QPoint(526, 496)),    // near service line
    QRect(QPoint(263, 144), QPoint(265, 496)),  // centre service line
    QRect(QPoint(263, 6), QPoint(265, 13)),     // centre marks
    QRect(QPoint(263, 606), QPoint(265, 613)),
};

// Where a pixel of the picture lies. At twice the size, the smooth features follow the court's own
// coordinates (x, y, between pixel centres) and the lines its own pixels (lx, ly), while the fine grain is
// drawn at the picture's own pixels (gx, gy), so it stays as fine as at the 1x size. At 1x all three agree.
struct Spot {
    double x, y;
    int lx, ly;
    int gx, gy;
    int scale;
};

// Distance in court pixels from a spot to the nearest line; 0 on a line.
double lineDistance(const Spot &s) {
    double best = 1e9;
    const int gx = s.gx, gy = s.gy, k = s.scale;
    for (const QRect &r : kLines) {
        const int dx = std::max({r.left() * k - gx, 0, gx - (r.right() * k + k - 1)});
        const int dy = std::max({r.top() * k - gy, 0, gy - (r.bottom() * k + k - 1)});
        best = std::min(best, std::hypot(double(dx), double(dy)) / k);
    }
    return best;
}

// Where the players stand and turn, the surface is worn: strongest behind the middle of each end line.
double wear(double x, double y) {
    auto patch = [&](double cy) {
        const double u = (x - kCentreX) / 120.0;
        const double v = (y - cy) / 26.0;
        return std::exp(-(u * u + v * v));
    };
    return patch(32.0) + patch(592.0);
}

// The net's shadow falls a little towards the near end.
double netShadow(double y) {
    if (y <= kNetBottom || y > kNetBottom + 9) return 0.0;
    return 0.34 * (1.0 - (y - kNetBottom - 1) / 9.0);
}

QColor scaled(const QColor &c, double f) {
    auto ch = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

// A court: the surface colour of each pixel, the lines' colour over it, the net on top; `scale` times the
// court's size.
QImage court(const std::function<QColor(const Spot &)> &surface,
             const std::function<QColor(const Spot &, const QColor &)> &line, double dust, int scale) {
    const int k = scale;
    QImage image(kWidth * k, kHeight * k, QImage::Format_RGB32);
    for (int gy = 0; gy < image.height(); ++gy) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(gy));
        for (int gx = 0; gx < image.width(); ++gx) {
            const Spot at{(gx + 0.5) / k - 0.5, (gy + 0.5) / k - 0.5, gx / k, gy / k, gx, gy, k};
            QColor c = surface(at);
            const double d = lineDistance(at);
            if (d == 0.0) {
                c = line(at, c);
            } else if (dust > 0 && d < 8.0) {
                // Line dust: the white of the lines carried a little way into the surface.
                const double t = dust * std::exp(-d / 1.7) * (0.65 + 0.35 * noise(gx, gy, 71));
                c = mix(c, QColor(238, 222, 210), t);
            }
            c = scaled(c, 1.0 - netShadow(at.y));
            row[gx] = c.rgb();
        }
    }

    // The net: a dark upper edge, the white tape, the mesh, a dark lower edge, drawn in the court's pixels.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(k, k);
    QImage under = image.copy(0, kNetTop * k, kWidth * k, (kNetBottom - kNetTop + 1) * k);
    p.fillRect(QRect(0, kNetTop, kWidth, 1), QColor(56, 56, 60));
    p.fillRect(QRect(0, kNetTop + 1, kWidth, 1), QColor(250, 250, 246));
    p.fillRect(QRect(0, kNetTop + 2, kWidth, 2), QColor(232, 232, 226));
    p.fillRect(QRect(0, kNetTop + 4, kWidth, 1), QColor(112, 112, 116));
    for (int y = kNetTop + 5; y < kNetBottom; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool cord = x % 4 == 0 || (y - kNetTop - 5) % 4 == 3;
            // Between the cords the court shows faintly through the mesh.
            const QColor ground(under.pixel(x * k, (y - kNetTop) * k));
            const QColor c = cord ? QColor(84, 84, 90) : mix(QColor(150, 150, 154), ground, 0.32);
            p.fillRect(QRect(x, y, 1, 1), c);
        }
    }
    p.fillRect(QRect(0, kNetBottom, kWidth, 1), QColor(66, 66, 72));
    // The posts at both ends.
    for (int x0 : {0, kWidth - 5}) {
        p.fillRect(QRect(x0, kNetTop - 3, 5, kNetBottom - kNetTop + 7), QColor(48, 50, 56));
        p.fillRect(QRect(x0 + 1, kNetTop - 2, 1, kNetBottom - kNetTop + 5), QColor(104, 108, 116));
    }
    p.end();
    return image;
}

}  // namespace

QImage sandCourt(int scale) {
    const QColor clay(190, 98, 60);
    auto surface = [&](const Spot &s) {
        double f = 1.0;
        f += 0.035 * smoothNoise(s.x, s.y, 70, 70, 11) + 0.02 * smoothNoise(s.x, s.y, 17, 17, 12);
        f += 0.022 *
             smoothNoise(s.x, s.y, 90, 2.2, 13);  // the drag marks of the brushed clay, across the court
        f += 0.045 * noise(s.gx, s.gy, 14);       // fine grain
        const std::uint32_t speck = hash(s.gx, s.gy, 15) % 1000;
        if (speck < 14)
            f += 0.11;
        else if (speck < 24)
            f -= 0.1;
        QColor c = scaled(clay, f);
        return mix(c, QColor(214, 140, 96), 0.35 * wear(s.x, s.y) * (0.7 + 0.3 * noise(s.gx, s.gy, 16)));
    };
    auto line = [](const Spot &s, const QColor &under) {
        // Clay lines are never quite clean.
        const double t = 0.07 + 0.07 * noise(s.gx, s.gy, 17) + (hash(s.gx, s.gy, 18) % 100 < 6 ? 0.18 : 0.0);
        return mix(QColor(246, 242, 234), under, t);
    };
    return court(surface, line, 0.2, scale);
}

QImage grassCourt(int scale) {
    const QColor light(98, 162, 62);
    const QColor dark(80, 140, 48);
    auto surface = [&](const Spot &s) {
        // Mowing stripes across the court, counted from the net so that both halves match.
        const double band = (s.y - 320.0) / 48.0;
        const double frac = band - std::floor(band);
        const bool odd = static_cast<int>(std::floor(band)) % 2 != 0;
        const double edge = std::clamp(std::min(frac, 1.0 - frac) * 48.0 / 2.0, 0.0, 1.0);  // soft 2 px seams
        const double t = odd ? 0.5 + 0.5 * edge : 0.5 - 0.5 * edge;
        QColor c = mix(light, dark, t);
        double f = 1.0;
        f += 0.03 * smoothNoise(s.x, s.y, 34, 34, 21);
        f += 0.035 * smoothNoise(s.x, s.y, 1.5, 4.5, 22);  // blades
        f += 0.04 * noise(s.gx, s.gy, 23);
        c = scaled(c, f);
        return mix(c, QColor(150, 146, 84),
                   0.3 * wear(s.x, s.y) * (0.6 + 0.4 * smoothNoise(s.x, s.y, 5, 5, 24)));
    };
    auto line = [](const Spot &s, const QColor &under) {
        return mix(QColor(246, 248, 242), under, 0.05 + 0.04 * noise(s.gx, s.gy, 25));
    };
    return court(surface, line, 0.0, scale);
}

}  // namespace pictures
