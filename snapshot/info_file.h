#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

#include "snapshot/file_size_text.h"  // FormatFileSize
#include "settings/runtime_settings.h"
#include "snapshot/snapshot_clock.h"
#include "snapshot/time_text.h"  // FormatStampTime

// What the info writer needs of the main window.
class InfoSource : public virtual SnapshotClock {
  public:
    virtual ~InfoSource() = default;
    // The friendly name of the camera at this position of the main window's device list
    // (DeviceFriendlyName on VideoDevices). Outside the list, or with no list at all:
    // EListError with the position.
    virtual QString CameraName(int index) = 0;
};

// The image the info file describes: its name as formed ("\" between folder and file; empty
// when the snapshot saved none) and the facts of the JPEG data the snapshot encoded. The file
// is never opened again to learn them: by then anything may stand under that name (a FIFO
// would block the program for good).
struct InfoImage {
    QString path;
    std::int64_t size = 0;  // bytes
    int width = 0;
    int height = 0;
};

// Rewrites "zornik.xml" (folderText + "zornik.xml") with ten lines, each ended by CR LF:
// camera name, time of writing, image path, base name, image size in bytes (the low 32 bits,
// signed), width, height, "JPEG", "archivovano" or "bez archivace", interval in seconds.
//
// Errors, in the order met: no image (EFOpenError "Cannot open file " with the empty path);
// the info file can't be created (EInOutError by the system's code: "Invalid filename" for a
// missing folder, ...; anything there but a regular file or a link is never replaced, a link
// is replaced as a name and its target is never written); the camera position outside the
// device list (EListError); a failing write or rename (EInOutError). The new file replaces the
// old one whole, by a rename: whatever fails, the previous info file stays as it was and no
// temporary file is left, and a reader never sees a part.
void WriteInfoFile(const QString& folderText, const InfoImage& image, const RuntimeSettings& rs,
                   InfoSource& src, const QLocale& locale);
