/*
 * Builds a font from a family name by listing substitutes behind it, in order of preference.
 */
#include "platform/ui/fonts.h"

#include <QStringList>

namespace platform {

QFont windowsFont(const QString &family, int pixelHeight, int style) {
    QStringList families{family};
    if (family == u"Arial" || family == u"MS Sans Serif")
        families << QStringLiteral("Liberation Sans");
    else if (family == u"Times New Roman")
        families << QStringLiteral("Liberation Serif");
    else if (family == u"Courier New")
        families << QStringLiteral("Liberation Mono");
    else if (family == u"Comic Sans MS")
        families << QStringLiteral("Comic Neue");
    // Ends every list: Courier New gives Courier New, Liberation Mono, DejaVu Sans.
    families << QStringLiteral("DejaVu Sans");
    QFont f;
    f.setFamilies(families);
    f.setStyleHint(family == u"Courier New" ? QFont::Monospace : QFont::SansSerif);
    f.setPixelSize(pixelHeight);
    // The style is a set of bits: 5 is Bold and Underline, with Italic left off.
    f.setBold(style & Bold);
    f.setItalic(style & Italic);
    f.setUnderline(style & Underline);
    return f;
}

}  // namespace platform
