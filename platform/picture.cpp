/*
 * Loads an image from disk and makes one of its colours transparent, keeping the result both as an
 * image and as a pixmap made from it.
 */
#include "platform/picture.h"

#include "platform/errors.h"
#include "platform/quote.h"

#include <QFile>
#include <QImageReader>

namespace platform {

QImage loadImage(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("Cannot open file %1").arg(quoted(path)));
    QImageReader reader(&f);
    QImage img = reader.read();
    if (img.isNull() || img.width() <= 0 || img.height() <= 0)
        fail(QStringLiteral("Bitmap image is not valid: %1").arg(quoted(path)));
    return img;
}

void TransparentPicture::LoadFromFile(const QString &path) {
    QImage img = loadImage(path).convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel names the transparent colour: in a picture 20 high, the one at (0,
    // 19). Exact matches anywhere, alpha included, become 0, fully transparent.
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
