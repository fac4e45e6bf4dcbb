#pragma once

#include "platform/text/cp1251.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Reads a text file character by character with the old text-file rules: a character read at a line end
// is 13 (CR), at the end of the file 26 (Ctrl-Z).
class TextReader {
  public:
    static constexpr AnsiChar kLineEnd = 13;
    static constexpr AnsiChar kEndOfFile = 26;

    // Fails with "Cannot open file <path>" when the file cannot be read or is larger than a settings file
    // may be (kMaxSettingsFileBytes).
    void Open(const QString &path);
    // The same, for a reader that goes on without the file: false, with nothing open, when it cannot be read.
    bool TryOpen(const QString &path);
    void Close();

    // The next character; at a line end it is 13 and the line end stays unread.
    AnsiChar Read();
    // Skips the rest of the line and its line break (CR LF, CR or LF).
    void Readln();

  private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

}  // namespace platform
