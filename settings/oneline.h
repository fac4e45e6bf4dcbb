#pragma once

#include <QString>
#include <QValidator>

namespace settings {

// A value is one line of the settings file: every CR, LF and NUL in it becomes a space, so a line break
// typed, pasted or set into a value can never shift the lines after it, and no 0x00 byte reaches the file.
QString asOneLine(QString text);

// Keeps a text box one line, whatever reaches it: typing, pasting, or setting its text.
class OneLineValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

}  // namespace settings
