#include "settings/autostart.h"

#include "common/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>
#include <unistd.h>

QString AutostartEntryPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + "/.config";
    return config + "/autostart/" + kAutostartValueName + ".desktop";
}

QString RunningExecutablePath() {
    // readlink rather than QFileInfo: the link's target as the kernel gives it, byte for byte.
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return {};
    return QFile::decodeName(QByteArray(buffer, static_cast<int>(n)));
}

QString DesktopExecValue(const QString& program) {
    // Quoting rule of Exec: inside double quotes, '"', '`', '$' and '\' take a backslash.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';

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

QString AutostartEntryText(const QString& program) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Zornik\nExec=") +
           DesktopExecValue(program) + QStringLiteral("\nTerminal=false\n");
}

void WriteAutostartEntry(const QString& program, const QString& entryPath) {
    const ERegistryException refused{QString::fromLatin1(kAutostartValueName)};
    if (program.isEmpty() || DesktopExecValue(program).isEmpty()) throw refused;
    if (!QDir().mkpath(QFileInfo(entryPath).absolutePath())) throw refused;

    QSaveFile file(entryPath);
    if (!file.open(QIODevice::WriteOnly)) throw refused;
    const QByteArray bytes = AutostartEntryText(program).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) throw refused;
}

void RemoveAutostartEntry(const QString& entryPath) { QFile::remove(entryPath); }
