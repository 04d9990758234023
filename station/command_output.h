#pragma once

#include "snapshot/after_snapshot_command.h"
#include "station/snapshot_output.h"

class Station;

// Runs the after-snapshot command (the setting) for each image a snapshot saved; its failures
// are reported through the station's failure report.
class CommandOutput : public SnapshotOutput {
  public:
    explicit CommandOutput(Station& station);
    void SnapshotSaved(const SavedSnapshot& snapshot) override;

  private:
    Station& station_;
    AfterSnapshotCommand command_;
};
