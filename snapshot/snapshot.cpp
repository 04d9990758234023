#include "snapshot/snapshot.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "snapshot/failures.h"
#include "snapshot/image_names.h"
#include "snapshot/jpeg_encoder.h"
#include "common/log_categories.h"
#include "snapshot/stamp.h"
#include "snapshot/stamp_template.h"
#include "snapshot/time_text.h"

namespace {
// Hands the encoder's memory back to the picture's spare when the snapshot ends.
struct MemoryReturn {
    JpegEncoder& encoder;
    EncoderMemory& spare;
    ~MemoryReturn() { spare = encoder.TakeMemory(); }
};

// Saves the encoded picture under the names that the modes ask for, the single image first,
// each on its own, then applies the archive's limits. False when a save was asked for and none
// succeeded.
bool saveImages(JpegEncoder& encoder, const RuntimeSettings& rs, SnapshotHost& host,
                SavedSnapshot& saved, Failures& failures) {
    bool tried = false;
    if (rs.SingleImage) {
        tried = true;
        const QString name = SingleImageName(rs.Folder, rs.BaseName);
        if (failures.RunSave([&] { encoder.SaveToFile(name); })) {
            qCDebug(lcSnapshot) << "Saved" << name;
            saved.images.push_back(
                {SavedImageKind::Single, name, QFileInfo(FilePath(name)).absoluteFilePath()});
        }
    }
    if (rs.Archive) {
        tried = true;
        // A clock reading of its own, after the single image: never earlier than the stamp.
        // An archive image is never replaced: a second snapshot in the same second, or in the
        // hour repeated when daylight saving time ends, gets "-2", "-3", ... after the time.
        const QDateTime now = host.Now();
        const QString time = FormatArchiveTime(now);
        QString name;
        if (failures.RunSave([&] {
                name = encoder.SaveToNewFile([&](int n) {
                    return ArchiveImageName(rs.Folder, rs.BaseName,
                                            n == 1 ? time : time + u'-' + QString::number(n));
                });
            })) {
            qCDebug(lcSnapshot) << "Saved" << name;
            saved.images.push_back(
                {SavedImageKind::Archive, name, QFileInfo(FilePath(name)).absoluteFilePath()});
            const RetentionLimits limits{rs.ArchiveMaxFiles, rs.ArchiveMaxDays};
            ArchiveRetention* retention = host.Retention();
            if (retention && limits.Any()) {
                if (auto failure = retention->Apply(FilePath(name), rs.BaseName, limits, now))
                    failures.Add(*failure);
            }
        }
    }
    return !tried || !saved.images.empty();
}
}  // namespace

QString NoPictureText() { return QCoreApplication::translate("Snapshot", "Kamera nedodává obraz"); }

namespace {
// Whether the daily window lets this snapshot be taken; tells of its closing and opening.
bool inSnapshotHours(const RuntimeSettings& rs, SnapshotHost& host) {
    DailyWindowWatch* watch = host.SnapshotHoursWatch();
    if (!watch) return true;
    const QTime time = rs.SnapshotHours.AllDay() ? QTime(12, 0) : host.Now().time();
    switch (watch->Check(rs.SnapshotHours, time)) {
        case DailyWindowWatch::Change::Closed:
            host.TellSnapshotHours(DailyWindowClosedText(rs.SnapshotHours));
            break;
        case DailyWindowWatch::Change::Opened:
            host.TellSnapshotHours(DailyWindowOpenedText(rs.SnapshotHours));
            break;
        case DailyWindowWatch::Change::None:
            break;
    }
    return watch->Open();
}
}  // namespace

void TakeSnapshot(Picture& picture, RuntimeSettings& rs, SnapshotHost& host,
                  const QLocale& locale) {
    if (!inSnapshotHours(rs, host)) {
        rs.RestartCountdown(host.SnapshotInterval());
        host.SetPathLabel(rs.Folder);
        return;
    }
    // The grab fills memory of the snapshot's own, outside the picture lock. A frame that was
    // saved already, or that a lost camera left behind, is no new picture: saving it would
    // put a new time on an old picture.
    FrameStamp frame;
    if (!host.GrabFrame(picture.spare.copy, frame) ||
        !IsNewFrame(frame, picture.saved, FrameStamp::Clock::now())) {
        host.SetInfoLabel(NoPictureText());
        rs.RestartCountdown(host.SnapshotInterval());
        host.SetPathLabel(rs.Folder);
        return;
    }
    SavedSnapshot saved;
    saved.infoFolderText = InfoFolderText(rs.Folder);
    saved.infoPath =
        QFileInfo(FilePath(saved.infoFolderText + QStringLiteral("zornik.xml"))).absoluteFilePath();
    Failures failures;
    bool describe = false;
    QString stamp;
    {
        JpegEncoder encoder;
        saved.time = host.Now();
        stamp = FormatStampTime(saved.time, locale);
        // The label keeps the time; only the picture carries the user's own text.
        const QString stampText =
            rs.StampTemplate.isEmpty()
                ? stamp
                : ExpandStampTemplate(rs.StampTemplate, saved.time, locale,
                                      rs.StampTemplate.contains(QStringLiteral("%k"))
                                          ? host.StampCameraName()
                                          : QString());
        const StampLook look{rs.StampSize, rs.StampPosition, rs.StampOutline};

        // Under the lock the new frame and the picture's old one trade places, and the old
        // frame's memory takes the encoder's copy. The copy's memory returns for the next
        // grab however the snapshot ends.
        {
            std::lock_guard<std::mutex> lock(picture.lock);
            std::swap(picture.bitmap, picture.spare.copy);
            DrawStamp(picture.bitmap, stampText, host.StampDpi(), look);
            encoder.LendMemory(std::move(picture.spare));
            BmpToJpeg(picture.bitmap, 80, encoder);
        }
        const MemoryReturn giveBack{encoder, picture.spare};
        host.PictureChanged();
        rs.RestartCountdown(host.SnapshotInterval());

        if (!encoder.Picture().empty()) {
            // Encoded once, before any file is touched: both images hold the same bytes, and
            // the info file tells their size and dimensions from them.
            const std::vector<std::uint8_t>& data = encoder.Data();
            saved.jpeg = QByteArray(reinterpret_cast<const char*>(data.data()),
                                    static_cast<qsizetype>(data.size()));
            saved.width = encoder.Picture().width;
            saved.height = encoder.Picture().height;
            saved.info.size = static_cast<std::int64_t>(data.size());
            saved.info.width = saved.width;
            saved.info.height = saved.height;
            describe = saveImages(encoder, rs, host, saved, failures);
            if (!saved.images.empty()) saved.info.path = saved.images.back().name;
        }
        // A frame that no file took is no saved frame: the next snapshot tries it again.
        if (describe || encoder.Picture().empty()) picture.saved = frame;
    }
    // The label tells the time of the last picture saved: a snapshot that saved nothing (a
    // folder that refuses it) leaves the time of the one before.
    if (describe) {
        host.SetInfoLabel(stamp);
        host.SetPathLabel(rs.Folder);
        failures.Run([&] { host.SnapshotSaved(saved); });
    }
    failures.RaiseAny();
}
