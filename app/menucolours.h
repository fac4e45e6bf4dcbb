#pragma once

// The menus take the colour of the court the settings choose.

#include <QColor>
#include <QPalette>
#include <QWidget>

inline const QColor kGrassColour(0, 128, 0);
inline const QColor kSandColour(200, 175, 4);

inline void setBackground(QWidget *w, const QColor &c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}
