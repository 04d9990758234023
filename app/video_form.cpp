#include "app/video_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <exception>

#include "app/countdown.h"
#include "common/errors.h"
#include "snapshot/image_names.h"
#include "common/leftovers.h"
#include "settings/ini_file.h"
#include "settings/setting_keys.h"
#include "settings/label_fit.h"
#include "app/picture_view.h"
#include "app/preview_view.h"
#include "settings/setting_dialog.h"
#include "app/system_menu.h"
#include "ui_video_form.h"

TVideoForm::TVideoForm(ErrorReporter& reporter, QString iniFile, QWidget* parent)
    : QWidget(parent), reporter_(reporter), iniFile_(std::move(iniFile)) {
    ui_ = std::make_unique<Ui::TVideoForm>();
    BuildControls();
    timer1_ = new SnapshotTimer(this);
    timer2_ = new QTimer(this);
    timer2_->setInterval(1000);
    WireEvents();
    timer2_->start();
    reporter_.SetBoxParent(this);
    command_.SetSink([this](const QString& message) { reporter_.Report(message); });
    web_ = std::make_unique<WebAdapter>(reporter_, filterGraph_, cameraWatch_, [this] {
        return devices_ && rs_.CameraIndex >= 0 && rs_.CameraIndex < devices_->Count()
                   ? devices_->DeviceFriendlyName(rs_.CameraIndex)
                   : QString();
    });
    reporter_.Run([this] { FormCreate(); });
}

TVideoForm::~TVideoForm() {
    // Frames must stop reaching this object before its members go.
    cameraWatch_.Stop();
    reporter_.Run([this] { filterGraph_.StopPreview(); });
    reporter_.SetBoxParent(nullptr);
}

void TVideoForm::WireEvents() {
    auto handle = [this](auto handler) {
        return [this, handler] { reporter_.Run([this, handler] { (this->*handler)(); }); };
    };
    connect(ui_->SnapShot, &QPushButton::clicked, this, handle(&TVideoForm::SnapShotClick));
    connect(ui_->btnOn, &QPushButton::clicked, this, handle(&TVideoForm::btnOnClick));
    connect(ui_->btnOff, &QPushButton::clicked, this, handle(&TVideoForm::btnOffClick));
    connect(timer1_, &SnapshotTimer::timeout, this,
            [this] { reporter_.RunRepeated([this] { Timer1Timer(); }); });
    connect(timer2_, &QTimer::timeout, this, handle(&TVideoForm::Timer2Timer));

    // The streaming thread only hands frames over; both the preview and online mode decode
    // here, once per notification, reduced to their controls' sizes.
    connect(&filterGraph_.Preview(), &PreviewFeed::frameReady, this, [this] {
        ui_->VideoWindow->update();
        SampleGrabberBuffer();
    });
    // A lost camera is reported (a box and standard error), its return noted on standard error.
    connect(&cameraWatch_, &CameraWatch::cameraLost, this, &TVideoForm::CameraLost);
    connect(&cameraWatch_, &CameraWatch::cameraBack, this,
            [this](const QString& message) { reporter_.Note(message); });
    connect(&cameraWatch_, &CameraWatch::cameraStarted, this, [this](const QString& message) {
        reporter_.Run([this, message] { CameraStarted(message); });
    });
    ui_->VideoWindow->SetFrameSource([this](QImage& out) {
        return filterGraph_.Running() && filterGraph_.Preview().Latest(out);
    });
}

void TVideoForm::FormCreate() {
    // A value that cannot be used (an interval that is no number) must not lock the user out:
    // it is reported, and the window goes on with everything else the file holds.
    LoadSettings();
    RemoveOwnLeftovers();
    // A service's log, or a terminal without a desktop, says at once where to look and how to end.
    if (reporter_.Headless())
        reporter_.Note(tr("Snímky se ukládají do %1; Ctrl+C (nebo SIGTERM) program ukončí.")
                           .arg(QDir(FilePath(rs_.Folder)).absolutePath()));
    settingsItem_ = true;  // the separator and "Nastaveni" join the system menu
    devices_ = std::make_unique<DeviceList>();
    // A program left alone must not stay without its camera: one that is missing or fails to
    // start now is reported once, awaited, and started as soon as it is there.
    if (devices_->Count() > 0) {
        const auto awaitFailed = qScopeGuard([this] {
            if (!filterGraph_.Running()) AwaitCamera();
        });
        StartCamera();
    } else {
        AwaitCamera();
        reporter_.Report(NoPictureText());
    }
    SetInfoTimerText(QStringLiteral("?"));
    SetElidedPath(ui_->lPath, rs_.Folder);
}

void TVideoForm::LoadSettings() {
    for (const QString& problem : LoadMainSettings(iniFile_, rs_, *this)) reporter_.Report(problem);
    web_->Follow(rs_.Web);
}

void TVideoForm::RemoveOwnLeftovers() {
    RemoveLeftovers(QFileInfo(iniFile_).absolutePath());
    RemoveLeftovers(FilePath(rs_.Folder));
}

void TVideoForm::StartCamera() {
    cameraWatch_.Stop();
    filterGraph_.StartPreview(devices_.get(), rs_.CameraIndex, rs_.FormatIndex);
    cameraWatch_.Watch();
    ShowCameraOn();
    // The camera's first frames arrive meanwhile; the window waits on purpose.
    QThread::msleep(1000);
    SnapShotClick();
}

void TVideoForm::ShowCameraOn() {
    ui_->btnOn->setEnabled(false);
    ui_->btnOff->setEnabled(true);
    ui_->SnapShot->setEnabled(true);
}

void TVideoForm::AwaitCamera() {
    cameraWatch_.Await(rs_.CameraIndex, rs_.FormatIndex);
    SetInfoLabel(NoPictureText());
}

// The awaited camera delivers: the window goes on as after "Zapni kameru", without the wait
// (the first frame is there already).
void TVideoForm::CameraStarted(const QString& message) {
    reporter_.Note(message);
    // The list of the start lacks the camera that came since; the info file names it from here.
    if (devices_) devices_->RefreshDevices();
    ShowCameraOn();
    const auto enableTimer = qScopeGuard([this] { timer1_->setEnabled(true); });
    SnapShotClick();
}

void TVideoForm::OffCamera() {
    ui_->CallBack->setChecked(false);
    cameraWatch_.Stop();
    filterGraph_.StopPreview();
    ui_->VideoWindow->update();
    SetInfoLabel(tr("Kamera je vypnuta"));
    ui_->btnOff->setEnabled(false);
    ui_->btnOn->setEnabled(true);
    ui_->SnapShot->setEnabled(false);
}

void TVideoForm::SnapShotClick() {
    // Another copy of the program that snapshots into the same folder keeps it: this copy
    // writes nothing there (the other's images stay whole) and says so once.
    switch (folderLock_.Take(FilePath(rs_.Folder))) {
        case FolderLock::Claim::Ours:
            break;
        case FolderLock::Claim::InUse:
            rs_.SecondsLeft = static_cast<int>(timer1_->interval() / 1000);
            throw ZornikError(FolderLock::InUseMessage(rs_.Folder));
        case FolderLock::Claim::StillInUse:
            rs_.SecondsLeft = static_cast<int>(timer1_->interval() / 1000);
            throw ReportedAlready();
    }
    TakeSnapshot(picture_, rs_, *this, locale_);
}

void TVideoForm::btnOnClick() {
    // Once the camera runs, the timed snapshots run too, even when the first snapshot fails
    // (a missing folder, say): that failure is reported and the next tick tries again.
    const auto enableTimer = qScopeGuard([this] {
        if (filterGraph_.Running()) timer1_->setEnabled(true);
    });
    // A failed try while the camera is awaited does not end the wait.
    const auto keepAwaiting = qScopeGuard([this, awaited = cameraWatch_.Awaiting()] {
        if (awaited && !filterGraph_.Running()) AwaitCamera();
    });
    StartCamera();
}

void TVideoForm::btnOffClick() {
    OffCamera();
    timer1_->setEnabled(false);
}

void TVideoForm::Timer1Timer() { SnapShotClick(); }

void TVideoForm::Timer2Timer() {
    rs_.SecondsLeft = CountdownStep(rs_.SecondsLeft);
    SetInfoTimerText(CountdownText(rs_.SecondsLeft));
}

void TVideoForm::SampleGrabberBuffer() {
    if (!ui_->CallBack->isChecked()) return;
    if (!filterGraph_.GrabReduced(onlineFrame_, ui_->Image->width(), ui_->Image->height())) return;
    {
        std::lock_guard<std::mutex> guard(picture_.lock);
        std::swap(picture_.bitmap, onlineFrame_);
    }
    ui_->Image->UpdateUncovered();
}

void TVideoForm::SysMenuCommand(unsigned commandId) {
    if (commandId == SettingsMenuId) {
        std::exception_ptr failure;
        try {
            TfrmSet dialog(this, iniFile_);
            // The dialog's failures follow the window's rules for messages.
            dialog.SetErrorSink(
                [this](const std::exception& e) { reporter_.Report(QString::fromUtf8(e.what())); });
            dialog.exec();
        } catch (...) {
            failure = std::current_exception();
        }
        LoadSettings();
        if (failure) std::rethrow_exception(failure);
    }
    DefaultSysCommand(commandId);
}

void TVideoForm::DefaultSysCommand(unsigned commandId) {
    switch (DefaultSysAction(commandId)) {
        case SysAction::Move:
            if (QWindow* window = windowHandle()) window->startSystemMove();
            break;
        case SysAction::Minimize:
            showMinimized();
            break;
        case SysAction::Close:
            close();
            break;
        case SysAction::Restore:
            showNormal();
            break;
        case SysAction::None:
            break;
    }
}

void TVideoForm::FormCloseQuery(bool& canClose) {
    // No snapshot after the camera stopped and the position was stored, not even a tick that
    // was already due.
    timer1_->setEnabled(false);
    ui_->CallBack->setChecked(false);
    devices_.reset();
    cameraWatch_.Stop();
    filterGraph_.StopPreview();
    ui_->VideoWindow->update();
    IniFile file(iniFile_);
    SettingsWrite ini(file);
    ini.Set(keys::WindowsTop, y());
    ini.Set(keys::WindowsLeft, x());
    ini.Commit();
    canClose = true;
}

void TVideoForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    // A failed step (the position write into a read-only folder) is shown, and the window
    // closes all the same: a program that cannot be closed is worse than a lost position.
    reporter_.Run([&] { FormCloseQuery(canClose); });
    closed_ = true;
    event->accept();
}

void TVideoForm::EndSession() {
    reporter_.SetUnattended();
    if (!closed_) close();
    QCoreApplication::exit(0);
}

void TVideoForm::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    FillSystemMenu(menu, SystemMenuItems(isMinimized(), settingsItem_));
    if (QAction* chosen = menu.exec(event->globalPos())) {
        const unsigned id = chosen->data().toUInt();
        reporter_.Run([this, id] { SysMenuCommand(id); });
    }
}

void TVideoForm::keyPressEvent(QKeyEvent* event) {
    // The keyboard's other way to the context menu, beside the Menu key; opened where the
    // Menu key opens it, on the control with the focus.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QWidget* target = focusWidget() ? focusWidget() : this;
        const QPoint at = target->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &menuEvent);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TVideoForm::SetSnapshotInterval(std::uint32_t ms) { timer1_->setInterval(ms); }

void TVideoForm::SetAlwaysOnTop() {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    // The flag re-creates the native window, which hides it; the context menu and the preview
    // are ordinary widgets of this window and come back with it.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown) show();
}

void TVideoForm::SetWindowTop(int top) { move(x(), top); }
void TVideoForm::SetWindowLeft(int left) { move(left, y()); }

bool TVideoForm::GrabFrame(Bitmap& bmp, FrameStamp& stamp) {
    return cameraWatch_.GrabFrame(bmp, stamp);
}

void TVideoForm::CameraLost(const QString& message) {
    SetInfoLabel(NoPictureText());
    ui_->VideoWindow->update();
    // Each loss is news, however soon it follows the last one; its return is told as well.
    reporter_.ReportEvent(message);
}

QDateTime TVideoForm::Now() { return QDateTime::currentDateTime(); }
std::uint32_t TVideoForm::SnapshotInterval() const { return timer1_->interval(); }
void TVideoForm::SetInfoLabel(const QString& text) {
    SetFittedText(ui_->lInfo, text);
    // Without a window nobody reads the label: a camera that delivers no picture is a failing
    // condition for the log, unless the camera's watch tells of it (its loss with the
    // camera's own error, its return, a camera awaited) - one line for each loss, not two.
    if (reporter_.Headless() && text == NoPictureText() && !cameraWatch_.Watching())
        reporter_.Report(text);
}
void TVideoForm::SetInfoTimerText(const QString& text) {
    SetGrowingText(ui_->lInfoTimer, text, InfoTimerWidth);
}
void TVideoForm::SetPathLabel(const QString& text) { SetElidedPath(ui_->lPath, text); }
void TVideoForm::PictureChanged() { ui_->Image->update(); }

void TVideoForm::ZapisInfo(const QString& folderText, const InfoImage& image) {
    web_->SnapshotSaved(image);
    WriteInfoFile(folderText, image, rs_, *this, locale_);
}

int TVideoForm::StampDpi() const { return logicalDpiY(); }

QString TVideoForm::CameraName(int index) {
    if (!devices_) throw EListError(index);
    return devices_->DeviceFriendlyName(index);
}
