/*
 * Settles which file holds the settings: one named outright, one beside the executable, or one
 * under the user's configuration folder. The one-argument SettingsFile takes both folders from the
 * running process and hands them to the three-argument one, which decides from its parameters and
 * the disk. Nothing is cached, so a later call can answer differently once files or permissions
 * have changed. SettingsFileProblem is a separate check of a path that SettingsFile does not make
 * itself.
 */
#include "settings/settings_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

QString ExecutableDir() {
    // The kernel keeps this link to the running binary, so the answer depends neither on argv[0]
    // nor on the current folder: /opt/z/prog gives /opt/z.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString SettingsFile(const QString& explicitFile, const QString& programDir,
                     const QString& configHome) {
    if (!explicitFile.isEmpty()) return QFileInfo(explicitFile).absoluteFilePath();
    const QString own = configHome + QStringLiteral("/zornik/setting.ini");
    // Asked before the folder is looked into, so a settings file lying in /usr/bin is passed over
    // even when root runs the program.
    if (InstalledProgramDir(programDir)) return own;
    const QString beside = programDir + QStringLiteral("/Setting.ini");
    // An existing file wins before writability is asked, so a copy on a read-only medium still
    // reads the settings beside it.
    const QString existing = FindFileIgnoringCase(beside);
    if (!existing.isEmpty()) return existing;
    // access() asks the kernel, so a read-only mount refuses as well as the permission bits.
    if (access(QFile::encodeName(programDir).constData(), W_OK) == 0) return beside;
    return own;
}

bool InstalledProgramDir(const QString& programDir) {
    static const QStringList systemDirs{
        QStringLiteral("/usr/bin"),       QStringLiteral("/usr/sbin"),
        QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/sbin"),
        QStringLiteral("/bin"),           QStringLiteral("/sbin"),
        QStringLiteral("/usr/games"),     QStringLiteral("/usr/local/games"),
        QStringLiteral("/usr/libexec")};
    // Makes "/usr/bin/" match the list's "/usr/bin". The cleaning works on the text alone and
    // follows no links.
    const QString dir = QDir::cleanPath(programDir);
    if (systemDirs.contains(dir)) return true;
    const QFileInfo info(dir);
    // Both conditions are needed: a build folder that happens to be called bin has no desktop
    // entry beside it and stays portable.
    return info.fileName() == QStringLiteral("bin") &&
           QFileInfo::exists(dir + QStringLiteral("/../share/applications/") +
                             QStringLiteral(ZORNIK_APP_ID) + QStringLiteral(".desktop"));
}

QString SettingsFile(const QString& explicitFile) {
    // Qt's answer follows the XDG rules: $XDG_CONFIG_HOME when set, else ~/.config.
    const QString configHome =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return SettingsFile(explicitFile, ExecutableDir(), configHome);
}

QString FindFileIgnoringCase(const QString& path) {
    const QFileInfo info(path);
    const QString wanted = info.fileName();
    if (wanted.isEmpty()) return {};
    const QDir dir = info.dir();
    QStringList variants;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) variants << name;
    }
    if (variants.isEmpty()) return {};
    // Capitals sort before small letters, so of setting.ini, Setting.ini and SETTING.INI the last
    // is taken.
    std::sort(variants.begin(), variants.end());
    return dir.filePath(variants.front());
}

QString SettingsFileProblem(const QString& path) {
    const auto folder = [&] {
        return QCoreApplication::translate(
                   "Settings", "%1 je složka, ne soubor nastavení; zadejte soubor, například %2.")
            .arg(path, QDir(path).filePath(QStringLiteral("setting.ini")));
    };
    // Must come before stat: "new/" naming a folder that does not exist would otherwise pass as a
    // file yet to be created.
    if (path.endsWith(u'/')) return folder();
    // Any case variant of the name is the file the program reads.
    const QString existing = FindFileIgnoringCase(path);
    struct stat st {};
    if (::stat(QFile::encodeName(existing.isEmpty() ? path : existing).constData(), &st) != 0)
        return {};  // missing, or unreachable: the reads give defaults, a write says why
    if (S_ISDIR(st.st_mode)) return folder();
    if (!S_ISREG(st.st_mode))
        return QCoreApplication::translate("Settings",
                                           "%1 není obyčejný soubor (je to roura, zařízení nebo "
                                           "soket), soubor nastavení to být nemůže.")
            .arg(existing.isEmpty() ? path : existing);
    return {};
}
