// Shared helpers of the picture maker: deterministic noise, a small stroke lettering for technical drawings,
// and the writers that give every file its exact format.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QString>
#include <cstdint>

namespace pictures {

// Hash noise: the same (x, y, seed) always gives the same value, independent of any library's generator.
std::uint32_t hash(int x, int y, std::uint32_t seed);
// Uniform in [-1, 1].
double noise(int x, int y, std::uint32_t seed);
// Smooth value noise in [-1, 1] with features about `scaleX` by `scaleY` pixels large.
double smoothNoise(double x, double y, double scaleX, double scaleY, std::uint32_t seed);

// Single-stroke lettering in the manner of drafting stencils: upper-case letters, digits and a few signs.
// The path holds open polylines; stroke it with a round pen. `capHeight` is in pixels, `slant` shears to the
// right.
QPainterPath strokeText(const QString &text, double capHeight, double slant = 0.0);
double strokeTextWidth(const QString &text, double capHeight);

QColor mix(const QColor &a, const QColor &b, double t);

// Writers. Each fails loudly: a picture that was not written is an error of the whole run.
void saveJpeg(const QImage &image, const QString &path);   // baseline, quality 90
void saveBmp24(const QImage &image, const QString &path);  // 24 bits per pixel
void savePng(const QImage &image, const QString &path);

}  // namespace pictures
