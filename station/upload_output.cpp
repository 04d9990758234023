#include "station/upload_output.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include "station/station.h"

UploadOutput::~UploadOutput() {
    if (uploader_) station_.Retention()->KeepWhile(nullptr);
}

void UploadOutput::SnapshotSaved(const SavedSnapshot& snapshot) {
    const RuntimeSettings& rs = station_.Settings();
    if (rs.UploadTarget.isEmpty()) {
        if (uploader_) station_.Retention()->KeepWhile(nullptr);
        uploader_.reset();
        key_.clear();
        return;
    }
    const QString folder = QFileInfo(snapshot.infoPath).absolutePath();
    const QString key = QStringList{rs.UploadTarget, rs.UploadS3Endpoint, rs.UploadS3Region,
                                    rs.UploadUser,   rs.UploadSecretFile, folder}
                            .join(QChar(0));
    if (!uploader_ || key != key_) {
        station_.Retention()->KeepWhile(nullptr);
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
        auto report = [station, shown](const QString& error) {
            QMetaObject::invokeMethod(
                station.data(),
                [station, shown, error] {
                    if (!station) return;
                    if (!error.isEmpty())
                        station->Reports().Report(error);
                    else
                        station->Reports().Log(
                            QCoreApplication::translate("Upload", "Odesílání na %1 opět funguje")
                                .arg(shown));
                },
                Qt::QueuedConnection);
        };
        // A target or secret file that cannot be used raises ZornikError: reported with the
        // snapshot, and tried again at the next.
        uploader_ = std::make_unique<Uploader>(MakeUploadTarget(settings), folder, report);
        key_ = key;
        Uploader* uploader = uploader_.get();
        station_.Retention()->KeepWhile([uploader](const QString& path) {
            return uploader->Queued(QFileInfo(path).absoluteFilePath());
        });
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
}
