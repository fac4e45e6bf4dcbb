#pragma once

#include <QValidator>

// Keeps a text box one line of the settings file, whatever reaches it: typing, pasting, or setting its text.
class OneLineValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
