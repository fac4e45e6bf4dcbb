#include "platform/ui/picture.h"

#include "platform/core/errors.h"
#include "platform/core/quote.h"
#include "platform/text/filebytes.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// A figure is 65 x 17. A file that claims many times that is no figure: a few bytes could otherwise make
// every stroke decode, convert and scan a picture of hundreds of megabytes.
constexpr qint64 kMaxFigurePixels = 256 * 256;

// The most bytes of a figure's file kept beside its picture: four a pixel of the largest figure, and room
// for headers and a palette. A larger file is decoded from the file at every load, so that whatever the
// files hold, the pictures kept take little memory.
constexpr qint64 kMaxKeptBytes = 4 * kMaxFigurePixels + 64 * 1024;

bool tooLarge(const QSize &size, qint64 maxPixels) {
    return maxPixels > 0 && qint64(size.width()) * size.height() > maxPixels;
}

[[noreturn]] void failOpen(const QString &path) {
    fail(QStringLiteral("Cannot open file %1").arg(quoted(path)));
}

[[noreturn]] void failInvalid(const QString &path) {
    fail(QStringLiteral("Bitmap image is not valid: %1").arg(quoted(path)));
}

// Decodes the picture of `path` from `device`; with maxPixels, one whose header claims more pixels is
// refused before it is decoded, and one whose content holds more before it is converted. The format is told
// by the content, in memory as in a file, whose suffix Qt takes for no more than its first guess.
QImage decode(QIODevice &device, const QString &path, qint64 maxPixels) {
    QImageReader reader(&device);
    // The size the header claims, where the format tells one. Qt's own allocation limit bounds the rest.
    if (tooLarge(reader.size(), maxPixels)) failInvalid(path);
    QImage img = reader.read();
    if (img.isNull() || img.width() <= 0 || img.height() <= 0 || tooLarge(img.size(), maxPixels))
        failInvalid(path);
    return img;
}

QImage readImage(const QString &path, qint64 maxPixels) {
    QFile f;
    if (!openForReading(f, path)) failOpen(path);
    return decode(f, path, maxPixels);
}

// The whole of an open file, or nothing when it holds more than `limit` bytes; never reads more than
// `limit` + 1. A file that cannot be read is no picture, as when the decoder met the error.
std::optional<QByteArray> readUpTo(QFile &f, const QString &path, qint64 limit) {
    QByteArray bytes;
    // Read by the file's own size, so a small file never costs a buffer of the whole limit.
    const qint64 step = qMin(qMax<qint64>(f.size() + 1, 4096), limit + 1);
    while (bytes.size() <= limit) {
        const QByteArray part = f.read(qMin(step, limit + 1 - bytes.size()));
        if (part.isEmpty()) break;
        bytes += part;
    }
    if (f.error() != QFileDevice::NoError) failInvalid(path);
    if (bytes.size() > limit) return std::nullopt;
    return bytes;
}

// The picture in ARGB, every pixel of its bottom-left pixel's colour made transparent.
QImage keyedOut(QImage decoded) {
    QImage img = std::move(decoded).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = img.pixel(0, img.height() - 1);
    for (int y = 0; y < img.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (row[x] == key) row[x] = 0;
    }
    return img;
}

}  // namespace

QImage loadImage(const QString &path) {
    return readImage(path, 0);
}

void TransparentPicture::LoadFromFile(const QString &path) {
    QFile f;
    if (!openForReading(f, path)) failOpen(path);
    std::optional<QByteArray> bytes = readUpTo(f, path, kMaxKeptBytes);
    if (!bytes) {
        // Too large to keep: decoded straight from the file, as every load once was.
        if (!f.seek(0)) failInvalid(path);
        const QImage img = keyedOut(decode(f, path, kMaxFigurePixels));
        show(img, QPixmap::fromImage(img));
        return;
    }
    // The bytes whole are the key: a file changed in any byte, whatever its size or time, is decoded again.
    const auto same =
        std::find_if(kept_.begin(), kept_.end(), [&](const Decoded &d) { return d.bytes == *bytes; });
    if (same != kept_.end()) {
        std::rotate(kept_.begin(), same, same + 1);
    } else {
        QBuffer buffer;
        buffer.setData(*bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage img = keyedOut(decode(buffer, path, kMaxFigurePixels));
        QPixmap pixmap = QPixmap::fromImage(img);
        if (kept_.size() >= std::size_t(kKept)) kept_.pop_back();
        kept_.insert(kept_.begin(), Decoded{std::move(*bytes), std::move(img), std::move(pixmap)});
    }
    show(kept_.front().image, kept_.front().pixmap);
}

void TransparentPicture::show(const QImage &image, const QPixmap &pixmap) {
    image_ = image;
    pixmap_ = pixmap;
    ++generation_;
}

}  // namespace platform
