/*
 * Turns a copy of the station's state into the JSON document that the status page's script polls.
 * StatusJson assembles the object, using the two helpers for the camera's state and for the
 * snapshot's time. It takes no lock, so the caller passes a status that no other thread is
 * changing.
 */
#include "web/station_status.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The page's script uses these names as keys of its texts and as CSS classes, so a name changed
// here must change there too.
const char* CameraStateName(CameraState state) {
    switch (state) {
        case CameraState::Running:
            return "running";
        case CameraState::Lost:
            return "lost";
        case CameraState::Off:
            return "off";
        case CameraState::Absent:
            break;
    }
    return "absent";
}

QString StatusTime(const QDateTime& time) {
    // A local time would be written without its offset; with a fixed offset the text ends in one,
    // as in 2024-05-01T12:00:00.250+02:00.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QByteArray StatusJson(const StationStatus& status, int streamViewers, int liveViewers) {
    QJsonObject root;
    // The sections go in first: insert replaces an existing key, so a section named "camera" gives
    // way to the real one below.
    for (auto it = status.sections.cbegin(); it != status.sections.cend(); ++it)
        root.insert(it.key(), it.value());
    root.insert(QStringLiteral("camera"),
                QJsonObject{{QStringLiteral("name"), status.cameraName},
                            {QStringLiteral("state"),
                             QString::fromLatin1(CameraStateName(status.cameraState))},
                            {QStringLiteral("format"), status.cameraFormat}});
    if (const auto& last = status.lastSnapshot) {
        root.insert(QStringLiteral("lastSnapshot"),
                    QJsonObject{{QStringLiteral("time"), StatusTime(last->time)},
                                {QStringLiteral("file"), last->file},
                                {QStringLiteral("bytes"), static_cast<qint64>(last->bytes)},
                                {QStringLiteral("width"), last->width},
                                {QStringLiteral("height"), last->height}});
    } else {
        // The key is present even before the first snapshot; the script tests its value for null.
        root.insert(QStringLiteral("lastSnapshot"), QJsonValue::Null);
    }
    root.insert(QStringLiteral("snapshots"), static_cast<qint64>(status.snapshots));
    root.insert(QStringLiteral("errors"), QJsonArray::fromStringList(status.errors));
    root.insert(QStringLiteral("viewers"), QJsonObject{{QStringLiteral("stream"), streamViewers},
                                                       {QStringLiteral("live"), liveViewers}});
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}
