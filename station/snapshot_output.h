#pragma once

#include "snapshot/saved_snapshot.h"

// Something done with every saved snapshot (the info file, the command, ...). The station
// announces each snapshot to every output once, in the order they were made, on its own
// thread; an output must not block it (hand slow work to a process or thread of its own).
// A failure is raised as a ZornikError: it is reported with the snapshot's other failures,
// and the outputs after it still get the snapshot.
class SnapshotOutput {
  public:
    virtual ~SnapshotOutput() = default;
    virtual void SnapshotSaved(const SavedSnapshot& snapshot) = 0;
};
