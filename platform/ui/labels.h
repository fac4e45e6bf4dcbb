#pragma once

#include <QColor>
#include <QFont>
#include <QUrl>
#include <QWidget>

namespace platform {

// A caption drawn over two copies of itself: first a shadow copy moved down and right, then a highlight
// copy moved up and left, then the caption. Sized to its text unless given a fixed size; the ground is
// transparent unless a background colour is set.
class DecoratedLabel : public QWidget {
    Q_OBJECT
  public:
    explicit DecoratedLabel(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    void setCaptionFont(const QFont &font);
    void setColor(const QColor &c);
    void setHighlight(const QColor &c, int depth = 1);
    void setShadow(const QColor &c, int depth = 1);
    void setBackground(const QColor &c);
    void setCentered(bool centered);
    // Place and, when the size is not empty, fix the size instead of sizing to the text.
    void place(int left, int top, int width = 0, int height = 0);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    void fit();

    QString caption_;
    QColor color_ = Qt::black;
    QColor highlight_;
    QColor shadow_;
    QColor background_;
    int highlightDepth_ = 0;
    int shadowDepth_ = 0;
    bool centered_ = false;
    bool fixedSize_ = false;
};

// A one-line link: its own font and colour, another font and colour under the mouse, the hand cursor;
// a click asks the desktop to open its target.
class LinkLabel : public QWidget {
    Q_OBJECT
  public:
    explicit LinkLabel(const QString &caption, QWidget *parent = nullptr);

    void setTarget(const QUrl &url) { target_ = url; }
    QUrl target() const { return target_; }
    void setNormalLook(const QFont &font, const QColor &color);
    void setHoverLook(const QFont &font, const QColor &color);

    QString caption() const { return caption_; }
    bool isHovered() const { return hovered_; }
    QFont currentFont() const { return hovered_ ? hoverFont_ : normalFont_; }
    QColor currentColor() const { return hovered_ ? hoverColor_ : normalColor_; }
    QSize sizeHint() const override;

  Q_SIGNALS:
    void clicked();

  protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

  private:
    void fit();

    QString caption_;
    QUrl target_;
    QFont normalFont_, hoverFont_;
    QColor normalColor_, hoverColor_;
    bool hovered_ = false;
};

}  // namespace platform
