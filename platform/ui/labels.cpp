/*
 * Two text widgets that compute their own size and paint themselves from stored settings. Setters
 * that can change the extent of the text call fit() before asking for a repaint; those that change
 * only a colour or the alignment just repaint. DecoratedLabel stops following its text once
 * place() gives it a size, while LinkLabel follows it throughout. The mouse events of LinkLabel
 * flip hovered_, which decides the font and colour its next paint uses.
 */
#include "platform/ui/labels.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace platform {

DecoratedLabel::DecoratedLabel(const QString &caption, QWidget *parent) : QWidget(parent), caption_(caption) {
    setAttribute(Qt::WA_TranslucentBackground);
    fit();
}

void DecoratedLabel::setCaption(const QString &caption) {
    caption_ = caption;
    fit();
    update();
}

void DecoratedLabel::setCaptionFont(const QFont &f) {
    setFont(f);
    fit();
    update();
}

void DecoratedLabel::setColor(const QColor &c) {
    color_ = c;
    update();
}

void DecoratedLabel::setHighlight(const QColor &c, int depth) {
    highlight_ = c;
    highlightDepth_ = depth;
    fit();
    update();
}

void DecoratedLabel::setShadow(const QColor &c, int depth) {
    shadow_ = c;
    shadowDepth_ = depth;
    fit();
    update();
}

void DecoratedLabel::setBackground(const QColor &c) {
    background_ = c;
    update();
}

void DecoratedLabel::setCentered(bool centered) {
    centered_ = centered;
    update();
}

void DecoratedLabel::place(int left, int top, int width, int height) {
    move(left, top);
    // Both sides must be positive; otherwise a size fixed by an earlier call is given up and the
    // label follows its text again.
    fixedSize_ = width > 0 && height > 0;
    if (fixedSize_)
        setFixedSize(width, height);
    else
        fit();
}

QSize DecoratedLabel::sizeHint() const {
    const QFontMetrics fm(font());
    // The highlight sticks out up and left, the shadow down and right, so both depths add to both
    // sides: text of 50 x 15 with depths of 1 needs 52 x 17.
    const int extra = highlightDepth_ + shadowDepth_;
    return {fm.horizontalAdvance(caption_) + extra, fm.height() + extra};
}

void DecoratedLabel::fit() {
    if (!fixedSize_) setFixedSize(sizeHint());
}

void DecoratedLabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // A default QColor is invalid, which is how a colour that was never set is told from a chosen
    // one.
    if (background_.isValid()) p.fillRect(rect(), background_);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(caption_);
    int x = highlightDepth_;
    if (centered_) x = std::max(0, (width() - textWidth) / 2);
    // drawText takes the baseline, hence the ascent. Height beyond the size hint is split evenly:
    // a hint of 17 in a label 27 high moves the text down by 5.
    const int y = highlightDepth_ + fm.ascent() + std::max(0, (height() - sizeHint().height()) / 2);
    if (shadow_.isValid() && shadowDepth_ > 0) {
        p.setPen(shadow_);
        p.drawText(x + shadowDepth_, y + shadowDepth_, caption_);
    }
    if (highlight_.isValid() && highlightDepth_ > 0) {
        p.setPen(highlight_);
        p.drawText(x - highlightDepth_, y - highlightDepth_, caption_);
    }
    p.setPen(color_);
    p.drawText(x, y, caption_);
}

LinkLabel::LinkLabel(const QString &caption, QWidget *parent) : QWidget(parent), caption_(caption) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The target is read at the time of the click, so setTarget needs no new connection, and
    // without a valid target the signal is still emitted but opens nothing.
    connect(this, &LinkLabel::clicked, this, [this] {
        if (target_.isValid()) QDesktopServices::openUrl(target_);
    });
    fit();
}

void LinkLabel::setNormalLook(const QFont &font, const QColor &color) {
    normalFont_ = font;
    normalColor_ = color;
    fit();
    update();
}

void LinkLabel::setHoverLook(const QFont &font, const QColor &color) {
    hoverFont_ = font;
    hoverColor_ = color;
    fit();
    update();
}

QSize LinkLabel::sizeHint() const {
    const QFontMetrics a(normalFont_), b(hoverFont_);
    // Room for the larger of the two looks, so hovering never resizes the label: widths of 60 and
    // 64 give 66.
    return {std::max(a.horizontalAdvance(caption_), b.horizontalAdvance(caption_)) + 2,
            std::max(a.height(), b.height())};
}

void LinkLabel::fit() {
    setFixedSize(sizeHint());
}

void LinkLabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setFont(currentFont());
    p.setPen(currentColor());
    p.drawText(0, QFontMetrics(currentFont()).ascent(), caption_);
}

void LinkLabel::enterEvent(QEnterEvent *) {
    hovered_ = true;
    update();
}

void LinkLabel::leaveEvent(QEvent *) {
    hovered_ = false;
    update();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *e) {
    // Qt sends the release to the widget that was pressed, even when the pointer has left it, so
    // dragging off the link before letting go cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT clicked();
}

}  // namespace platform
