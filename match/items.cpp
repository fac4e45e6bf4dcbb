#include "match/items.h"

#include <QFontMetrics>

QRect TextLabel::textRect() const {
    if (Caption.isEmpty()) return {Left, Top, 0, 0};
    if (!hasExtent_ || measured_ != Caption) {
        const QFontMetrics fm(Font);
        // Italic and bold overhangs reach past the advance; the bounding box covers them.
        const QRect ink = fm.boundingRect(Caption).translated(0, fm.ascent());
        extent_ = ink.united(QRect(0, 0, fm.horizontalAdvance(Caption), fm.height())).adjusted(-1, -1, 1, 1);
        measured_ = Caption;
        hasExtent_ = true;
    }
    return extent_.translated(Left, Top);
}
