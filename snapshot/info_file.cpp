/*
 * Builds the whole text in memory, then passes it through a ReplacingFile in the order Open,
 * Write, Commit. A failure of any of the three raises the file's error code as EInOutError. The
 * values carry no labels, so their order is the format.
 */
#include "snapshot/info_file.h"

#include "common/errors.h"
#include "snapshot/image_names.h"
#include "snapshot/replacing_file.h"

namespace {
[[noreturn]] void raiseIoError(const ReplacingFile& file) {
    throw EInOutError::FromErrno(file.error());
}
}  // namespace

void WriteInfoFile(const QString& folderText, const InfoImage& image, const RuntimeSettings& rs,
                   InfoSource& src, const QLocale& locale) {
    // Checked before the file is opened, so a snapshot without an image touches nothing on disk.
    if (image.path.isEmpty()) throw EFOpenError(image.path);

    ReplacingFile file(FilePath(folderText + QStringLiteral("zornik.xml")),
                       ReplacingFile::Links::Replace);
    if (!file.Open()) raiseIoError(file);

    QString text;
    const auto line = [&text](const QString& value) { text += value + QStringLiteral("\r\n"); };
    // An exception from src leaves the function before Commit, so the old file is not replaced.
    line(src.CameraName(rs.CameraIndex).left(255));
    line(FormatStampTime(src.Now(), locale));
    line(image.path);
    line(rs.BaseName);
    // As a file manager's record gives it: the low 32 bits, taken as signed.
    line(QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(image.size))));
    line(QString::number(image.width));
    line(QString::number(image.height));
    line(QStringLiteral("JPEG"));
    line(rs.Archive ? QStringLiteral("archivovano") : QStringLiteral("bez archivace"));
    // Integer division drops the remainder: 1500 gives 1 and 999 gives 0.
    line(QString::number(src.SnapshotInterval() / 1000));

    const QByteArray bytes = text.toUtf8();
    if (!file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()))) raiseIoError(file);
    if (!file.Commit()) raiseIoError(file);
}
