#include "match/courtitems.h"

#include "platform/ui/visibletext.h"

#include <QFontMetrics>

namespace {

// No caption shows wider than the court window.
constexpr int kCourtWidth = 529;

}  // namespace

void TextLabel::refresh() const {
    const bool same =
        hasExtent_ && Font == measuredFont_ && (Caption.isSharedWith(measured_) || Caption == measured_);
    // Sharing the caption's data again makes the next check immediate.
    measured_ = Caption;
    if (same) return;
    measuredFont_ = Font;
    hasExtent_ = true;
    ++version_;
    const QFontMetrics fm(Font);
    const QString part = platform::visiblePart(Caption, fm, kCourtWidth);
    // A name is plain text, never markup.
    shown_ = QStaticText(part);
    shown_.setTextFormat(Qt::PlainText);
    shown_.prepare(QTransform(), Font);
    if (part.isEmpty()) {
        extent_ = QRect();
        return;
    }
    // Italic and bold overhangs reach past the advance; the bounding box covers them.
    const QRect ink = fm.boundingRect(part).translated(0, fm.ascent());
    extent_ = ink.united(QRect(0, 0, fm.horizontalAdvance(part), fm.height())).adjusted(-1, -1, 1, 1);
}

QRect TextLabel::textRect() const {
    refresh();
    if (Caption.isEmpty()) return {Left, Top, 0, 0};
    return extent_.translated(Left, Top);
}

const QStaticText &TextLabel::shown() const {
    refresh();
    return shown_;
}

int TextLabel::captionVersion() const {
    refresh();
    return version_;
}
