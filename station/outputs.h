#pragma once

#include <memory>
#include <vector>

#include "station/snapshot_output.h"

class Station;

// The outputs every saved snapshot is announced to, in this order. A new output is one file
// of its own and one line in MakeOutputs.
std::vector<std::unique_ptr<SnapshotOutput>> MakeOutputs(Station& station);
