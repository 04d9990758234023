#include "station/upload_output.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QPointer>

#include "common/errors.h"
#include "station/station.h"
#include "web/station_status.h"
#include "web/status_sections.h"

namespace {
const QString kSection = QStringLiteral("upload");
}

QString UploadPathLine(const QString& folder, const UploadStatus& status) {
    if (!status.LastError.isEmpty())
        return QCoreApplication::translate("Upload", "%1 (k odeslání: %2; %3)")
            .arg(folder)
            .arg(status.Queued)
            .arg(status.LastError);
    if (status.Queued > 0)
        return QCoreApplication::translate("Upload", "%1 (k odeslání: %2)")
            .arg(folder)
            .arg(status.Queued);
    return folder;
}

QJsonValue UploadStatusJson(const UploadStatus& status) {
    QJsonObject object{{QStringLiteral("target"), status.Target},
                       {QStringLiteral("queued"), status.Queued}};
    object.insert(QStringLiteral("lastUpload"),
                  status.LastSent.isEmpty()
                      ? QJsonValue(QJsonValue::Null)
                      : QJsonObject{{QStringLiteral("time"), StatusTime(status.LastSentAt)},
                                    {QStringLiteral("file"), status.LastSent}});
    object.insert(QStringLiteral("lastError"),
                  status.LastError.isEmpty()
                      ? QJsonValue(QJsonValue::Null)
                      : QJsonObject{{QStringLiteral("text"), status.LastError},
                                    {QStringLiteral("time"), StatusTime(status.LastErrorAt)}});
    return object;
}

UploadOutput::UploadOutput(Station& station, std::shared_ptr<StatusSections> sections)
    : station_(station), sections_(std::move(sections)) {
    station_.Retention()->KeepWhile([this](const QStringList& paths) { return waiting(paths); });
    sections_->Set(kSection, QJsonValue::Null);
}

UploadOutput::~UploadOutput() {
    station_.Retention()->KeepWhile(nullptr);
    // The uploader's thread, which reports into this object, ends first.
    uploader_.reset();
}

// Retention runs before the snapshot reaches the outputs, also before the first one made the
// uploader: the queue left on disk by the last run is asked then.
QSet<QString> UploadOutput::waiting(const QStringList& paths) {
    if (paths.isEmpty() || (!uploader_ && station_.Settings().UploadTarget.isEmpty())) return {};
    QHash<QString, QString> given;  // absolute path -> as retention named it
    for (const QString& path : paths) given.insert(QFileInfo(path).absoluteFilePath(), path);
    QSet<QString> found;
    try {
        const QStringList absolute = given.keys();
        const QSet<QString> queued =
            uploader_ ? uploader_->Waiting(absolute)
                      : UploadQueue(QFileInfo(absolute.first()).absolutePath()).Waiting(absolute);
        for (const QString& path : queued) found.insert(given.value(path));
    } catch (const ZornikError&) {
        // The queue cannot be read: better keep them all than lose one.
        for (const QString& path : paths) found.insert(path);
    }
    return found;
}

// On the uploader's thread (or the station's, for a snapshot queued).
void UploadOutput::statusChanged(const UploadStatus& status) {
    sections_->Set(kSection, UploadStatusJson(status));
    if (lineQueued_->exchange(true)) return;
    QPointer<Station> station(&station_);
    QMetaObject::invokeMethod(
        &station_,
        [this, station, queued = lineQueued_] {
            queued->store(false);
            if (station) showStatus();
        },
        Qt::QueuedConnection);
}

void UploadOutput::showStatus() {
    if (uploader_)
        station_.SetPathLabel(UploadPathLine(station_.Settings().Folder, uploader_->Status()));
}

void UploadOutput::SnapshotSaved(const SavedSnapshot& snapshot) {
    const RuntimeSettings& rs = station_.Settings();
    if (rs.UploadTarget.isEmpty()) {
        uploader_.reset();
        key_.clear();
        sections_->Set(kSection, QJsonValue::Null);
        return;
    }
    const QString folder = QFileInfo(snapshot.infoPath).absolutePath();
    const QString key = QStringList{rs.UploadTarget, rs.UploadS3Endpoint, rs.UploadS3Region,
                                    rs.UploadUser,   rs.UploadSecretFile, folder}
                            .join(QChar(0));
    if (!uploader_ || key != key_) {
        uploader_.reset();
        UploadSettings settings;
        settings.Target = rs.UploadTarget;
        settings.S3Endpoint = rs.UploadS3Endpoint;
        settings.S3Region = rs.UploadS3Region;
        settings.User = rs.UploadUser;
        settings.SecretFile = rs.UploadSecretFile;
        // The report comes on the uploader's thread: the failure report lives on the station's.
        QPointer<Station> station(&station_);
        const QString shown = rs.UploadTarget;
        auto report = [this, station, shown](const QString& error) {
            QMetaObject::invokeMethod(
                station.data(),
                [this, station, shown, error] {
                    if (!station) return;
                    if (!error.isEmpty()) {
                        station->Reports().Report(error);
                        outage_ = error;
                    } else {
                        station->Reports().Log(
                            QCoreApplication::translate("Upload", "Odesílání na %1 opět funguje")
                                .arg(shown));
                        // The box that showed the outage says since when it works.
                        station->Reports().Ended(outage_);
                        outage_.clear();
                    }
                    showStatus();
                },
                Qt::QueuedConnection);
        };
        // A target or secret file that cannot be used raises ZornikError: reported with the
        // snapshot, and tried again at the next.
        try {
            uploader_ = std::make_unique<Uploader>(
                MakeUploadTarget(settings), folder, report, UploaderOptions{},
                [this](const UploadStatus& status) { statusChanged(status); });
        } catch (const ZornikError& e) {
            // The status tells why nothing is sent, until a snapshot makes the uploader.
            UploadStatus status;
            status.Target = ShownTarget(rs.UploadTarget);
            status.LastError = e.message();
            status.LastErrorAt = QDateTime::currentDateTime();
            sections_->Set(kSection, UploadStatusJson(status));
            throw;
        }
        key_ = key;
    }
    UploadItem item;
    for (const SavedImage& image : snapshot.images) {
        if (image.kind == SavedImageKind::Archive)
            item.Archive << image.path;
        else
            item.Single = image.path;
    }
    item.Info = snapshot.infoPath;
    uploader_->Enqueue(item);
    showStatus();
}
