#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

#include "snapshot/file_size_text.h"  // FormatFileSize
#include "settings/runtime_settings.h"
#include "snapshot/time_text.h"  // FormatStampTime

// What the info writer needs of the main window.
class InfoSource {
  public:
    virtual ~InfoSource() = default;
    // The friendly name of the camera at this position of the main window's device list
    // (DeviceFriendlyName on VideoDevices). Outside the list, or with no list at all:
    // EListError with the position.
    virtual QString CameraName(int index) = 0;
    virtual QDateTime Now() = 0;                         // the clock
    virtual std::uint32_t SnapshotInterval() const = 0;  // the snapshot timer's interval, ms
};

// Rewrites "zornik.xml" (folderText + "zornik.xml") with ten lines, each ended by CR LF:
// camera name, time of writing, image path, base name, image size in bytes, width, height,
// "JPEG", "archivovano" or "bez archivace", interval in seconds. The image path is the name
// as formed ("\" between folder and file); width and height are 0 when the image has no
// baseline frame header.
//
// Errors, in the order met: the image can't be opened (EFOpenError "Cannot open file %s" with
// the image path; an empty path gives "Cannot open file "); the info file can't be created
// (EInOutError by the system's code: "Invalid filename" for a missing folder, ...); the camera
// position outside the device list (EListError); a failing write or rename (EInOutError).
// The new file replaces the old one whole, by a rename: whatever fails, the previous info
// file stays as it was and no temporary file is left, and a reader never sees a part.
void WriteInfoFile(const QString& folderText, const QString& imagePath, const RuntimeSettings& rs,
                   InfoSource& src, const QLocale& locale);
