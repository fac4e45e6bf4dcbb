#pragma once

#include <QString>

#include <functional>

namespace platform {

// The application's title, the caption of the plain message box and the error box.
inline const QString kAppTitle = QStringLiteral("Zintra");

enum class BoxKind {
    Plain,    // no icon, one OK button
    Error,    // error icon, one OK button
    Warning,  // warning icon, one OK button
    Question  // no icon, OK and Cancel, OK the default
};

struct Box {
    BoxKind kind;
    QString caption;
    QString text;
    // A question's own words for OK and Cancel; empty: «ОК» and «Отмена».
    QString okText = {};
    QString cancelText = {};
    // A question left unanswered this long closes as Cancel; 0: it waits for its answer.
    int timeoutMs = 0;
};

// Shows a modal box and waits for it to close; true when the user answered OK.
// Text is always shown as plain text.
bool showBox(const Box &box);

// Tests install a hook that sees every box and answers it instead of a modal loop.
// An empty hook restores the real boxes.
using BoxHook = std::function<bool(const Box &)>;
void setBoxHook(BoxHook hook);

// The plain box: no icon, OK, the application's title as caption.
void ShowMessage(const QString &text);

// The OK/Cancel question; true only for OK (Escape and the close box count as Cancel).
bool askOkCancel(const QString &text, const QString &caption);

// A question with the application's title, answered by `ok` or `cancel`; true only for `ok`. Unanswered
// for `timeoutMs`, it closes as `cancel`.
bool askChoice(const QString &text, const QString &ok, const QString &cancel, int timeoutMs);

}  // namespace platform
