#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What the server tells of the station: the camera, the last saved snapshot and the failing
// conditions, as /status.json gives it.

enum class CameraState { Running, Lost, Off, Absent };

// The name /status.json uses: "running", "lost", "off", "absent".
const char* CameraStateName(CameraState state);

struct SnapshotInfo {
    QDateTime time;
    QString file;  // the path of the image saved (the single image when one is written)
    std::int64_t bytes = 0;
    int width = 0;
    int height = 0;
};

struct StationStatus {
    QString cameraName;
    CameraState cameraState = CameraState::Absent;
    QString cameraFormat;
    std::optional<SnapshotInfo> lastSnapshot;
    std::uint64_t snapshots = 0;  // saved since the start
    QStringList errors;           // the conditions reported and not yet over
    // Objects other outputs add under their own names (an uploader's state, or null).
    QMap<QString, QJsonValue> sections;
};

// A time as /status.json gives it: ISO 8601 with milliseconds and the local offset.
QString StatusTime(const QDateTime& time);

// The status as a JSON document, with the viewers of each stream.
QByteArray StatusJson(const StationStatus& status, int streamViewers, int liveViewers);
