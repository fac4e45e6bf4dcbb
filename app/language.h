#pragma once

// The language the windows speak. Russian is the texts of the code themselves; English is the translation
// built into the program (translations/zintra_en.ts). Every window words itself anew when it changes.

#include "settings/extras.h"

// Installs the English translation or takes it away; every window hears QEvent::LanguageChange.
void useLanguage(settings::Language language);
settings::Language languageInUse();
