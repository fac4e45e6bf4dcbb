#pragma once

#include <QFont>
#include <QString>

namespace platform {

enum FontStyle { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

// A font by the Windows family names the windows are laid out with, falling back to their metric twins
// (Liberation, Comic Neue) and then to any sans serif. The size is the character height in pixels.
QFont windowsFont(const QString &family, int pixelHeight, int style = Regular);

}  // namespace platform
