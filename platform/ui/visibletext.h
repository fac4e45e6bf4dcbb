#pragma once

#include <QFontMetrics>
#include <QString>

namespace platform {

// The start of a one-line text that covers at least `width` pixels in this font, with a margin: what a
// window of that width can show of it when it is drawn from its left edge. The work grows with what can
// show, never with the whole length, so a caption of millions of characters costs what a short one does.
QString visiblePart(const QString &text, const QFontMetrics &metrics, int width);

}  // namespace platform
