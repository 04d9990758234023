#include "upload/upload_queue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include "common/errors.h"

namespace {
// One line per image: the path percent-encoded, so no name can break a line.
QByteArray encodeLine(const QString& path) { return QUrl::toPercentEncoding(path, "/") + '\n'; }
}  // namespace

UploadQueue::UploadQueue(const QString& folder)
    : journal_(QDir(folder).filePath(QStringLiteral(".zornik-upload-queue"))),
      sentFile_(QDir(folder).filePath(QStringLiteral(".zornik-upload-sent"))) {
    QFile sent(sentFile_);
    if (sent.open(QIODevice::ReadOnly)) sent_ = sent.readAll().trimmed().toLongLong();
    QFile journal(journal_);
    if (!journal.exists() && !journal.open(QIODevice::WriteOnly | QIODevice::Append))
        throw ZornikError(
            QCoreApplication::translate("Upload", "Frontu odesílání %1 nelze vytvořit: %2")
                .arg(journal_, journal.errorString()));
    const qint64 size = QFileInfo(journal_).size();
    // An offset past the end: the journal was emptied and the crash came before the offset
    // was reset, so every line in it is unsent.
    if (sent_ < 0 || sent_ > size) sent_ = 0;
    qint64 at = sent_;
    qint64 next = 0;
    while (lineAt(at, &next)) {
        ++length_;
        at = next;
    }
}

std::optional<QString> UploadQueue::lineAt(qint64 offset, qint64* next) {
    QFile journal(journal_);
    if (!journal.open(QIODevice::ReadOnly) || !journal.seek(offset)) return std::nullopt;
    QByteArray line = journal.readLine();
    // A line without its end is one cut by a crash while it was written: not an entry yet.
    if (!line.endsWith('\n')) return std::nullopt;
    *next = offset + line.size();
    line.chop(1);
    return QUrl::fromPercentEncoding(line);
}

void UploadQueue::Append(const QString& path) {
    std::lock_guard lock(mutex_);
    QFile journal(journal_);
    const QByteArray line = encodeLine(path);
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append) ||
        journal.write(line) != line.size())
        throw ZornikError(
            QCoreApplication::translate("Upload", "Snímek %1 nelze zařadit do fronty odesílání: %2")
                .arg(path, journal.errorString()));
    ++length_;
}

std::optional<QString> UploadQueue::Head() {
    std::lock_guard lock(mutex_);
    qint64 next = 0;
    return lineAt(sent_, &next);
}

void UploadQueue::PopHead() {
    std::lock_guard lock(mutex_);
    qint64 next = 0;
    if (!lineAt(sent_, &next)) return;
    sent_ = next;
    --length_;
    if (sent_ == QFileInfo(journal_).size()) {
        // All sent: empty the journal first, then the offset (see the constructor).
        QFile(journal_).resize(0);
        sent_ = 0;
    }
    storeSent();
}

void UploadQueue::storeSent() {
    QSaveFile file(sentFile_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(sent_) + '\n');
        file.commit();
    }
    // A failed write sends the image again after a restart: never loses one.
}

qint64 UploadQueue::Length() {
    std::lock_guard lock(mutex_);
    return length_;
}

QSet<QString> UploadQueue::Waiting(const QStringList& paths) {
    QHash<QByteArray, QString> wanted;
    for (const QString& path : paths) wanted.insert(encodeLine(path), path);
    QSet<QString> waiting;
    std::lock_guard lock(mutex_);
    QFile journal(journal_);
    if (!journal.open(QIODevice::ReadOnly) || !journal.seek(sent_)) return waiting;
    while (!journal.atEnd() && waiting.size() < wanted.size()) {
        const auto found = wanted.constFind(journal.readLine());
        if (found != wanted.cend()) waiting.insert(*found);
    }
    return waiting;
}
