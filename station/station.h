#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/camera.h"
#include "capture/device_list.h"
#include "common/snapshot_timer.h"
#include "settings/main_load.h"
#include "snapshot/archive_retention.h"
#include "snapshot/folder_lock.h"
#include "snapshot/info_file.h"
#include "snapshot/picture.h"
#include "snapshot/snapshot.h"
#include "station/failure_report.h"
#include "station/snapshot_output.h"
#include "station/station_view.h"

// The camera station without a window: the camera, the snapshot timer (Timer1), the snapshot
// folder's lock, the archive's retention and the outputs that act on each saved snapshot (the
// info file, the command after it, ...). The window and the program without a window are both
// views of it; every failure goes through the one FailureReport.
class Station : public QObject, public MainLoadTarget, public SnapshotHost, public InfoSource {
    Q_OBJECT
  public:
    // iniFile is the settings file (SettingsFile()); nothing is read before Prepare.
    Station(FailureReport& reports, QString iniFile, StationView& view, QObject* parent = nullptr);
    ~Station() override;

    // The main load and the clean-up of the program's own temporaries; without a display, one
    // line saying where the snapshots go.
    void Prepare();
    // Finds the cameras and starts the configured one, or awaits it when it is missing or
    // fails to start (reported once).
    void StartConfiguredCamera();
    void LoadSettings();  // the main load; each value it could not use is reported
    void StartCamera();   // the camera on, a second's wait, the first snapshot
    void TurnOn();        // StartCamera, then the timed snapshots (also when that snapshot fails)
    void StopCamera() { camera_->Stop(); }
    void Snapshot();  // a snapshot now, unless another copy holds the folder
    // The settings file changed (the dialog's OK): the main load again, and a camera or format
    // line other than the one the camera runs takes effect at once, without waiting for the
    // camera (as after a loss); a camera switched off starts with it when switched on.
    void ReloadSettings();
    // The end: no snapshot from here on, the camera stopped, the device list gone.
    void Close();
    // One more output, after those MakeOutputs made (an output that needs more than the
    // station, such as a server's address).
    void AddOutput(std::unique_ptr<SnapshotOutput> output) {
        outputs_.push_back(std::move(output));
    }
    // Stores where the window stood, for the next start.
    void StorePosition(int top, int left);

    Camera& TheCamera() { return *camera_; }
    Camera::State CameraState() const { return camera_->state(); }
    // The failing conditions reported and not recovered yet.
    QStringList ActiveFailures() const { return reports_.Active(); }
    // The last snapshot announced, or null.
    std::shared_ptr<const SavedSnapshot> LastSnapshot() const { return last_; }

    RuntimeSettings& Settings() { return rs_; }
    SnapshotTimer& Timer1() { return *timer1_; }
    Picture& ThePicture() { return picture_; }
    bool HasDeviceList() const { return devices_ != nullptr; }
    FailureReport& Reports() { return reports_; }
    const QString& IniPath() const { return iniFile_; }

    // MainLoadTarget
    void SetSnapshotInterval(std::uint32_t ms) override;
    void SetAlwaysOnTop() override { view_.SetAlwaysOnTop(); }
    void SetWindowTop(int top) override { view_.SetWindowTop(top); }
    void SetWindowLeft(int left) override { view_.SetWindowLeft(left); }

    // SnapshotHost
    bool GrabFrame(Bitmap& bmp, FrameStamp& stamp) override;
    QDateTime Now() override;
    std::uint32_t SnapshotInterval() const override;
    void SetInfoLabel(const QString& text) override;
    void SetPathLabel(const QString& text) override { view_.SetPathLabel(text); }
    void PictureChanged() override { view_.PictureChanged(); }
    void SnapshotSaved(const SavedSnapshot& snapshot) override;
    int StampDpi() const override { return view_.StampDpi(); }
    ArchiveRetention* Retention() override { return &retention_; }
    DailyWindowWatch* SnapshotHoursWatch() override { return &hoursWatch_; }
    void TellSnapshotHours(const QString& text) override;

    // InfoSource
    QString CameraName(int index) override;
    QString StampCameraName() override;

  signals:
    // The camera started, was lost, came back, was switched off or is awaited.
    void cameraStateChanged(Camera::State state);
    // A snapshot was announced to the outputs.
    void snapshotSaved(std::shared_ptr<const SavedSnapshot> snapshot);

  private:
    // The configured camera did not start: "Kamera nedodává obraz", and the camera awaits it.
    void AwaitCamera();
    void CameraStarted(const QString& message);  // the awaited camera runs
    void CameraLost(const QString& message);
    // The camera delivers (again): the failures its absence caused have ended.
    void CameraWorks();
    // The camera's stored controls set again; a problem is reported the first time only.
    void ApplyControls();

    FailureReport& reports_;
    const QString iniFile_;
    StationView& view_;
    const QLocale locale_ = QLocale::system();

    RuntimeSettings rs_;
    Picture picture_;
    std::unique_ptr<Camera> camera_;
    std::unique_ptr<DeviceList> devices_;  // VideoDevices
    FolderLock folderLock_;                // the snapshot folder, while snapshotting into it
    ArchiveRetention retention_;
    DailyWindowWatch hoursWatch_;
    std::vector<std::unique_ptr<SnapshotOutput>> outputs_;
    std::shared_ptr<const SavedSnapshot> last_;
    Camera::State shownState_ = Camera::State::Off;
    QStringList cameraFailures_;       // reported failures that end when the camera delivers
    QStringList controlProblems_;      // reported already
    SnapshotTimer* timer1_ = nullptr;  // Timer1: the snapshot timer, every interval
};

// The camera state as a word for logs and outputs: "running", "lost", "off", "absent".
QString CameraStateName(Camera::State state);
