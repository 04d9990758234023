#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

#include "snapshot/after_snapshot_command.h"
#include "snapshot/archive_retention.h"
#include "snapshot/daily_window.h"
#include "common/bitmap.h"
#include "snapshot/info_file.h"
#include "snapshot/picture.h"
#include "snapshot/saved_snapshot.h"
#include "snapshot/snapshot_clock.h"
#include "settings/runtime_settings.h"

// What the snapshot needs of the main window.
class SnapshotHost : public virtual SnapshotClock {
  public:
    virtual ~SnapshotHost() = default;
    // Copies the camera's latest frame into bmp and tells which frame it was and when it
    // arrived (FilterGraph::GrabFrame(bmp, stamp)); false, with bmp untouched, when there is
    // none or the camera is lost. Called without the picture lock held, so the grabber's lock
    // is never awaited under the picture lock (frame delivery takes them the other way).
    virtual bool GrabFrame(Bitmap& bmp, FrameStamp& stamp) = 0;
    virtual void SetInfoLabel(const QString& text) = 0;  // lInfo
    virtual void SetPathLabel(const QString& text) = 0;  // lPath
    virtual void PictureChanged() = 0;                   // repaint Image (the picture lock is free)
    // The snapshot's images are written: it is announced, once, to whatever acts on it (the
    // info file, the command, ...). Each of their failures is raised as a ZornikError.
    virtual void SnapshotSaved(const SavedSnapshot& snapshot) = 0;
    // The screen's logical resolution, which sets the stamp's pixel size.
    virtual int StampDpi() const { return 96; }
    // The camera's name for the stamp's %k; empty when unknown.
    virtual QString StampCameraName() { return {}; }
    // What lasts from one snapshot to the next for the archive's limits; without it (nullptr)
    // they are not acted on.
    virtual ArchiveRetention* Retention() { return nullptr; }
    // What lasts from one snapshot to the next for the daily window; without it (nullptr) the
    // window is not acted on.
    virtual DailyWindowWatch* SnapshotHoursWatch() { return nullptr; }
    // The daily window closed or opened: text says so, once (lInfo, and the log without a window).
    virtual void TellSnapshotHours(const QString& text) { SetInfoLabel(text); }
};

// What lInfo shows when a snapshot finds no new frame: the camera is not delivering.
QString NoPictureText();

// Takes a snapshot: stamps the time (first clock reading) on the latest frame in the picture,
// encodes it once at quality 80 and saves the single image and/or the archive image (its name
// from a second clock reading, after the single image's save), restarts the countdown, shows
// the folder and announces the snapshot (SnapshotHost::SnapshotSaved) with the encoded data,
// the images written and the last one's size and dimensions.
//
// The frame is grabbed into a bitmap of the snapshot's own and swapped into the picture under
// the picture lock, which is held until the encoder has its copy of the stamped picture.
//
// With archive limits set (RuntimeSettings::ArchiveMaxFiles, ArchiveMaxDays), the archive
// images beyond them are deleted right after the archive save; a deletion that fails is
// raised as an error only after everything else of the snapshot is done, once (see
// ArchiveRetention). The announcement follows also when a later step failed. The stamp's size
// follows RuntimeSettings::StampSize.
//
// Outside the daily window (RuntimeSettings::SnapshotHours, with the host's watch) nothing is
// grabbed, stamped or saved; the countdown and the path label change as usual, and the
// window's closing and opening are told once each (TellSnapshotHours). Without the window's
// keys the clock is not read for it.
//
// Only a new frame makes a snapshot: when the grab copies nothing, or its frame is not newer
// than the one saved last (Picture::saved) or older than kFrameStaleAfter (a camera that is
// lost or stalled), nothing is stamped, encoded, created or replaced and nothing is
// announced; lInfo shows NoPictureText(), and the countdown and the path label change as
// usual.
//
// Each image is saved or reported on its own: a single image that can't be written (a link
// into a missing folder or a full disk) does not cost the archive image, nor the other way
// round. A file that failed to be written stays as it was. Failures (EFCreateError "Cannot
// create file %s: <system reason>" with the name as a path, an EInOutError of a failing
// write, the announcement's errors) are raised once the snapshot is done: the one failure as it
// was, several as one ZornikError with a line each; a second failure of the same kind and
// system error as an earlier one (both images in a missing folder) is one cause, reported
// once. lInfo (the stamp's time), the path label and the announcement follow only when at least
// one image was saved, or no save was asked for (the info file then raises "Cannot open file
// "): a snapshot that saved nothing leaves lInfo as it was. EJPEG ends the snapshot before any file
// is touched. An archive image is never replaced: when its name is taken, "-2", "-3", ... follow
// the time.
void TakeSnapshot(Picture& picture, RuntimeSettings& rs, SnapshotHost& host, const QLocale& locale);
