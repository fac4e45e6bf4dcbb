/*
 * Holds the whole file in memory and walks it with one position. Read stops in front of a line
 * break, so a caller must use Readln to reach the next line.
 */
#include "platform/text/textreader.h"

#include "platform/core/errors.h"
#include "platform/core/quote.h"
#include "platform/text/filebytes.h"

namespace platform {

void TextReader::Open(const QString &path) {
    if (!TryOpen(path)) fail(QStringLiteral("Cannot open file %1").arg(quoted(path)));
}

bool TextReader::TryOpen(const QString &path) {
    auto bytes = readWholeFile(path, kMaxSettingsFileBytes);
    // Runs even when the read failed, so nothing of the previous file stays readable.
    Close();
    if (!bytes) return false;
    data_ = *std::move(bytes);
    return true;
}

void TextReader::Close() {
    data_.clear();
    pos_ = 0;
}

AnsiChar TextReader::Read() {
    if (pos_ >= data_.size()) return kEndOfFile;
    const char c = data_[pos_];
    if (c == '\r' || c == '\n') return kLineEnd;
    ++pos_;
    return AnsiChar(c);
}

void TextReader::Readln() {
    while (pos_ < data_.size()) {
        const char c = data_[pos_++];
        if (c == '\n') return;
        if (c == '\r') {
            // At the end of the data a lone CR still ends the line.
            if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
            return;
        }
    }
}

}  // namespace platform
