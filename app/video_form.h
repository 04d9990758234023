#pragma once

#include <QLocale>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/error_reporter.h"
#include "common/bitmap.h"
#include "station/station.h"

class QTimer;
class TimelapseDialog;

namespace Ui {
class TVideoForm;
}

// The main window: the picture of the last snapshot (or live frames in online mode), the
// time of that snapshot, a countdown to the next one, the live preview and four controls.
// It is a view of the station, which runs without a window: its handlers are thin calls into
// the station, and the preview and online mode read the station's camera.
class TVideoForm : public QWidget, public StationView {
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
    // A context-menu item; 100 opens the settings, 101 the time-lapse dialog.
    void SysMenuCommand(unsigned commandId);

    // The user's session ends (SIGTERM, the session manager): close without waiting for
    // anybody, then end the event loop.
    void EndSession();

    // StationView: what the station shows in the window; the main load (Nacti, "load") sets
    // always-on-top and the position
    void SetAlwaysOnTop() override;
    void SetWindowTop(int top) override;
    void SetWindowLeft(int left) override;
    void SetInfoLabel(const QString& text) override;
    void SetPathLabel(const QString& text) override;
    void PictureChanged() override;
    int StampDpi() const override;
    void ShowCameraOn() override;  // btnOn disabled, btnOff and SnapShot enabled
    void ShowCameraLost() override;

    Station& TheStation() { return *station_; }
    RuntimeSettings& Settings() { return station_->Settings(); }
    SnapshotTimer& Timer1() { return station_->Timer1(); }
    Picture& ThePicture() { return station_->ThePicture(); }
    bool HasDeviceList() const { return station_->HasDeviceList(); }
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
    void SetInfoTimerText(const QString& text);

    // The countdown label's laid-out width; like the original label it grows with its text.
    static constexpr int InfoTimerWidth = 50;

    ErrorReporter& reporter_;
    const QString iniFile_;

    Bitmap onlineFrame_;  // online mode decodes into it, then swaps it in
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
    QTimer* timer2_ = nullptr;             // Timer2: the countdown timer, every second
    QPointer<TimelapseDialog> timelapse_;  // open beside the window, not modal
    // The camera, Timer1 and the snapshot's state; goes before the controls it shows in.
    std::unique_ptr<Station> station_;
};
