#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/web_adapter.h"
#include "capture/camera_watch.h"
#include "capture/device_list.h"
#include "app/error_reporter.h"
#include "capture/filter_graph.h"
#include "snapshot/folder_lock.h"
#include "snapshot/info_file.h"
#include "snapshot/picture.h"
#include "settings/main_load.h"
#include "snapshot/snapshot.h"
#include "common/snapshot_timer.h"

class QTimer;

namespace Ui {
class TVideoForm;
}

// The main window: the picture of the last snapshot (or live frames in online mode), the
// time of that snapshot, a countdown to the next one, the live preview and four controls.
// Its handlers are thin: the work lies in the settings load, the snapshot and the capture
// operations, each of which runs without a window.
class TVideoForm : public QWidget, public MainLoadTarget, public SnapshotHost, public InfoSource {
    Q_OBJECT
  public:
    // Builds the controls, then runs FormCreate; a failure there is reported and the window
    // is created all the same. iniFile is the settings file (SettingsFile()).
    TVideoForm(ErrorReporter& reporter, QString iniFile, QWidget* parent = nullptr);
    ~TVideoForm() override;

    void FormCreate();  // load the settings, find cameras, start the configured one or await it
    void FormCloseQuery(bool& canClose);  // stop the camera, store the window position
    void StartCamera();                   // preview on, wait a second, first snapshot
    void OffCamera();                     // preview off, "Kamera je vypnuta" (camera is off)
    void SnapShotClick();                 // "Udělej Snimek": take a snapshot now
    void btnOnClick();                    // "Zapni kameru" (camera on): StartCamera, Timer1 on
    void btnOffClick();                   // "Vypni kameru" (camera off): OffCamera, Timer1 off
    void Timer1Timer();                   // the snapshot timer's tick: a snapshot
    void Timer2Timer();                   // the countdown timer's tick, every second
    // Online mode (CallBack ticked), for each new frame (at most one call waiting, however
    // many frames come): the newest frame, reduced to about the picture control's size, into
    // the window's picture.
    void SampleGrabberBuffer();
    void SysMenuCommand(unsigned commandId);  // a context-menu item; 100 opens the settings

    // The user's session ends (SIGTERM, the session manager): close without waiting for
    // anybody, then end the event loop.
    void EndSession();

    // MainLoadTarget: what LoadMainSettings (the window's Nacti, "load") sets on the window
    void SetSnapshotInterval(std::uint32_t ms) override;
    void SetAlwaysOnTop() override;
    void SetWindowTop(int top) override;
    void SetWindowLeft(int left) override;

    // SnapshotHost: what TakeSnapshot needs of the window; ZapisInfo ("write info") writes
    // the info file beside the images
    bool GrabFrame(Bitmap& bmp, FrameStamp& stamp) override;
    QDateTime Now() override;
    std::uint32_t SnapshotInterval() const override;
    void SetInfoLabel(const QString& text) override;
    void SetPathLabel(const QString& text) override;
    void PictureChanged() override;
    void ZapisInfo(const QString& folderText, const InfoImage& image) override;
    int StampDpi() const override;
    ArchiveRetention* Retention() override { return &retention_; }
    AfterSnapshotCommand* Command() override { return &command_; }

    // InfoSource
    QString CameraName(int index) override;

    RuntimeSettings& Settings() { return rs_; }
    SnapshotTimer& Timer1() { return *timer1_; }
    Picture& ThePicture() { return picture_; }
    bool HasDeviceList() const { return devices_ != nullptr; }
    bool HasSettingsItem() const { return settingsItem_; }
    bool Closed() const { return closed_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // Shift+F10 opens the context menu

  private:
    void BuildControls();
    void WireEvents();
    void DefaultSysCommand(unsigned commandId);
    // The main load; each value it could not use is reported.
    void LoadSettings();
    // Temporary files a crash left beside the settings file and in the snapshot folder.
    void RemoveOwnLeftovers();
    void SetInfoTimerText(const QString& text);
    void CameraLost(const QString& message);
    void ShowCameraOn();  // btnOn disabled, btnOff and SnapShot enabled
    // The configured camera did not start: "Kamera nedodává obraz", and the watch awaits it.
    void AwaitCamera();
    void CameraStarted(const QString& message);  // the awaited camera runs

    // The countdown label's laid-out width; like the original label it grows with its text.
    static constexpr int InfoTimerWidth = 50;

    ErrorReporter& reporter_;
    const QString iniFile_;
    const QLocale locale_ = QLocale::system();

    RuntimeSettings rs_;
    Picture picture_;
    FilterGraph filterGraph_;
    CameraWatch cameraWatch_{filterGraph_};  // after the graph: it goes first
    std::unique_ptr<DeviceList> devices_;    // VideoDevices
    Bitmap onlineFrame_;                     // online mode decodes into it, then swaps it in
    FolderLock folderLock_;                  // the snapshot folder, while snapshotting into it
    ArchiveRetention retention_;
    AfterSnapshotCommand command_;
    std::unique_ptr<WebAdapter> web_;  // the HTTP server; goes before the camera stops
    bool settingsItem_ = false;
    bool closed_ = false;

    // The controls, built from video_form.ui under their form names:
    //   Image        the picture: the last snapshot, or live frames in online mode
    //   lPath        the snapshot folder (Folder)
    //   Label1       caption "Aktuální snímek:" (current snapshot)
    //   lInfo        the time of the last snapshot, or "Kamera je vypnuta" (camera is off)
    //   lblb         caption "Další snímek za" (next snapshot in)
    //   lInfoTimer   the countdown to the next snapshot
    //   VideoWindow  the live preview
    //   SnapShot     button "Udělej Snimek" (take a snapshot now): SnapShotClick
    //   CallBack     check box "On-line režim" (online mode: every frame into Image)
    //   btnOff       button "Vypni kameru" (camera off): btnOffClick
    //   btnOn        button "Zapni kameru" (camera on): btnOnClick
    std::unique_ptr<Ui::TVideoForm> ui_;
    SnapshotTimer* timer1_ = nullptr;  // Timer1: the snapshot timer, every interval
    QTimer* timer2_ = nullptr;         // Timer2: the countdown timer, every second
};
