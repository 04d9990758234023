#include "app/program_start.h"

#include <QCoreApplication>
#include <cstdio>

#include "app/translations.h"
#include "common/log_categories.h"
#include "settings/settings_path.h"

void SetMessagePattern() {
    if (qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN"))
        qSetMessagePattern(
            QStringLiteral("%{time yyyy-MM-ddThh:mm:ss.zzz} %{category}: %{message}"));
}

std::optional<int> StartProgram(QCoreApplication& app, const CommandLine& command,
                                QString& settingsFile) {
    InstallTranslations(app);
    // No display name: the platform would append it to every window title.
    QCoreApplication::setApplicationName(QStringLiteral("Zornik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORNIK_VERSION));

    settingsFile = SettingsFile(command.settingsFile);
    const QString settingsProblem =
        SettingsFileProblem(command.settingsFile.isEmpty() ? settingsFile : command.settingsFile);
    if (!settingsProblem.isEmpty()) {
        std::fprintf(stderr, "%s\n", settingsProblem.toLocal8Bit().constData());
        return UsageExitStatus;
    }
    qCInfo(lcApp) << "Zornik" << ZORNIK_VERSION
                  << (command.headless ? "headless" : "with a window");
    qCInfo(lcSettings) << "Settings file:" << settingsFile;
    // A file named on the command line (a service instance's NAME.ini) that is not there may be a
    // slip of the name: the program says so once, then runs on the defaults and creates the
    // file at its first write.
    if (!command.settingsFile.isEmpty() && FindFileIgnoringCase(settingsFile).isEmpty())
        std::fprintf(stderr, "%s\n",
                     QCoreApplication::translate("Settings",
                                                 "Soubor nastavení %1 neexistuje: platí výchozí "
                                                 "nastavení a soubor vznikne při prvním uložení.")
                         .arg(settingsFile)
                         .toLocal8Bit()
                         .constData());
    return std::nullopt;
}
