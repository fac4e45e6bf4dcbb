// Any bytes as a figure picture: it loads, drawn transparent by its bottom-left pixel, or it fails with its
// error and the figure keeps the picture it had.

#include "fuzz/support.h"
#include "platform/core/errors.h"
#include "platform/ui/picture.h"

#include <QPixmap>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::startHeadless(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // One figure for the whole run, as a figure of the court keeps its picture from stroke to stroke.
    static platform::TransparentPicture figure;
    const QString path = fuzz::writeInput(QStringLiteral("image/p1left1.bmp"), data, size);
    const int generation = figure.generation();
    const qint64 before = figure.image().cacheKey();
    try {
        figure.LoadFromFile(path);
    } catch (const platform::Failure &f) {
        fuzz::check(f.text().contains(QStringLiteral("p1left1.bmp")), "the error does not name the file");
        fuzz::check(figure.generation() == generation && figure.image().cacheKey() == before,
                    "a failed load changed the picture");
        return 0;
    }
    const QImage &image = figure.image();
    fuzz::check(figure.generation() == generation + 1, "a load is not counted");
    fuzz::check(!image.isNull() && image.format() == QImage::Format_ARGB32, "a loaded picture is not ARGB");
    fuzz::check(qAlpha(image.pixel(0, image.height() - 1)) == 0, "the bottom-left pixel is drawn");
    fuzz::check(figure.pixmap().size() == image.size(), "the pixmap is not the picture");
    return 0;
}
