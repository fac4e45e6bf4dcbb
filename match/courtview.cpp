/*
 * Works out how large the court is painted and where it and the score panel stand, and maps court
 * pixels to window pixels. fitScale finds the largest scale; placeWindow and fullScreenView centre
 * court and panel as one block, then step down by the panel's share to the court's own corner.
 * Nothing here keeps state between calls.
 */
#include "match/courtview.h"

#include <QtMath>

#include <algorithm>

namespace court {

namespace {

// The court with the panel standing above it.
QSize withPanel(qreal scale) {
    return {scaled(kCourtSize.width(), scale),
            scaled(kCourtSize.height(), scale) + scaled(kPanelAbove, scale)};
}

// The court window's top left for a court and panel block whose top left is `block`.
QPoint courtBelowPanel(const QPoint &block, qreal scale) {
    return block + QPoint(0, scaled(kPanelAbove, scale));
}

QPoint centred(const QRect &area, const QSize &block) {
    return area.topLeft() + QPoint((area.width() - block.width()) / 2, (area.height() - block.height()) / 2);
}

}  // namespace

int scaled(int length, qreal scale) {
    return qRound(length * scale);
}

QRect View::toWindow(const QRect &r) const {
    if (r.isEmpty()) return {};
    if (scale == 1) return r.translated(origin);
    const int left = qFloor(r.left() * scale);
    const int top = qFloor(r.top() * scale);
    const int right = qCeil((r.left() + r.width()) * scale);
    const int bottom = qCeil((r.top() + r.height()) * scale);
    // QRect's second corner is inclusive, hence the minus one: at 1.5, left 3 and width 5 span 4.5
    // to 12, giving pixels 4 to 11.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(origin);
}

qreal fitScale(const QSize &area) {
    const QSize whole(kCourtSize.width(), kCourtSize.height() + kPanelAbove);
    qreal s = std::min(qreal(area.width()) / whole.width(), qreal(area.height()) / whole.height());
    // Two lengths rounded up together may pass the edge by a pixel.
    while (s > 0 && (withPanel(s).width() > area.width() || withPanel(s).height() > area.height()))
        s -= 0.5 / whole.height();
    // Keeps the scale positive even for an empty area, which the block then overflows.
    return std::max<qreal>(s, 0.1);
}

Placement placeWindow(settings::WindowSize size, const QRect &available) {
    if (size == settings::WindowSize::One) return {1, QRect(kCourtPlace, kCourtSize)};
    const qreal fit = fitScale(available.size());
    const qreal wanted = size == settings::WindowSize::OneAndHalf ? 1.5
                         : size == settings::WindowSize::Two      ? 2
                                                                  : fit;
    // With 1366 x 728 free, 1.5 gives way to about 1.11, and the court gets 588 x 691 at (389,
    // 37).
    const qreal scale = std::min(wanted, fit);
    const QPoint at = courtBelowPanel(centred(available, withPanel(scale)), scale);
    return {scale, QRect(at, View{scale, {}}.courtRect().size())};
}

View fullScreenView(const QSize &screen) {
    const qreal scale = fitScale(screen);
    return View{scale, courtBelowPanel(centred(QRect(QPoint(), screen), withPanel(scale)), scale)};
}

QPoint panelPlace(const QRect &courtOnScreen, qreal scale, const QSize &panelSize) {
    // At 1x a 151 x 36 panel lands at (461, 52), covering the court's top 3 rows.
    return {courtOnScreen.x() + courtOnScreen.width() / 2 - panelSize.width() / 2,
            courtOnScreen.y() - scaled(kPanelAbove, scale)};
}

}  // namespace court
