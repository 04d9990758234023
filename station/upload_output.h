#pragma once

#include <QString>
#include <memory>

#include "station/snapshot_output.h"
#include "upload/uploader.h"

class Station;

// Sends each saved snapshot's images and info file to the server of [ODESILANI] (Cil), through
// an Uploader on a thread of its own; off while Cil is empty. Made at the first snapshot (the
// settings are loaded by then) and again when the target or the folder changes. The uploader's
// outage and its end come back to the station's thread and go to its failure report; retention
// keeps an archive image until it has been sent.
class UploadOutput : public SnapshotOutput {
  public:
    explicit UploadOutput(Station& station) : station_(station) {}
    ~UploadOutput() override;
    void SnapshotSaved(const SavedSnapshot& snapshot) override;

  private:
    Station& station_;
    QString key_;  // the settings and folder the uploader was made for
    std::unique_ptr<Uploader> uploader_;
};
