#pragma once

#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

#include "station/snapshot_output.h"
#include "upload/uploader.h"

class Station;
class StatusSections;

// Sends each saved snapshot's images and info file to the server of [ODESILANI] (Cil), through
// an Uploader on a thread of its own; off while Cil is empty. Made at the first snapshot (the
// settings are loaded by then) and again when the target or the folder changes. The uploader's
// outage and its end come back to the station's thread and go to its failure report; the path
// line shows the folder with the files waiting and the last error. Retention keeps an archive
// image until it has been sent, from the start (the queue on disk survives a restart).
// The uploader's state goes to the status sections as "upload" (UploadStatusJson) whenever it
// changes, null while uploads are off.
class UploadOutput : public SnapshotOutput {
  public:
    UploadOutput(Station& station, std::shared_ptr<StatusSections> sections);
    ~UploadOutput() override;
    void SnapshotSaved(const SavedSnapshot& snapshot) override;

  private:
    QSet<QString> waiting(const QStringList& paths);
    void showStatus();
    void statusChanged(const UploadStatus& status);

    Station& station_;
    const std::shared_ptr<StatusSections> sections_;
    // A path line update is on its way to the station's thread: a fast drain sends one, not one
    // per file.
    const std::shared_ptr<std::atomic<bool>> lineQueued_ = std::make_shared<std::atomic<bool>>();
    QString key_;  // the settings and folder the uploader was made for
    std::unique_ptr<Uploader> uploader_;
    QString outage_;  // the outage reported and not ended yet
};

// The path line while uploads are on: the folder, the files still to send and the last error.
QString UploadPathLine(const QString& folder, const UploadStatus& status);
// The uploader's state as /status.json shows it: {"target", "queued", "lastUpload": {"time",
// "file"} or null, "lastError": {"text", "time"} or null}.
QJsonValue UploadStatusJson(const UploadStatus& status);
