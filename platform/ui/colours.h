#pragma once

#include <QColor>

// The named colours the windows are laid out with.
namespace platform {

inline const QColor clMoneyGreen(192, 220, 192);
inline const QColor clGrayText(128, 128, 128);
inline const QColor clSilver(192, 192, 192);
inline const QColor clNavy(0, 0, 128);

}  // namespace platform
