#pragma once

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>

#include "common/errors.h"
#include "snapshot/info_file.h"
#include "snapshot/snapshot.h"

// The main window as the snapshot and the info writer see it: a frame to grab, a clock that
// gives the readings it is told, labels, the interval, and the device list's names.
class TestWindow : public SnapshotHost, public InfoSource {
  public:
    RuntimeSettings rs;
    QLocale locale{QLocale::Czech};
    QStringList cameras{"Zornik testovací kamera 1", "Zornik testovací kamera 2"};
    std::uint32_t interval = 15000;

    bool frameReady = false;
    Bitmap frame;
    std::function<void(Bitmap&)> grab;  // replaces the plain grab when set
    // Every grab hands out the next frame number, arrived frameAge ago, unless sameFrame.
    std::uint64_t frameNumber = 0;
    bool sameFrame = false;
    std::chrono::milliseconds frameAge{0};

    std::deque<QDateTime> readings;  // each clock reading takes the next; the last one stays
    std::function<void()> onClockRead;
    int clockReads = 0;

    QString infoLabel, pathLabel = "(nothing yet)";
    int pictureChanges = 0;
    int infoCalls = 0;
    QString infoFolderText, infoImagePath;
    ArchiveRetention retention;  // acts only when the settings set a limit

    bool GrabFrame(Bitmap& bmp, FrameStamp& stamp) override {
        if (grab)
            grab(bmp);
        else if (frameReady)
            bmp = frame;
        else
            return false;
        if (!sameFrame) ++frameNumber;
        stamp = {frameNumber, FrameStamp::Clock::now() - frameAge};
        return true;
    }
    QDateTime Now() override {
        ++clockReads;
        if (onClockRead) onClockRead();
        const QDateTime t = readings.front();
        if (readings.size() > 1) readings.pop_front();
        return t;
    }
    std::uint32_t SnapshotInterval() const override { return interval; }
    void SetInfoLabel(const QString& text) override { infoLabel = text; }
    void SetPathLabel(const QString& text) override { pathLabel = text; }
    void PictureChanged() override { ++pictureChanges; }
    // The announcement's info file, as the station's output writes it.
    void SnapshotSaved(const SavedSnapshot& snapshot) override {
        ++infoCalls;
        infoFolderText = snapshot.infoFolderText;
        infoImagePath = snapshot.info.path;
        WriteInfoFile(snapshot.infoFolderText, snapshot.info, rs, *this, locale);
    }
    ArchiveRetention* Retention() override { return &retention; }
    QString stampCamera;
    QString StampCameraName() override { return stampCamera; }
    QString CameraName(int index) override {
        if (index < 0 || index >= cameras.size()) throw EListError(index);
        return cameras[index];
    }
};
