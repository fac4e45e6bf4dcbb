#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace platform {

// A bitmap drawn transparent: the pixels that have the colour of its bottom-left pixel are not drawn.
// The masked pixmap is built once per load, so drawing it costs a blit.
class TransparentPicture {
  public:
    // Keeps the picture it had and fails when the file cannot be read or is no picture.
    void LoadFromFile(const QString &path);
    const QPixmap &pixmap() const { return pixmap_; }
    const QImage &image() const { return image_; }
    // Counts the loads, so a painter can tell that the picture changed.
    int generation() const { return generation_; }

  private:
    QImage image_;
    QPixmap pixmap_;
    int generation_ = 0;
};

// Reads a picture file or resource as it is; fails like TransparentPicture::LoadFromFile.
QImage loadImage(const QString &path);

}  // namespace platform
