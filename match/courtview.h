#pragma once

// How large the court is painted and where it and the score panel stand on the screen. The match keeps its
// own 529 x 622 pixels; only the painting and the windows' geometry follow the scale.

#include "settings/extras.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace court {

// At the court's own scale: the court window's client area, its fixed place on the screen, the score panel
// and how far the panel's top stands above the court's.
inline constexpr QSize kCourtSize{529, 622};
inline constexpr QPoint kCourtPlace{272, 85};
inline constexpr QSize kPanelSize{151, 36};
inline constexpr int kPanelAbove = 33;

// A length of the court in window pixels at a scale: the nearest whole pixel.
int scaled(int length, qreal scale);

// From the court's pixels to the window's: the court's top left stands at `origin` and every length is
// multiplied by `scale`.
struct View {
    qreal scale = 1;
    QPoint origin;

    // The window pixels that anything inside `r` can touch: its edges rounded outward, so a repaint of a
    // moved item leaves no part of its old place behind at a scale between whole numbers.
    QRect toWindow(const QRect &r) const;
    // The court's own area in the window.
    QRect courtRect() const {
        return {origin, QSize(scaled(kCourtSize.width(), scale), scaled(kCourtSize.height(), scale))};
    }
    bool isIdentity() const { return scale == 1 && origin.isNull(); }
};

// The largest scale at which the court and the score panel above it fit into `area`.
qreal fitScale(const QSize &area);

// Where the court window goes for a size chosen in the options, on a screen whose free area is `available`.
struct Placement {
    qreal scale = 1;
    QRect window;  // the court window's geometry on the screen; the court fills it
};
// 1x is the court's own fixed place. At 1.5x, 2x and «По размеру экрана» (the largest scale that fits) the
// court and the panel above it stand centred on the free area, as full screen has them; a scale too large
// for the area gives way to the largest that fits.
Placement placeWindow(settings::WindowSize size, const QRect &available);

// Full screen: the court as large as the screen allows with the panel above it, centred.
View fullScreenView(const QSize &screen);

// The score panel's top left for a court standing at `courtOnScreen`, painted at `scale`: centred above
// it, overlapping its top edge as at 1x.
QPoint panelPlace(const QRect &courtOnScreen, qreal scale, const QSize &panelSize);

}  // namespace court
