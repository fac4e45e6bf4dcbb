/*
 * Reads a file into memory at Open, then hands it out by character through Read and by line
 * through Readln, which share one position.
 */
#include "platform/textreader.h"

#include "platform/errors.h"

#include <QFile>

namespace platform {

void TextReader::Open(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("Cannot open file %1").arg(path));
    data_ = f.readAll();
    if (f.error() != QFileDevice::NoError) fail(QStringLiteral("Cannot read file %1").arg(path));
    pos_ = 0;
}

void TextReader::Close() {
    data_.clear();
    pos_ = 0;
}

AnsiChar TextReader::Read() {
    if (pos_ >= data_.size()) return kEndOfFile;
    const char c = data_[pos_];
    // The position stays put, so repeated calls return kLineEnd until Readln consumes the break.
    if (c == '\r' || c == '\n') return kLineEnd;
    ++pos_;
    return AnsiChar(c);
}

void TextReader::Readln() {
    while (pos_ < data_.size()) {
        const char c = data_[pos_++];
        if (c == '\n') return;
        if (c == '\r') {
            // With "a\r\nb", reading the CR leaves the position at 2; skipping the LF moves it to
            // 3, at "b".
            if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
            return;
        }
    }
}

}  // namespace platform
