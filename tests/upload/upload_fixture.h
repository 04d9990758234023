#pragma once

// Helpers of the uploader's tests: files of known content, waiting, collected reports.
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>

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
