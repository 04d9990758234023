#pragma once

#include <QLocale>

#include "station/snapshot_output.h"

class Station;

// Rewrites the info file ("zornik.xml") beside the images for each saved snapshot.
class InfoFileOutput : public SnapshotOutput {
  public:
    explicit InfoFileOutput(Station& station) : station_(station) {}
    void SnapshotSaved(const SavedSnapshot& snapshot) override;
    // "Write info": WriteInfoFile with the station's settings and camera list.
    void ZapisInfo(const QString& folderText, const InfoImage& image);

  private:
    Station& station_;
    const QLocale locale_ = QLocale::system();
};
