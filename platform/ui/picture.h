#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <vector>

namespace platform {

// A bitmap drawn transparent: the pixels that have the colour of its bottom-left pixel are not drawn.
// The masked pixmap is built once per picture, so drawing it costs a blit. The file is read at every load,
// but bytes that one of the last few loads decoded are not decoded again: a swing reads the same few files
// over and over.
class TransparentPicture {
  public:
    // How many decoded pictures are kept: a figure shows its built-in picture and three files in turn.
    static constexpr int kKept = 4;

    // Keeps the picture it had and fails when the file cannot be read or is no picture.
    void LoadFromFile(const QString &path);
    const QPixmap &pixmap() const { return pixmap_; }
    // The very same image (and cacheKey()) as before when the file held bytes that were decoded already.
    const QImage &image() const { return image_; }
    // Counts the loads, also of the same bytes; the image's cacheKey() tells whether the pixels changed.
    int generation() const { return generation_; }

  private:
    struct Decoded {
        QByteArray bytes;
        QImage image;
        QPixmap pixmap;
    };
    void show(const QImage &image, const QPixmap &pixmap);

    QImage image_;
    QPixmap pixmap_;
    int generation_ = 0;
    std::vector<Decoded> kept_;  // the latest first
};

// Reads a picture file or resource as it is; fails like TransparentPicture::LoadFromFile.
QImage loadImage(const QString &path);

}  // namespace platform
