/*
 * Switches the program between the Russian texts in the code and the built-in English by
 * installing or removing one shared QTranslator. languageInUse reads the same two globals that
 * useLanguage sets.
 */
#include "app/language.h"

#include "platform/core/log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace {

// Made once, with the application as its parent, and only installed or removed afterwards.
QPointer<QTranslator> g_english;
bool g_installed = false;

QTranslator *english() {
    if (!g_english) {
        g_english = new QTranslator(QCoreApplication::instance());
        g_installed = false;
        if (!g_english->load(QStringLiteral(":/i18n/zintra_en.qm")))
            qCWarning(platform::logFiles, "the English translation is missing from the program");
    }
    return g_english;
}

}  // namespace

void useLanguage(settings::Language language) {
    const bool wanted = language == settings::Language::English;
    // A null g_english counts as not installed, so asking for Russian before any English returns
    // here without creating a translator.
    if (wanted == (g_english && g_installed)) return;
    if (wanted)
        QCoreApplication::installTranslator(english());
    else
        QCoreApplication::removeTranslator(g_english);
    g_installed = wanted;
}

settings::Language languageInUse() {
    return g_english && g_installed ? settings::Language::English : settings::Language::Russian;
}
