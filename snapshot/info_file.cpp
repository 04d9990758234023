#include "snapshot/info_file.h"

#include "common/errors.h"
#include "snapshot/file_info.h"
#include "snapshot/image_names.h"
#include "snapshot/jpeg_size.h"
#include "snapshot/replacing_file.h"

namespace {
// The reader opens the path of this system; its error names the image as the user knows it.
void readJpegSize(const QString& imagePath, std::uint16_t& width, std::uint16_t& height) {
    try {
        GetJPGSize(FilePath(imagePath), width, height);
    } catch (const EFOpenError&) {
        throw EFOpenError(imagePath);
    }
}

[[noreturn]] void raiseIoError(const ReplacingFile& file) {
    throw EInOutError(EInOutError::codeFromErrno(file.error()));
}
}  // namespace

void WriteInfoFile(const QString& folderText, const QString& imagePath, const RuntimeSettings& rs,
                   InfoSource& src, const QLocale& locale) {
    TFileInfo facts;
    scGetFileInfo(imagePath, facts, locale);
    std::uint16_t width = 0, height = 0;  // stay 0 when the reader finds no frame header
    readJpegSize(imagePath, width, height);

    ReplacingFile file(FilePath(folderText + QStringLiteral("zornik.xml")));
    if (!file.Open()) raiseIoError(file);

    QString text;
    const auto line = [&text](const QString& value) { text += value + QStringLiteral("\r\n"); };
    line(src.CameraName(rs.CameraIndex).left(255));
    line(FormatStampTime(src.Now(), locale));
    line(imagePath);
    line(rs.BaseName);
    line(QString::number(facts.Size));
    line(QString::number(width));
    line(QString::number(height));
    line(QStringLiteral("JPEG"));
    line(rs.Archive ? QStringLiteral("archivovano") : QStringLiteral("bez archivace"));
    line(QString::number(src.SnapshotInterval() / 1000));

    const QByteArray bytes = text.toUtf8();
    if (!file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()))) raiseIoError(file);
    if (!file.Commit()) raiseIoError(file);
}
