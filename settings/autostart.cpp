#include "settings/autostart.h"

#include "common/errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>
#include <unistd.h>

QString AutostartSettingsFile(const QString& iniFile, const QString& ownChoice) {
    const QString file = QFileInfo(iniFile).absoluteFilePath();
    return file == QFileInfo(ownChoice).absoluteFilePath() ? QString() : file;
}

QString AutostartEntryName(const QString& settingsFile) {
    const QString base = QString::fromLatin1(kAutostartValueName);
    if (settingsFile.isEmpty()) return base + QStringLiteral(".desktop");
    // Hex digits keep the name valid as a file name and as a desktop file id, whatever the
    // path holds; 64 bits leave no likely clash between one user's settings files.
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(settingsFile), QCryptographicHash::Sha256);
    return base + u'-' + QString::fromLatin1(digest.left(8).toHex()) + QStringLiteral(".desktop");
}

QString AutostartEntryPath(const QString& settingsFile) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + "/.config";
    return config + "/autostart/" + AutostartEntryName(settingsFile);
}

QString RunningExecutablePath() {
    // readlink rather than QFileInfo: the link's target as the kernel gives it, byte for byte.
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return {};
    return QFile::decodeName(QByteArray(buffer, static_cast<int>(n)));
}

namespace {

// Quoting rule of Exec: one argument inside double quotes, where '"', '`', '$' and '\' take a
// backslash.
QString QuotedArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

}  // namespace

QString DesktopExecValue(const QString& program, const QString& settingsFile) {
    QString quoted = QuotedArgument(program);
    if (!settingsFile.isEmpty())
        quoted += QStringLiteral(" --settings ") + QuotedArgument(settingsFile);

    // Then the value rules of a "string": backslash and the three escapable control characters,
    // and "%" doubled so no field code appears. Any other control character has no escape.
    QString value;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
            case u'\\':
                value += QStringLiteral("\\\\");
                break;
            case u'\n':
                value += QStringLiteral("\\n");
                break;
            case u'\t':
                value += QStringLiteral("\\t");
                break;
            case u'\r':
                value += QStringLiteral("\\r");
                break;
            case u'%':
                value += QStringLiteral("%%");
                break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x7f) return {};
                value += c;
        }
    }
    return value;
}

QString AutostartEntryText(const QString& program, const QString& settingsFile) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Zornik\nExec=") +
           DesktopExecValue(program, settingsFile) + QStringLiteral("\nTerminal=false\n");
}

void WriteAutostartEntry(const QString& program, const QString& settingsFile,
                         const QString& entryPath) {
    const ERegistryException refused{QString::fromLatin1(kAutostartValueName)};
    // A relative settings file would be looked up wherever the session starts the program.
    if (program.isEmpty() || (!settingsFile.isEmpty() && QDir::isRelativePath(settingsFile)) ||
        DesktopExecValue(program, settingsFile).isEmpty())
        throw refused;
    if (!QDir().mkpath(QFileInfo(entryPath).absolutePath())) throw refused;

    QSaveFile file(entryPath);
    if (!file.open(QIODevice::WriteOnly)) throw refused;
    const QByteArray bytes = AutostartEntryText(program, settingsFile).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) throw refused;
}

void RemoveAutostartEntry(const QString& entryPath) { QFile::remove(entryPath); }
