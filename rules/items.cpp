#include "rules/items.h"

QString FigureLook::file(Figure figure, Shown shown) {
    static constexpr const char *kBuiltIn[] = {":/figures/p1.bmp", ":/figures/pp1.bmp", ":/figures/pp2.bmp",
                                               ":/figures/p2.bmp"};
    // A player's two images and the files they are read from: the stem, then "" at rest, "1" or "2" in a
    // swing.
    static constexpr const char *kStem[] = {"p1left", "p1right", "p2left", "p2right"};
    static constexpr const char *kPhase[] = {"", "", "1", "2"};
    if (shown == BuiltIn) return QString::fromLatin1(kBuiltIn[figure]);
    return QStringLiteral("image/%1%2.bmp").arg(QLatin1String(kStem[figure]), QLatin1String(kPhase[shown]));
}
