#pragma once

#include <QByteArray>
#include <QDateTime>
#include <mutex>

#include "web/shared_frame.h"
#include "web/station_status.h"

// What the publishing threads hand the server's thread, under one lock held only to copy
// references.
struct SharedState {
    std::mutex mutex;
    StationStatus status;
    SharedFrame snapshot;  // the last saved snapshot, as saved
    QByteArray etag;       // its entity tag, quoted
    QDateTime savedAt;     // its time, for Last-Modified
    SharedFrame live;      // the latest live frame
    bool snapshotNew = false;
    bool liveNew = false;
    bool wakeQueued = false;  // a delivery to the viewers is on its way to the server's thread
};

// The last snapshot as a request sees it.
struct SnapshotView {
    SharedFrame frame;
    QByteArray etag;
    QDateTime savedAt;
};
