#include "app/video_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <exception>

#include "app/countdown.h"
#include "settings/label_fit.h"
#include "app/picture_view.h"
#include "app/preview_view.h"
#include "settings/setting_dialog.h"
#include "app/system_menu.h"
#include "app/timelapse_dialog.h"
#include "ui_video_form.h"

TVideoForm::TVideoForm(ErrorReporter& reporter, QString iniFile, QWidget* parent)
    : QWidget(parent), reporter_(reporter), iniFile_(std::move(iniFile)) {
    ui_ = std::make_unique<Ui::TVideoForm>();
    station_ = std::make_unique<Station>(reporter_, iniFile_, *this);
    BuildControls();
    timer2_ = new QTimer(this);
    timer2_->setInterval(1000);
    WireEvents();
    timer2_->start();
    reporter_.SetBoxParent(this);
    reporter_.Run([this] { FormCreate(); });
}

TVideoForm::~TVideoForm() {
    // Frames must stop reaching this object before its members go.
    station_.reset();
    reporter_.SetBoxParent(nullptr);
}

void TVideoForm::WireEvents() {
    auto handle = [this](auto handler) {
        return [this, handler] { reporter_.Run([this, handler] { (this->*handler)(); }); };
    };
    connect(ui_->SnapShot, &QPushButton::clicked, this, handle(&TVideoForm::SnapShotClick));
    connect(ui_->btnOn, &QPushButton::clicked, this, handle(&TVideoForm::btnOnClick));
    connect(ui_->btnOff, &QPushButton::clicked, this, handle(&TVideoForm::btnOffClick));
    connect(timer2_, &QTimer::timeout, this, handle(&TVideoForm::Timer2Timer));

    // The streaming thread only hands frames over; both the preview and online mode decode
    // here, once per notification, reduced to their controls' sizes.
    // (The station runs Timer1 itself: the program without a window snapshots too.)
    connect(&station_->TheCamera(), &Camera::frame, this, [this] {
        ui_->VideoWindow->update();
        SampleGrabberBuffer();
    });
    ui_->VideoWindow->SetFrameSource(
        [this](QImage& out) { return station_->TheCamera().LatestPreview(out); });
}

void TVideoForm::FormCreate() {
    station_->Prepare();
    settingsItem_ = true;  // the separator and "Nastaveni" join the system menu
    station_->StartConfiguredCamera();
    SetInfoTimerText(QStringLiteral("?"));
    SetElidedPath(ui_->lPath, Settings().Folder);
}

void TVideoForm::StartCamera() { station_->StartCamera(); }

void TVideoForm::ShowCameraOn() {
    ui_->btnOn->setEnabled(false);
    ui_->btnOff->setEnabled(true);
    ui_->SnapShot->setEnabled(true);
}

void TVideoForm::ShowCameraLost() { ui_->VideoWindow->update(); }

void TVideoForm::OffCamera() {
    ui_->CallBack->setChecked(false);
    station_->StopCamera();
    ui_->VideoWindow->update();
    SetInfoLabel(tr("Kamera je vypnuta"));
    ui_->btnOff->setEnabled(false);
    ui_->btnOn->setEnabled(true);
    ui_->SnapShot->setEnabled(false);
}

void TVideoForm::SnapShotClick() { station_->Snapshot(); }

void TVideoForm::btnOnClick() { station_->TurnOn(); }

void TVideoForm::btnOffClick() {
    OffCamera();
    Timer1().setEnabled(false);
}

void TVideoForm::Timer1Timer() { station_->Snapshot(); }

void TVideoForm::Timer2Timer() {
    RuntimeSettings& rs = Settings();
    rs.SecondsLeft = CountdownStep(rs.SecondsLeft);
    SetInfoTimerText(CountdownText(rs.SecondsLeft));
}

void TVideoForm::SampleGrabberBuffer() {
    if (!ui_->CallBack->isChecked()) return;
    if (!station_->TheCamera().GrabReduced(onlineFrame_, ui_->Image->width(), ui_->Image->height()))
        return;
    {
        Picture& picture = ThePicture();
        std::lock_guard<std::mutex> guard(picture.lock);
        std::swap(picture.bitmap, onlineFrame_);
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
        station_->ReloadSettings();
        if (failure) std::rethrow_exception(failure);
    }
    if (commandId == TimelapseMenuId) {
        if (!timelapse_) timelapse_ = new TimelapseDialog(this, iniFile_, Settings().BaseName);
        timelapse_->show();
        timelapse_->raise();
        timelapse_->activateWindow();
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
    ui_->CallBack->setChecked(false);
    station_->Close();
    ui_->VideoWindow->update();
    station_->StorePosition(y(), x());
    canClose = true;
}

void TVideoForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    // A failed step (the position write into a read-only folder) is shown, and the window
    // closes all the same: a program that cannot be closed is worse than a lost position.
    reporter_.Run([&] { FormCloseQuery(canClose); });
    delete timelapse_;  // a video still being made is cancelled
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

void TVideoForm::SetInfoLabel(const QString& text) { SetFittedText(ui_->lInfo, text); }
void TVideoForm::SetInfoTimerText(const QString& text) {
    SetGrowingText(ui_->lInfoTimer, text, InfoTimerWidth);
}
void TVideoForm::SetPathLabel(const QString& text) { SetElidedPath(ui_->lPath, text); }
void TVideoForm::PictureChanged() { ui_->Image->update(); }

int TVideoForm::StampDpi() const { return logicalDpiY(); }
