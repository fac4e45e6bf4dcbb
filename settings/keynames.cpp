/*
 * Builds the text that tells a player which key a stored character stands for. keyName translates
 * the character as readKeyLines does, then tries arrows, named keys, control characters and at
 * last the character itself; the order matters, since each step relies on the earlier ones having
 * taken their cases.
 */
#include "settings/keynames.h"

#include "settings/keylines.h"

namespace settings {

namespace {

// Right is the default, so the role must be one of the four movements; keyName checks that first.
QString arrowName(KeyRole role) {
    switch (role) {
        case KeyRole::Up:
            return QStringLiteral("Стрелка вверх");
        case KeyRole::Down:
            return QStringLiteral("Стрелка вниз");
        case KeyRole::Left:
            return QStringLiteral("Стрелка влево");
        default:
            return QStringLiteral("Стрелка вправо");
    }
}

// Marks that are easy to miss on their own get their names beside them.
QString markName(platform::AnsiChar c) {
    switch (c) {
        case '.':
            return QStringLiteral("точка");
        case ',':
            return QStringLiteral("запятая");
        case ';':
            return QStringLiteral("точка с запятой");
        case ':':
            return QStringLiteral("двоеточие");
        case '\'':
            return QStringLiteral("апостроф");
        case '"':
            return QStringLiteral("кавычки");
        case '`':
            return QStringLiteral("обратный апостроф");
        case '-':
            return QStringLiteral("минус");
        case '/':
            return QStringLiteral("косая черта");
        case '\\':
            return QStringLiteral("обратная косая черта");
        default:
            return QString();
    }
}

bool isMovement(KeyRole role) {
    return role == KeyRole::Up || role == KeyRole::Down || role == KeyRole::Left || role == KeyRole::Right;
}

}  // namespace

QString keyName(KeyRole role, platform::AnsiChar stored) {
    const platform::AnsiChar c = translateKeyCode(role, stored);
    // An arrow's translation is a plain letter, so the change is what marks it: on an up line "!"
    // becomes 'H' and is the arrow, while a stored 'H' stays as it is and is named as a letter.
    if (c != stored && isMovement(role)) return arrowName(role);
    switch (c) {
        case 13:
            return QStringLiteral("Enter");
        case 9:
            return QStringLiteral("Tab");
        case 27:
            return QStringLiteral("Escape");
        case 8:
            return QStringLiteral("Backspace");
        case ' ':
            return QStringLiteral("Пробел");
        case 127:
            return QStringLiteral("код 127");
        default:
            break;
    }
    // Ctrl with a letter or one of @ [ \ ] ^ _ types the control characters: an empty line's end (13) is
    // Enter above, the end of a short file (26) Ctrl+Z.
    if (c < 32) return QStringLiteral("Ctrl+") + QChar(char16_t(0x40 + c));
    const QString itself(platform::charFromCp1251(c));
    const QString mark = markName(c);
    // A full stop reads ". (точка)"; a letter has no mark name and stands alone.
    return mark.isEmpty() ? itself : itself + u" (" + mark + u')';
}

}  // namespace settings
