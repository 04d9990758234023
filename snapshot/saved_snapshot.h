#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

#include "snapshot/after_snapshot_command.h"  // SavedImageKind
#include "snapshot/info_file.h"               // InfoImage

// One image file a snapshot wrote.
struct SavedImage {
    SavedImageKind kind = SavedImageKind::Single;
    QString name;  // as formed from the settings ("\" between folder and file)
    QString path;  // the absolute path of this system
};

// Everything about a saved snapshot that whoever acts on it needs: announced once per snapshot
// that saved at least one image (or was asked to save none), after the files were written.
struct SavedSnapshot {
    QByteArray jpeg;  // the encoded image the files hold; implicitly shared, never changed
    QDateTime time;   // the time stamped into it
    int width = 0;
    int height = 0;
    std::vector<SavedImage> images;  // in the order written: the single image first
    QString infoFolderText;          // where the info file goes (InfoFolderText)
    QString infoPath;                // the info file's absolute path
    InfoImage info;                  // what the info file describes: the last image saved
    // Filled by the station that announces it.
    QString camera;       // the camera's name, empty when unknown
    QString cameraState;  // CameraStateName of the camera at the snapshot
};
