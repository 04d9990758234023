#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <csignal>
#include <cstdint>
#include <ostream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

#include "common/bitmap.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A bitmap whose every pixel differs from its neighbours and whose red and blue differ, so
// a swapped byte order or a shifted row shows.
inline Bitmap PatternBitmap(int w, int h, int seed = 0) {
    Bitmap bmp;
    bmp.resize(w, h);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = bmp.row(y);
        for (int x = 0; x < w; ++x) {
            p[3 * x + 0] = static_cast<std::uint8_t>(x * 7 + y * 3 + seed);         // blue
            p[3 * x + 1] = static_cast<std::uint8_t>(x * 2 + y * 5 + seed * 3);     // green
            p[3 * x + 2] = static_cast<std::uint8_t>(200 - x + y * 11 + seed * 7);  // red
        }
    }
    return bmp;
}

inline Bitmap SolidBitmap(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    Bitmap bmp;
    bmp.resize(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bmp.row(y)[3 * x] = b;
            bmp.row(y)[3 * x + 1] = g;
            bmp.row(y)[3 * x + 2] = r;
        }
    }
    return bmp;
}

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray ToBytes(const std::vector<std::uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// What libjpeg's own command-line encoder makes of the same pixels (written as a PPM).
inline QByteArray CjpegOf(const Bitmap& bmp, const QString& folder) {
    QByteArray ppm =
        "P6\n" + QByteArray::number(bmp.width) + ' ' + QByteArray::number(bmp.height) + "\n255\n";
    for (int y = 0; y < bmp.height; ++y) {
        const std::uint8_t* p = bmp.row(y);
        for (int x = 0; x < bmp.width; ++x) {
            ppm.append(static_cast<char>(p[3 * x + 2]));
            ppm.append(static_cast<char>(p[3 * x + 1]));
            ppm.append(static_cast<char>(p[3 * x + 0]));
        }
    }
    const QString in = folder + "/in.ppm";
    QFile f(in);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ppm);
    f.close();
    QProcess cjpeg;
    cjpeg.start("cjpeg", {"-quality", "80", "-dct", "float", "-baseline", in});
    EXPECT_TRUE(cjpeg.waitForFinished(60000)) << "cjpeg (libjpeg-turbo-progs) must be installed";
    EXPECT_EQ(cjpeg.exitCode(), 0) << cjpeg.readAllStandardError().toStdString();
    QFile::remove(in);
    return cjpeg.readAllStandardOutput();
}

// Writes a file whole (a test's fixture), replacing what it held.
inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every entry of a folder, hidden ones included.
inline QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// While it lives, files can't grow past `bytes` (a stand-in for a full disk): a write beyond
// fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int);
};
