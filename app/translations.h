#pragma once

#include <QLocale>

class QCoreApplication;

// Czech is the program's own language and the default; English is chosen when the system's
// language is set and is not Czech (en_US, de_DE, ... all get English; cs_*, C, POSIX and
// nothing set keep Czech).
bool UseEnglish(const QLocale& system);

// Installs the program's translation for the system language, and Qt's own for its
// standard buttons and dialogs, on the application (which owns them).
void InstallTranslations(QCoreApplication& app, const QLocale& system = QLocale::system());
