#include "platform/ui/visibletext.h"

#include <algorithm>

namespace platform {

namespace {

constexpr qsizetype kStep = 16;  // characters measured at a time
// Characters that draw nothing (joiners, combining marks) still end the search after this many per pixel.
constexpr qsizetype kMostPerPixel = 4;

}  // namespace

QString visiblePart(const QString &text, const QFontMetrics &metrics, int width) {
    const qsizetype most = std::max<qsizetype>(kStep, qsizetype(width) * kMostPerPixel);
    qsizetype end = 0;
    int covered = 0;
    // One step past the width, so that shaping across the cut happens outside the window.
    bool past = false;
    while (end < text.size() && end < most) {
        qsizetype next = std::min(text.size(), end + kStep);
        if (next < text.size() && text[next - 1].isHighSurrogate()) ++next;
        covered += metrics.horizontalAdvance(text.mid(end, next - end));
        end = next;
        if (past) break;
        past = covered > width;
    }
    return end == text.size() ? text : text.left(end);
}

}  // namespace platform
