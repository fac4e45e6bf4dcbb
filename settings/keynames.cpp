/*
 * Turns a stored key character and its line's role into the text a player reads. keyName has the
 * code translated first, then goes from the special cases to the plain one: an arrow, a named key,
 * a Ctrl combination, and last the character itself. That order matters, because the Ctrl formula
 * would also match Enter, Tab, Escape and Backspace. Translated words are looked up at the moment
 * of the call, under the one context "settings::keyName".
 */
#include "settings/keynames.h"

#include "settings/keylines.h"

#include <QCoreApplication>

namespace settings {

namespace {

// Right is the default case, so a role that is no movement would also read as the right arrow;
// keyName asks isMovement first.
QString arrowName(KeyRole role) {
    switch (role) {
        case KeyRole::Up:
            return QCoreApplication::translate("settings::keyName", "Стрелка вверх");
        case KeyRole::Down:
            return QCoreApplication::translate("settings::keyName", "Стрелка вниз");
        case KeyRole::Left:
            return QCoreApplication::translate("settings::keyName", "Стрелка влево");
        default:
            return QCoreApplication::translate("settings::keyName", "Стрелка вправо");
    }
}

// Marks that are easy to miss on their own get their names beside them.
QString markName(platform::AnsiChar c) {
    switch (c) {
        case '.':
            return QCoreApplication::translate("settings::keyName", "точка");
        case ',':
            return QCoreApplication::translate("settings::keyName", "запятая");
        case ';':
            return QCoreApplication::translate("settings::keyName", "точка с запятой");
        case ':':
            return QCoreApplication::translate("settings::keyName", "двоеточие");
        case '\'':
            return QCoreApplication::translate("settings::keyName", "апостроф");
        case '"':
            return QCoreApplication::translate("settings::keyName", "кавычки");
        case '`':
            return QCoreApplication::translate("settings::keyName", "обратный апостроф");
        case '-':
            return QCoreApplication::translate("settings::keyName", "минус");
        case '/':
            return QCoreApplication::translate("settings::keyName", "косая черта");
        case '\\':
            return QCoreApplication::translate("settings::keyName", "обратная косая черта");
        default:
            // Empty means the mark needs no name, and keyName then shows the character alone.
            return QString();
    }
}

bool isMovement(KeyRole role) {
    return role == KeyRole::Up || role == KeyRole::Down || role == KeyRole::Left || role == KeyRole::Right;
}

}  // namespace

QString keyName(KeyRole role, platform::AnsiChar stored) {
    const platform::AnsiChar c = translateKeyCode(role, stored);
    // A changed character on a movement line means the file held an arrow's code; a plain letter
    // there comes back unchanged and must show as itself.
    if (c != stored && isMovement(role)) return arrowName(role);
    switch (c) {
        // The translated character is tested, so "^" on the stop line and a stored 13 both read as
        // Enter.
        case 13:
            return QStringLiteral("Enter");
        case 9:
            return QStringLiteral("Tab");
        case 27:
            return QStringLiteral("Escape");
        case 8:
            return QStringLiteral("Backspace");
        case ' ':
            return QCoreApplication::translate("settings::keyName", "Пробел");
        // 127 lies outside the range below 32, so the Ctrl formula would not catch it.
        case 127:
            return QCoreApplication::translate("settings::keyName", "код 127");
        default:
            break;
    }
    // Ctrl with a letter or one of @ [ \ ] ^ _ types the control characters: an empty line's end (13) is
    // Enter above, the end of a short file (26) Ctrl+Z.
    if (c < 32) return QStringLiteral("Ctrl+") + QChar(char16_t(0x40 + c));
    const QString itself(platform::charFromCp1251(c));
    // A full stop becomes ". (точка)", while a letter has no mark name and stays alone.
    const QString mark = markName(c);
    return mark.isEmpty() ? itself : itself + u" (" + mark + u')';
}

}  // namespace settings
