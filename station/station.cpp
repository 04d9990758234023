#include "station/station.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <exception>
#include <utility>

#include "common/errors.h"
#include "common/leftovers.h"
#include "settings/ini_file.h"
#include "settings/setting_keys.h"
#include "snapshot/failures.h"
#include "snapshot/image_names.h"
#include "station/outputs.h"
#include "station/stored_controls_apply.h"

Station::Station(FailureReport& reports, QString iniFile, StationView& view, QObject* parent)
    : QObject(parent),
      reports_(reports),
      iniFile_(std::move(iniFile)),
      view_(view),
      camera_(std::make_unique<Camera>()) {
    timer1_ = new SnapshotTimer(this);
    connect(timer1_, &SnapshotTimer::timeout, this,
            [this] { reports_.RunRepeated([this] { Snapshot(); }); });
    // A lost camera is reported (also without a display, each loss), its return noted.
    connect(camera_.get(), &Camera::lost, this, &Station::CameraLost);
    // A camera that was unplugged or lost power forgot its controls: they are set again.
    connect(camera_.get(), &Camera::back, this, [this](const QString& message) {
        reports_.Note(message);
        CameraWorks();
        reports_.Run([this] { ApplyControls(); });
    });
    connect(camera_.get(), &Camera::started, this, [this](const QString& message) {
        reports_.Run([this, message] { CameraStarted(message); });
    });
    connect(camera_.get(), &Camera::stateChanged, this, [this] {
        const Camera::State now = camera_->state();
        if (now == shownState_) return;
        shownState_ = now;
        emit cameraStateChanged(now);
    });
    outputs_ = MakeOutputs(*this);
}

Station::~Station() {
    // Nothing the camera tells from here on reaches a station going away.
    camera_->disconnect(this);
}

void Station::Prepare() {
    // A value that cannot be used (an interval that is no number) must not lock the user out:
    // it is reported, and the station goes on with everything else the file holds.
    LoadSettings();
    RemoveLeftovers(QFileInfo(iniFile_).absolutePath());
    RemoveLeftovers(FilePath(rs_.Folder));
    // A service's log, or a terminal without a desktop, says at once where to look and how to end.
    if (reports_.Headless())
        reports_.Note(tr("Snímky se ukládají do %1; Ctrl+C (nebo SIGTERM) program ukončí.")
                          .arg(QDir(FilePath(rs_.Folder)).absolutePath()));
}

void Station::StartConfiguredCamera() {
    devices_ = std::make_unique<DeviceList>();
    // A program left alone must not stay without its camera: one that is missing or fails to
    // start now is reported once, awaited, and started as soon as it is there.
    if (devices_->Count() > 0) {
        const auto awaitFailed = qScopeGuard([this] {
            if (!camera_->Running()) AwaitCamera();
        });
        try {
            StartCamera();
        } catch (...) {
            // Reported by the caller; the awaited camera's start ends it.
            if (!camera_->Running())
                cameraFailures_ << FailureReport::MessageOf(std::current_exception());
            throw;
        }
    } else {
        AwaitCamera();
        cameraFailures_ << NoPictureText();
        reports_.Report(NoPictureText());
    }
}

void Station::LoadSettings() {
    for (const QString& problem : LoadMainSettings(iniFile_, rs_, *this)) reports_.Report(problem);
    camera_->SetOrientation(rs_.FrameOrientation);
}

void Station::ReloadSettings() {
    const int camera = rs_.CameraIndex;
    const int format = rs_.FormatIndex;
    LoadSettings();
    if (rs_.CameraIndex == camera && rs_.FormatIndex == format) return;
    if (camera_->state() == Camera::State::Off || !devices_) return;
    // The dialog numbered the cameras as they are listed now.
    devices_->RefreshDevices();
    camera_->Switch(devices_.get(), rs_.CameraIndex, rs_.FormatIndex);
}

void Station::StartCamera() {
    camera_->Start(devices_.get(), rs_.CameraIndex, rs_.FormatIndex);
    ApplyControls();
    view_.ShowCameraOn();
    // The camera's first frames arrive meanwhile; the station waits on purpose.
    QThread::msleep(1000);
    Snapshot();
}

void Station::AwaitCamera() {
    camera_->Await(rs_.CameraIndex, rs_.FormatIndex);
    SetInfoLabel(NoPictureText());
}

// The awaited camera delivers: the station goes on as after "Zapni kameru", without the wait
// (the first frame is there already).
void Station::CameraStarted(const QString& message) {
    reports_.Note(message);
    CameraWorks();
    ApplyControls();
    // The list of the start lacks the camera that came since; the info file names it from here.
    if (devices_) devices_->RefreshDevices();
    view_.ShowCameraOn();
    const auto enableTimer = qScopeGuard([this] { timer1_->setEnabled(true); });
    Snapshot();
}

void Station::ApplyControls() {
    const GstDevicePtr& device = camera_->Graph().Device();
    for (const QString& problem : ApplyStoredControls(device.get(), iniFile_)) {
        if (controlProblems_.contains(problem)) continue;
        controlProblems_ << problem;
        reports_.Report(problem);
    }
}

void Station::CameraLost(const QString& message) {
    SetInfoLabel(NoPictureText());
    view_.ShowCameraLost();
    // Each loss is news, however soon it follows the last one; its return is told as well.
    reports_.ReportEvent(message);
    if (!cameraFailures_.contains(message)) cameraFailures_ << message;
}

void Station::CameraWorks() {
    for (const QString& failure : std::exchange(cameraFailures_, {})) reports_.Ended(failure);
}

void Station::TurnOn() {
    // Once the camera runs, the timed snapshots run too, even when the first snapshot fails
    // (a missing folder, say): that failure is reported and the next tick tries again.
    const auto enableTimer = qScopeGuard([this] {
        if (camera_->Running()) timer1_->setEnabled(true);
    });
    // A failed try while the camera is awaited does not end the wait.
    const auto keepAwaiting = qScopeGuard([this, awaited = camera_->Awaiting()] {
        if (awaited && !camera_->Running()) AwaitCamera();
    });
    StartCamera();
}

void Station::Snapshot() {
    // Another copy of the program that snapshots into the same folder keeps it: this copy
    // writes nothing there (the other's images stay whole) and says so once.
    switch (folderLock_.Take(FilePath(rs_.Folder))) {
        case FolderLock::Claim::Ours:
            break;
        case FolderLock::Claim::InUse:
            rs_.RestartCountdown(SnapshotInterval());
            throw ZornikError(FolderLock::InUseMessage(rs_.Folder));
        case FolderLock::Claim::StillInUse:
            rs_.RestartCountdown(SnapshotInterval());
            throw ReportedAlready();
    }
    TakeSnapshot(picture_, rs_, *this, locale_);
}

void Station::Close() {
    // No snapshot after the camera stopped, not even a tick that was already due.
    timer1_->setEnabled(false);
    devices_.reset();
    camera_->Stop();
}

void Station::StorePosition(int top, int left) {
    IniFile file(iniFile_);
    SettingsWrite ini(file);
    ini.Set(keys::WindowsTop, top);
    ini.Set(keys::WindowsLeft, left);
    ini.Commit();
}

void Station::SetSnapshotInterval(std::uint32_t ms) { timer1_->setInterval(ms); }

bool Station::GrabFrame(Bitmap& bmp, FrameStamp& stamp) { return camera_->GrabFrame(bmp, stamp); }

QDateTime Station::Now() { return QDateTime::currentDateTime(); }

std::uint32_t Station::SnapshotInterval() const { return timer1_->interval(); }

void Station::SetInfoLabel(const QString& text) {
    view_.SetInfoLabel(text);
    // Without a window nobody reads the label: a camera that delivers no picture is a failing
    // condition for the log, unless the camera's watch tells of it (its loss with the
    // camera's own error, its return, a camera awaited) - one line for each loss, not two.
    if (reports_.Headless() && text == NoPictureText() && !camera_->Watching())
        reports_.Report(text);
}

void Station::TellSnapshotHours(const QString& text) {
    view_.SetInfoLabel(text);
    reports_.Log(text);
}

// Announced once to every output, each on its own: a failing output costs the others nothing.
void Station::SnapshotSaved(const SavedSnapshot& snapshot) {
    auto announced = std::make_shared<SavedSnapshot>(snapshot);
    announced->camera = StampCameraName();
    announced->cameraState = CameraStateName(camera_->state());
    last_ = announced;
    Failures failures;
    for (const std::unique_ptr<SnapshotOutput>& output : outputs_)
        failures.Run([&] { output->SnapshotSaved(*announced); });
    emit snapshotSaved(last_);
    failures.RaiseAny();
}

QString Station::StampCameraName() {
    try {
        return CameraName(rs_.CameraIndex);
    } catch (const ZornikError&) {
        return {};  // no device list, or the camera not in it: no name
    }
}

QString Station::CameraName(int index) {
    if (!devices_) throw EListError(index);
    return devices_->DeviceFriendlyName(index);
}

QString CameraStateName(Camera::State state) {
    switch (state) {
        case Camera::State::Running:
            return QStringLiteral("running");
        case Camera::State::Lost:
            return QStringLiteral("lost");
        case Camera::State::Absent:
            return QStringLiteral("absent");
        case Camera::State::Off:
            break;
    }
    return QStringLiteral("off");
}
