/*
 * Chooses between Czech and English from the system's locale and installs the matching translators
 * from the program's resources, adding Qt's own Czech texts for Czech.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool UseEnglish(const QLocale& system) {
    return system.language() != QLocale::C && system.language() != QLocale::Czech;
}

void InstallTranslations(QCoreApplication& app, const QLocale& system) {
    auto install = [&app](const QString& name, const QString& dir) {
        auto* translator = new QTranslator(&app);
        // A translator that found its file lives as long as the application; one that did not is
        // dropped, and the source texts remain.
        if (translator->load(name, dir))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    };
    if (UseEnglish(system)) {
        install(QStringLiteral("zornik_en"), QStringLiteral(":/i18n"));
        return;  // Qt's own texts are English
    }
    // The Czech "translation" of the Czech source holds the plural forms.
    install(QStringLiteral("zornik_cs"), QStringLiteral(":/i18n"));
    // Qt asks the translator installed last first; texts it lacks fall through to zornik_cs.
    install(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
