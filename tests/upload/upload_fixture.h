#pragma once

// Helpers of the uploader's tests: files of known content, waiting, collected reports, and
// the fixture they share.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>

#include "tests/upload/server_process.h"
#include "upload/uploader.h"

inline constexpr char kSecret[] = "s3cr3t-Pa55";

inline QByteArray randomBytes(qsizetype size) {
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator{quint32(size)};
    for (char& c : data) c = char(generator.generate());
    return data;
}

inline void writeFile(const QString& path, const QByteArray& data, int mode = 0600) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename Condition>
inline bool waitFor(Condition condition, int seconds = 90) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (condition()) return true;
        QThread::msleep(50);
    }
    return condition();
}

// The reports an uploader made, collected from its thread.
struct Reports {
    std::mutex mutex;
    QStringList list;
    Uploader::Report callback() {
        return [this](const QString& e) {
            std::lock_guard lock(mutex);
            list << (e.isEmpty() ? QStringLiteral("ok") : e);
        };
    }
    QStringList get() {
        std::lock_guard lock(mutex);
        return list;
    }
};

// Short limits and retries for the tests, so that an outage is seen and ended in seconds.
inline UploaderOptions QuickOptions() {
    UploaderOptions options;
    options.Limits.Connect = std::chrono::seconds(5);
    options.FirstRetry = std::chrono::milliseconds(200);
    options.MaxRetry = std::chrono::milliseconds(1000);
    return options;
}

// A snapshot's files in folder: three archive images, the single image and the info file.
inline UploadItem MakeSnapshotFiles(const QString& folder, qsizetype size) {
    UploadItem item;
    for (int i = 0; i < 3; ++i) {
        const QString path =
            QDir(folder).filePath(QStringLiteral("cam-2026121801000%1.jpg").arg(i));
        writeFile(path, randomBytes(size + i));
        item.Archive << path;
    }
    item.Single = QDir(folder).filePath(QStringLiteral("cam.jpg"));
    item.Info = QDir(folder).filePath(QStringLiteral("zornik.xml"));
    writeFile(item.Single, randomBytes(40000));
    writeFile(item.Info, "<xml/>\n");
    return item;
}

// Queues one archive image that the server refuses, and expects one report (returned) after
// several retries, the image still queued.
inline QString RefusedOnce(Uploader& uploader, Reports& reports, const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("cam-20261218010000.jpg"));
    writeFile(path, randomBytes(1000));
    uploader.Enqueue({{path}, {}, {}});
    EXPECT_TRUE(waitFor([&] { return !reports.get().isEmpty(); }));
    QThread::sleep(2);
    const QStringList got = reports.get();
    EXPECT_EQ(got.size(), 1) << got.join(u'\n').toStdString();
    EXPECT_EQ(uploader.Status().Queued, 1);
    return got.value(0);
}

// What each server test starts from: a local folder of snapshots, a secret file holding
// secret, a folder for the server to serve and a free port for it.
class UploadFixture {
  protected:
    void MakeFolders(const QByteArray& secret) {
        ASSERT_TRUE(local_.isValid() && remote_.isValid());
        secretFile_ = local_.filePath(QStringLiteral("secret"));
        writeFile(secretFile_, secret);
        folder_ = local_.filePath(QStringLiteral("snimky"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        port_ = FreePort();
        ASSERT_GT(port_, 0);
    }

    QTemporaryDir local_;
    QTemporaryDir remote_;
    QString secretFile_;
    QString folder_;
    int port_ = 0;
};
