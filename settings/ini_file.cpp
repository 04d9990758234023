#include "settings/ini_file.h"

#include "common/errors.h"
#include "common/log_categories.h"
#include "common/own_temporary.h"
#include "settings/int_syntax.h"
#include "settings/settings_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The bytes of the file at path, if it is a regular file. A pipe or a device named as the
// settings file would hold an open or a read without end: the open never waits, and
// anything but a regular file is refused.
std::optional<QByteArray> readRegularFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) return bytes;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        bytes.append(chunk, n);
    }
}

// The file a chain of symbolic links ends at (the path itself when it is no link), also when
// that file does not exist yet: writing it keeps the links pointing at the new file.
QString linkEnd(QString path) {
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink()) break;
        path = info.symLinkTarget();
    }
    return path;
}

// The rename is durable only once the folder's entry is on disk too.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes a file that the folder takes no new file beside (a program folder that is not the
// user's) in place: losing the user's settings is worse than a write nobody else reads.
bool writeInPlace(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && writeAll(fd, bytes) &&
           ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
}

// Puts bytes in place of the file at target: written beside it under one of the program's
// own temporary names and renamed over it (keeping its permissions), so a crash or a full
// disk leaves the old file whole. False when it cannot be done; the file then stays as it was.
bool replaceFile(const QString& target, const QByteArray& bytes) {
    const QByteArray path = QFile::encodeName(linkEnd(target));
    struct stat old {};
    const bool exists = ::lstat(path.constData(), &old) == 0;
    // A pipe, a device or a folder is never replaced by a regular file: /dev/null named as
    // the settings file stays the device every other program relies on.
    if (exists && !S_ISREG(old.st_mode)) return false;
    const QByteArray folder = path.left(path.lastIndexOf('/') + 1);
    QByteArray temp;
    const int fd = CreateOwnTemporary(folder, temp);
    if (fd < 0) return exists && (errno == EACCES || errno == EPERM) && writeInPlace(path, bytes);
    bool closed = false;
    const auto removeTemp = qScopeGuard([&] {
        if (!closed) ::close(fd);
        ::unlink(temp.constData());
    });
    // Readers of the old file must be able to read the new one.
    if (exists) ::fchmod(fd, old.st_mode & 07777);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) return false;
    closed = true;
    if (::close(fd) != 0 || ::rename(temp.constData(), path.constData()) != 0) return false;
    temp.clear();  // renamed: nothing left to remove
    syncFolder(folder);
    return true;
}

QString defaultValue(const QString& def) {
    // As the profile functions do, a default loses its trailing blanks.
    qsizetype end = def.size();
    while (end > 0 && def[end - 1] == u' ') --end;
    return def.left(std::min<qsizetype>(end, ini::kMaxValueLength));
}

}  // namespace

QString IniReader::ReadString(const QString& section, const QString& key,
                              const QString& def) const {
    const std::optional<QString> value = Find(section, key, true);
    return value ? *value : defaultValue(def);
}

bool IniReader::Contains(const QString& section, const QString& key) const {
    return Find(section, key, true).has_value();
}

QString IniReader::ReadStringAsIs(const QString& section, const QString& key,
                                  const QString& def) const {
    const std::optional<QString> value = Find(section, key, false);
    return value ? *value : defaultValue(def);
}

int IniReader::ReadInteger(const QString& section, const QString& key, int def) const {
    int value = 0;
    return TryStrToInt(ReadString(section, key, QString()), value) ? value : def;
}

bool IniReader::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QByteArray IniFile::ReadText() const {
    const QString existing = FindFileIgnoringCase(path_);
    if (existing.isEmpty()) return {};
    return readRegularFile(existing).value_or(QByteArray());
}

std::optional<QString> IniFile::Find(const QString& section, const QString& key,
                                     bool stripQuotes) const {
    return ini::FindValue(ReadText(), section, key, stripQuotes);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    WriteStrings({{section, key, value}});
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteStrings(const std::vector<IniChange>& changes) {
    // Any existing case variant of the name is the file; a new file gets the name as given.
    const QString existing = FindFileIgnoringCase(path_);
    const QString target = existing.isEmpty() ? path_ : existing;
    QByteArray text;
    if (!existing.isEmpty()) {
        std::optional<QByteArray> old = readRegularFile(existing);
        if (!old) throw EIniFileException(path_);
        text = std::move(*old);
    }
    for (const IniChange& change : changes)
        text = change.remove ? ini::WithoutKey(text, change.section, change.key)
                             : ini::WithValue(text, change.section, change.key, change.value);
    // A file of its own in the user's configuration folder comes with its folder.
    if (existing.isEmpty()) QDir().mkpath(QFileInfo(target).absolutePath());
    if (!replaceFile(target, text)) throw EIniFileException(path_);
    if (existing.isEmpty()) qCInfo(lcSettings) << "Created" << target;
}

void IniFile::UpdateFile() {}

IniValues::IniValues(const IniFile& file, std::vector<ini::KeyName> keys)
    : fileName_(file.FileName()), text_(file.ReadText()), keys_(std::move(keys)) {
    spans_ = ini::FindValues(text_, keys_);
}

std::optional<QString> IniValues::Find(const QString& section, const QString& key,
                                       bool stripQuotes) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i].section.compare(section, Qt::CaseInsensitive) == 0 &&
            keys_[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            if (!spans_[i]) return std::nullopt;
            return ini::ValueAt(text_, *spans_[i], stripQuotes);
        }
    }
    return ini::FindValue(text_, section, key, stripQuotes);
}
