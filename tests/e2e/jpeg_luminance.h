#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

#include "common/bitmap.h"
#include "decode/jpeg_decoder.h"
#include "tests/e2e/program_run.h"

// The picture's mean luminance (0 .. 255), decoded with libjpeg; -1 while it is no whole JPEG.
inline double MeanLuminance(const QString& path) {
    QFile f(path);
    const QByteArray jpeg = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (jpeg.isEmpty()) return -1;
    Bitmap bmp;
    try {
        JpegDecoder().Decode(reinterpret_cast<const std::uint8_t*>(jpeg.constData()),
                             static_cast<std::size_t>(jpeg.size()), bmp);
    } catch (...) {
        return -1;
    }
    double sum = 0;
    for (int y = 0; y < bmp.height; ++y) {
        const std::uint8_t* p = bmp.row(y);
        for (int x = 0; x < bmp.width; ++x, p += 3)
            sum += 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2];
    }
    return bmp.width > 0 ? sum / (double(bmp.width) * bmp.height) : -1;
}

// The single image (obrazek.jpg) of a running program, one snapshot after another.
class SnapshotLuminance {
  public:
    SnapshotLuminance(ProgramRun& run, const QString& folder)
        : run_(run), image_(folder + QStringLiteral("/obrazek.jpg")) {}

    // The mean luminance of a snapshot saved from now on (the second, so that it surely shows
    // the camera as it is now), or -1 when none came.
    double Next() {
        double mean = -1;
        for (int i = 0; i < 2; ++i) {
            QFile::remove(image_);
            if (!run_.WaitFor([&] { return (mean = MeanLuminance(image_)) >= 0; })) return -1;
        }
        return mean;
    }

  private:
    ProgramRun& run_;
    QString image_;
};
