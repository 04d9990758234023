#include "settings/ini_file.h"

#include "common/errors.h"
#include "settings/ini_text.h"
#include "settings/int_syntax.h"
#include "common/log_categories.h"
#include "settings/settings_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& fileName) {
    const QString existing = FindFileIgnoringCase(fileName);
    if (existing.isEmpty()) return {};
    QFile f(existing);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The rename is durable only once the folder's entry is on disk too.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const std::optional<QString> value = ini::FindValue(readAll(path_), section, key);
    if (value) return *value;
    // As the profile functions do, a default loses its trailing blanks.
    qsizetype end = def.size();
    while (end > 0 && def[end - 1] == u' ') --end;
    return def.left(std::min<qsizetype>(end, ini::kMaxValueLength));
}

bool IniFile::Contains(const QString& section, const QString& key) const {
    return ini::FindValue(readAll(path_), section, key).has_value();
}

QString IniFile::ReadStringAsIs(const QString& section, const QString& key,
                                const QString& def) const {
    const std::optional<QString> value = ini::FindValue(readAll(path_), section, key, false);
    return value ? *value : ReadString(section, key, def);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    int value = 0;
    return TryStrToInt(ReadString(section, key, QString()), value) ? value : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // Any existing case variant of the name is the file; a new file gets the name as given.
    const QString existing = FindFileIgnoringCase(path_);
    const QString target = existing.isEmpty() ? path_ : existing;
    QByteArray text;
    if (!existing.isEmpty()) {
        QFile old(existing);
        if (!old.open(QIODevice::ReadOnly)) throw EIniFileException(path_);
        text = old.readAll();
        if (old.error() != QFileDevice::NoError) throw EIniFileException(path_);
    }
    // Written beside the old file and renamed over it (keeping its permissions), so a
    // crash or a full disk leaves the old file whole. A symbolic link keeps pointing at the
    // file it names, which is the one replaced. When the folder takes no new file (a
    // program folder that is not the user's) but the file itself is writable, it is
    // written in place: losing the user's settings is worse than a write nobody else reads.
    // A file of its own in the user's configuration folder comes with its folder.
    if (existing.isEmpty()) QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile out(target);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly)) throw EIniFileException(path_);
    const QByteArray updated = ini::WithValue(text, section, key, value);
    if (out.write(updated) != updated.size() || !out.commit()) throw EIniFileException(path_);
    if (existing.isEmpty()) qCInfo(lcSettings) << "Created" << target;
    syncFolder(QFileInfo(target).absolutePath());
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::UpdateFile() {}

QRegularExpression IniFile::TemporaryName(const QString& fileName) {
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(fileName) +
                                  QStringLiteral("\\.[A-Za-z0-9]{6}$"),
                              QRegularExpression::CaseInsensitiveOption);
}
