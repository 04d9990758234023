#include "snapshot/snapshot.h"

#include <QFileInfo>
#include <mutex>
#include <optional>
#include <vector>
#include <utility>

#include "common/errors.h"
#include "snapshot/image_names.h"
#include "snapshot/jpeg_encoder.h"
#include "common/log_categories.h"
#include "snapshot/stamp.h"
#include "snapshot/time_text.h"

namespace {
// Hands the encoder's memory back to the picture's spare when the snapshot ends.
struct MemoryReturn {
    JpegEncoder& encoder;
    EncoderMemory& spare;
    ~MemoryReturn() { spare = encoder.TakeMemory(); }
};

// The images a snapshot saved; the command runs for each of them when the snapshot ends,
// however it ends.
struct SavedImages {
    SnapshotHost& host;
    const RuntimeSettings& rs;
    QString infoPath;
    std::vector<std::pair<SavedImageKind, QString>> names;
    ~SavedImages() {
        AfterSnapshotCommand* command = host.Command();
        if (!command || rs.AfterSnapshotCommand.isEmpty()) return;
        for (const auto& [kind, name] : names)
            command->ImageSaved(kind, rs.AfterSnapshotCommand,
                                QFileInfo(FilePath(name)).absoluteFilePath(), infoPath);
    }
};

// Saves the encoded picture under the names that the modes ask for, the single image first,
// then applies the archive's limits; returns a retention failure to report.
std::optional<QString> saveImages(JpegEncoder& encoder, const RuntimeSettings& rs,
                                  SnapshotHost& host, SavedImages& saved) {
    if (rs.SingleImage) {
        const QString name = SingleImageName(rs.Folder, rs.BaseName);
        encoder.SaveToFile(name);
        qCDebug(lcSnapshot) << "Saved" << name;
        saved.names.emplace_back(SavedImageKind::Single, name);
    }
    if (!rs.Archive) return std::nullopt;
    // A clock reading of its own, after the single image: never earlier than the stamp.
    // An archive image is never replaced: a second snapshot in the same second, or in the
    // hour repeated when daylight saving time ends, gets "-2", "-3", ... after the time.
    const QDateTime now = host.Now();
    const QString time = FormatArchiveTime(now);
    const QString name = encoder.SaveToNewFile([&](int n) {
        return ArchiveImageName(rs.Folder, rs.BaseName,
                                n == 1 ? time : time + u'-' + QString::number(n));
    });
    qCDebug(lcSnapshot) << "Saved" << name;
    saved.names.emplace_back(SavedImageKind::Archive, name);
    const RetentionLimits limits{rs.ArchiveMaxFiles, rs.ArchiveMaxDays};
    ArchiveRetention* retention = host.Retention();
    if (!retention || !limits.Any()) return std::nullopt;
    return retention->Apply(FilePath(name), rs.BaseName, limits, now);
}
}  // namespace

QString NoPictureText() { return QStringLiteral("Kamera nedodává obraz"); }

void TakeSnapshot(Picture& picture, RuntimeSettings& rs, SnapshotHost& host,
                  const QLocale& locale) {
    // The grab fills memory of the snapshot's own, outside the picture lock. A frame that was
    // saved already, or that a lost camera left behind, is no new picture: saving it would
    // put a new time on an old picture.
    FrameStamp frame;
    if (!host.GrabFrame(picture.spare.copy, frame) ||
        !IsNewFrame(frame, picture.saved, FrameStamp::Clock::now())) {
        host.SetInfoLabel(NoPictureText());
        rs.SecondsLeft = static_cast<int>(host.SnapshotInterval() / 1000);
        host.SetPathLabel(rs.Folder);
        return;
    }
    SavedImages saved{host,
                      rs,
                      QFileInfo(FilePath(InfoFolderText(rs.Folder) + QStringLiteral("zornik.xml")))
                          .absoluteFilePath(),
                      {}};
    std::optional<QString> retentionFailure;
    bool hasFrame = false;
    {
        JpegEncoder encoder;
        const QString stamp = FormatStampTime(host.Now(), locale);
        host.SetInfoLabel(stamp);

        // Under the lock the new frame and the picture's old one trade places, and the old
        // frame's memory takes the encoder's copy. The copy's memory returns for the next
        // grab however the snapshot ends.
        {
            std::lock_guard<std::mutex> lock(picture.lock);
            std::swap(picture.bitmap, picture.spare.copy);
            DrawStamp(picture.bitmap, stamp, host.StampDpi(), rs.StampSize);
            encoder.LendMemory(std::move(picture.spare));
            BmpToJpeg(picture.bitmap, 80, encoder);
        }
        const MemoryReturn giveBack{encoder, picture.spare};
        host.PictureChanged();
        rs.SecondsLeft = static_cast<int>(host.SnapshotInterval() / 1000);

        hasFrame = !encoder.Picture().empty();
        if (hasFrame) retentionFailure = saveImages(encoder, rs, host, saved);
        picture.saved = frame;
    }
    host.SetPathLabel(rs.Folder);
    if (hasFrame)
        host.ZapisInfo(InfoFolderText(rs.Folder),
                       saved.names.empty() ? QString() : saved.names.back().second);
    if (retentionFailure) throw ZornikError(*retentionFailure);
}
