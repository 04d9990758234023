#pragma once

#include <QString>
#include <cstdint>

#include "common/orientation.h"

// The HTTP server's settings ([WEB]); port 0: no server.
struct WebSettings {
    int Port = 0;
    QString Address;
    QString User;
    QString PasswordHash;
    QString Certificate;
    QString Key;
    int LiveFps = 5;
};

// Where the stamp sits on the frame; Top and Bottom are bands across the whole width.
enum class StampPlace { TopLeft, TopRight, BottomLeft, BottomRight, Top, Bottom };

// The daily window for snapshots, in minutes after midnight local time; -1 where the key is
// missing: from midnight (From) or until midnight (To). Both missing: all day.
struct DailyWindow {
    int From = -1;
    int To = -1;
    bool AllDay() const { return From < 0 && To < 0; }
};

// The main window's settings in memory, loaded from the settings file by
// LoadMainSettings (the window's Nacti).
struct RuntimeSettings {
    int CameraIndex = 0;
    // The chosen format's line in the camera's format list ("KAMERA"/"Filter"); -1 when none
    // was chosen, and the camera then streams its first usable format.
    int FormatIndex = -1;
    QString Folder;
    QString BaseName;
    bool Archive = false;
    bool SingleImage = false;
    int SecondsLeft = 0;  // the countdown to the next snapshot
    // Optional, each "off" when missing from the settings file.
    int ArchiveMaxFiles = 0;       // keep at most this many archive images; 0 = no limit
    int ArchiveMaxDays = 0;        // delete archive images older than this; 0 = no limit
    int StampSize = 0;             // 0 = today's stamp, -1 = scaled to the frame, n = n pixels
    QString AfterSnapshotCommand;  // run after each saved image; empty = none
    QString StampTemplate;         // the stamp's text template; empty = the date and time
    StampPlace StampPosition = StampPlace::TopLeft;
    bool StampOutline = false;     // outlined text on the picture instead of the black box
    Orientation FrameOrientation;  // the camera's frames turned and mirrored before any use
    DailyWindow SnapshotHours;     // outside it no snapshot is saved
    // [ODESILANI]: where the images are sent; no uploads while UploadTarget is empty. The
    // secret itself is read from UploadSecretFile only by the uploader, never kept here.
    QString UploadTarget;
    QString UploadS3Endpoint;
    QString UploadS3Region;
    QString UploadUser;
    QString UploadSecretFile;
    WebSettings Web;

    // This tick is done, with a snapshot or without one: the countdown starts again from the
    // snapshot interval.
    void RestartCountdown(std::uint32_t intervalMs) {
        SecondsLeft = static_cast<int>(intervalMs / 1000);
    }
};
