#include "platform/core/quote.h"

namespace platform {

namespace {

constexpr qsizetype kHead = 40;
constexpr qsizetype kTail = kQuoteLength - kHead - 1;

}  // namespace

QString quoted(const QString &text) {
    if (text.size() <= kQuoteLength) return text;
    // A character outside the Basic Multilingual Plane is kept whole or left out whole.
    qsizetype head = kHead;
    if (text[head - 1].isHighSurrogate()) --head;
    qsizetype tailStart = text.size() - kTail;
    if (text[tailStart].isLowSurrogate()) ++tailStart;
    return text.left(head) + u'…' + text.mid(tailStart);
}

}  // namespace platform
