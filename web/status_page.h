#pragma once

#include <QByteArray>

// The status page: the latest image, refreshed as snapshots are saved, the camera's state, the
// last snapshot's time and the failing conditions, in the user's language. One HTML document
// with its own style and script; it loads nothing but /status.json and /latest.jpg, by
// relative address, so it also works behind a proxy under a path of its own.
QByteArray StatusPageHtml();
