/*
 * Builds fonts from Windows family names by listing substitute families behind the one asked for,
 * which Qt tries in order. The first request also tests, once per process, whether five such
 * families can show Russian letters, and logs one warning naming those that cannot. The test
 * builds its fonts through the same helper as real requests, so it judges the same fallback chain.
 */
#include "platform/ui/fonts.h"

#include "platform/core/log.h"

#include <QFontMetrics>
#include <QStringList>

namespace platform {

namespace {

QFont fontFor(const QString &family, int pixelHeight, int style) {
    QStringList families{family};
    if (family == u"Arial" || family == u"MS Sans Serif")
        families << QStringLiteral("Liberation Sans");
    else if (family == u"Times New Roman")
        families << QStringLiteral("Liberation Serif");
    else if (family == u"Courier New")
        families << QStringLiteral("Liberation Mono");
    else if (family == u"Comic Sans MS")
        families << QStringLiteral("Comic Neue");
    // Ends every list, so Arial gives Arial, Liberation Sans, DejaVu Sans, and an unlisted family
    // still has one named fallback.
    families << QStringLiteral("DejaVu Sans");
    QFont f;
    f.setFamilies(families);
    f.setStyleHint(family == u"Courier New" ? QFont::Monospace : QFont::SansSerif);
    f.setPixelSize(pixelHeight);
    // The style is a set of bits: 3 gives bold and italic without underline.
    f.setBold(style & Bold);
    f.setItalic(style & Italic);
    f.setUnderline(style & Underline);
    return f;
}

// Every label of the game is Russian: without a font that has the letters, each comes out as a row of empty
// boxes, and nothing else would tell the player why. The fallbacks the system finds count too.
void checkCyrillicOnce() {
    // A static's initialiser runs on the first call only; the value itself carries nothing.
    static const bool checked = [] {
        const QString letters =
            QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя№");
        QStringList lacking;
        for (const char *family :
             {"MS Sans Serif", "Arial", "Times New Roman", "Courier New", "Comic Sans MS"}) {
            const QFontMetrics metrics(fontFor(QLatin1String(family), 12, Regular));
            for (const QChar c : letters) {
                // One missing letter condemns the family, and the break keeps it from being listed
                // twice.
                if (metrics.inFont(c)) continue;
                lacking << QLatin1String(family);
                break;
            }
        }
        if (!lacking.isEmpty())
            qCWarning(
                logDisplay,
                "no font at hand has Cyrillic letters for %s: the labels show empty boxes in their place. "
                "Install Debian's fonts-liberation, which has them, and fonts-comic-neue: the fonts the "
                "windows are laid out for",
                qUtf8Printable(lacking.join(QStringLiteral(", "))));
        return true;
    }();
    Q_UNUSED(checked);
}

}  // namespace

QFont windowsFont(const QString &family, int pixelHeight, int style) {
    checkCyrillicOnce();
    return fontFor(family, pixelHeight, style);
}

}  // namespace platform
