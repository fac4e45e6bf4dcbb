#include "platform/ui/picture.h"

#include "platform/core/errors.h"
#include "platform/core/quote.h"
#include "platform/text/filebytes.h"

#include <QFile>
#include <QImageReader>

namespace platform {

namespace {

// A figure is 65 x 17. A file that claims many times that is no figure: a few bytes could otherwise make
// every stroke decode, convert and scan a picture of hundreds of megabytes.
constexpr qint64 kMaxFigurePixels = 256 * 256;

bool tooLarge(const QSize &size, qint64 maxPixels) {
    return maxPixels > 0 && qint64(size.width()) * size.height() > maxPixels;
}

// Reads the picture; with maxPixels, one whose header claims more pixels is refused before it is decoded,
// and one whose content holds more before it is converted.
QImage readImage(const QString &path, qint64 maxPixels) {
    QFile f;
    if (!openForReading(f, path)) fail(QStringLiteral("Cannot open file %1").arg(quoted(path)));
    const auto invalid = [&] { fail(QStringLiteral("Bitmap image is not valid: %1").arg(quoted(path))); };
    QImageReader reader(&f);
    // The size the header claims, where the format tells one. Qt's own allocation limit bounds the rest.
    if (tooLarge(reader.size(), maxPixels)) invalid();
    QImage img = reader.read();
    if (img.isNull() || img.width() <= 0 || img.height() <= 0 || tooLarge(img.size(), maxPixels)) invalid();
    return img;
}

}  // namespace

QImage loadImage(const QString &path) {
    return readImage(path, 0);
}

void TransparentPicture::LoadFromFile(const QString &path) {
    QImage img = readImage(path, kMaxFigurePixels).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = img.pixel(0, img.height() - 1);
    for (int y = 0; y < img.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (row[x] == key) row[x] = 0;
    }
    image_ = std::move(img);
    pixmap_ = QPixmap::fromImage(image_);
    ++generation_;
}

}  // namespace platform
