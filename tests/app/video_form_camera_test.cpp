// The main window on the synthetic camera.
#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QThread>

#include "tests/app/form_fixture.h"
#include "tests/common/modal_driver.h"
#include "capture/synthetic_camera.h"
#include "settings/setting_dialog.h"

namespace {
const QRegularExpression kStampText(
    QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}.\\d\\d.\\d\\d$"));

struct ButtonStates {
    bool on, off, snapShot, timer1;
    bool operator==(const ButtonStates&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ButtonStates& s) {
    return os << "btnOn " << s.on << " btnOff " << s.off << " SnapShot " << s.snapShot << " Timer1 "
              << s.timer1;
}
}  // namespace

class CameraForm : public FormTest {
  protected:
    ButtonStates States() {
        return {Enabled("btnOn"), Enabled("btnOff"), Enabled("SnapShot"),
                form_->Timer1().enabled()};
    }
    // Closes the next modal dialog that opens, counting it.
    void CloseNextDialog(bool accept) {
        OnNextModal<TfrmSet>([this, accept](TfrmSet* dialog) {
            ++dialogsOpened_;
            accept ? dialog->accept() : dialog->reject();
        });
    }
    int dialogsOpened_ = 0;
};

TEST_F(CameraForm, StartRunsTheCameraAndTakesTheFirstSnapshot) {
    WriteStandardSettings(2);
    TVideoForm& form = Create();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
    EXPECT_TRUE(form.HasDeviceList());
    EXPECT_TRUE(form.HasSettingsItem());
    EXPECT_EQ(States(), (ButtonStates{false, true, true, true}));
    EXPECT_EQ(form.Timer1().interval(), 2000u);
    EXPECT_TRUE(kStampText.match(Text("lInfo")).hasMatch()) << Text("lInfo").toStdString();
    EXPECT_EQ(Text("lInfoTimer"), QStringLiteral("?"));
    EXPECT_EQ(Text("lPath"), SnapshotDir());
    EXPECT_EQ(form.pos(), QPoint(80, 120));
    // The first snapshot was saved; the timer's next one holds the camera's frame.
    EXPECT_TRUE(QFileInfo::exists(SnapshotDir() + QStringLiteral("/obrazek.jpg")));
    EXPECT_TRUE(QFileInfo::exists(SnapshotDir() + QStringLiteral("/zornik.xml")));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(SnapshotDir() + "/obrazek.jpg").size() > 0; }));
    const Bitmap frame = PictureCopy();
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    ASSERT_TRUE(WaitFor([&] { return Text("lInfoTimer").endsWith(QStringLiteral(" sekund")); }));
}

// Camera on -> off -> a failed start -> on again, with the buttons, Timer1 and lInfo of each.
TEST_F(CameraForm, TheFourStatesAndTheirButtons) {
    WriteStandardSettings(30);
    TVideoForm& form = Create();
    const ButtonStates on{false, true, true, true}, off{true, false, false, false};
    ASSERT_EQ(States(), on);
    Control<QPushButton>("btnOn")->click();  // disabled while the camera runs
    EXPECT_TRUE(messages_.isEmpty());

    Control<QCheckBox>("CallBack")->setChecked(true);
    Control<QPushButton>("btnOff")->click();
    EXPECT_EQ(States(), off);
    EXPECT_EQ(Text("lInfo"), QStringLiteral("Kamera je vypnuta"));
    EXPECT_FALSE(Control<QCheckBox>("CallBack")->isChecked());

    form.Settings().CameraIndex = 7;  // beyond the device list: the start fails
    Control<QPushButton>("btnOn")->click();
    EXPECT_EQ(messages_, QStringList{QStringLiteral("Interface not supported")});
    EXPECT_EQ(States(), off);
    EXPECT_EQ(Text("lInfo"), QStringLiteral("Kamera je vypnuta"));

    form.Settings().CameraIndex = 0;
    Control<QPushButton>("btnOn")->click();
    EXPECT_EQ(States(), on);
    EXPECT_TRUE(form.Timer1().isActive());
    EXPECT_TRUE(kStampText.match(Text("lInfo")).hasMatch());
    EXPECT_EQ(form.Settings().SecondsLeft, 30);
}

// A first snapshot that fails as the camera is switched on (the folder is gone) must not
// leave the timed snapshots off: the next tick writes once the folder is back.
TEST_F(CameraForm, AFailedFirstSnapshotKeepsTheTimedSnapshots) {
    WriteStandardSettings(1);
    TVideoForm& form = Create();
    Control<QPushButton>("btnOff")->click();
    ASSERT_FALSE(form.Timer1().isActive());
    ASSERT_TRUE(QDir(SnapshotDir()).removeRecursively());

    Control<QPushButton>("btnOn")->click();
    EXPECT_EQ(messages_.size(), 1) << messages_.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(form.Timer1().isActive());

    ASSERT_TRUE(QDir().mkpath(SnapshotDir()));
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(SnapshotDir() + "/obrazek.jpg"); }));
}

// A snapshot that saves nothing leaves "Aktuální snímek" at the last one saved, and its message
// names the path and the system's reason.
TEST_F(CameraForm, AFailedSnapshotKeepsTheTimeOfTheLastSavedOne) {
    WriteStandardSettings(60);
    Create();
    const QString saved = Text("lInfo");
    ASSERT_TRUE(kStampText.match(saved).hasMatch()) << saved.toStdString();
    ASSERT_TRUE(QDir(SnapshotDir()).removeRecursively());
    QThread::msleep(1100);  // a later second, and a new frame from the camera
    Control<QPushButton>("SnapShot")->click();
    ASSERT_EQ(messages_.size(), 1) << messages_.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(messages_.front(), QStringLiteral("Cannot create file ") + SnapshotDir() +
                                     QStringLiteral("/obrazek.jpg: No such file or directory"));
    EXPECT_EQ(Text("lInfo"), saved);
}

TEST_F(CameraForm, CountdownGoesBelowZeroWithTheCameraOff) {
    WriteStandardSettings(2);
    TVideoForm& form = Create();
    Control<QPushButton>("btnOff")->click();
    for (int i = 0; i < 4; ++i) form.Timer2Timer();
    EXPECT_EQ(Text("lInfoTimer"), QStringLiteral("-2 sekund"));
    EXPECT_EQ(form.Settings().SecondsLeft, -2);
}

// With an interval of 0 the snapshot timer never ticks and the countdown, driven by the
// window's own one-second timer, runs below zero from the start.
TEST_F(CameraForm, IntervalZeroNeverSnapsAndCountsBelowZero) {
    WriteStandardSettings(0);
    TVideoForm& form = Create();
    EXPECT_TRUE(form.Timer1().enabled());
    EXPECT_FALSE(form.Timer1().isActive());
    const QString firstStamp = Text("lInfo");
    ASSERT_TRUE(WaitFor([&] { return Text("lInfoTimer") == QStringLiteral("-2 sekund"); }));
    EXPECT_EQ(Text("lInfo"), firstStamp);
}

TEST_F(CameraForm, ManualSnapshotRestartsTheCountdown) {
    WriteStandardSettings(30);
    TVideoForm& form = Create();
    for (int i = 0; i < 5; ++i) form.Timer2Timer();
    EXPECT_EQ(Text("lInfoTimer"), QStringLiteral("25 sekund"));
    Control<QPushButton>("SnapShot")->click();
    EXPECT_EQ(form.Settings().SecondsLeft, 30);
    EXPECT_TRUE(form.Timer1().isActive());  // the snapshot timer keeps its rhythm
    form.Timer2Timer();
    EXPECT_EQ(Text("lInfoTimer"), QStringLiteral("29 sekund"));
}

// Online mode replaces the stamped picture with live frames; the off button switches it off
// and the picture then stays as it is.
TEST_F(CameraForm, OnlineModeShowsLiveFramesUntilTheCameraGoesOff) {
    WriteStandardSettings(30);
    Create();
    ASSERT_TRUE(WaitFor([&] {
        Control<QPushButton>("SnapShot")->click();
        return !PictureCopy().empty();
    }));
    const Bitmap stamped = PictureCopy();
    ASSERT_FALSE(stamped.empty());
    Pump(300);
    EXPECT_EQ(PictureCopy().pixels, stamped.pixels);  // no online mode: no change

    Control<QCheckBox>("CallBack")->setChecked(true);
    ASSERT_TRUE(WaitFor([&] { return PictureCopy().pixels != stamped.pixels; }));
    // Online mode shows a reduced frame: about the control's 312 x 233, not the whole one.
    EXPECT_EQ(PictureCopy().width, 320);
    EXPECT_EQ(PictureCopy().height, 240);

    Control<QPushButton>("btnOff")->click();
    EXPECT_FALSE(Control<QCheckBox>("CallBack")->isChecked());
    const Bitmap last = PictureCopy();
    Pump(300);
    EXPECT_EQ(PictureCopy().pixels, last.pixels);

    Control<QCheckBox>("CallBack")->setChecked(true);  // camera off: nothing changes
    Pump(300);
    EXPECT_EQ(PictureCopy().pixels, last.pixels);
}

// Only identifier 100 exactly opens the dialog; whichever way it closes, the settings are
// loaded again: the window returns to the stored position and the countdown restarts.
TEST_F(CameraForm, SystemCommandsAndTheReloadAfterTheDialog) {
    WriteStandardSettings(30);
    TVideoForm& form = Create();
    for (unsigned id : {101u, 100u | 0x10000u, 0x164u, 100u | 0x80000000u}) {
        SCOPED_TRACE(id);
        CloseNextDialog(false);
        form.SysMenuCommand(id);
        Pump(100);
        EXPECT_EQ(dialogsOpened_, 0) << id;
    }
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        form.move(300, 310);
        form.Settings().SecondsLeft = 4;
        dialogsOpened_ = 0;
        CloseNextDialog(accept);
        form.SysMenuCommand(100);
        EXPECT_EQ(dialogsOpened_, 1);
        EXPECT_EQ(form.pos(), QPoint(80, 120));
        EXPECT_EQ(form.Settings().SecondsLeft, 30);
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

// A right click anywhere (here on a button) opens the system menu; "Nastaveni" reaches
// SysMenuCommand with identifier 100.
TEST_F(CameraForm, ContextMenuCarriesTheSettingsItem) {
    WriteStandardSettings(30);
    TVideoForm& form = Create();
    form.show();
    QStringList items;
    OnNextPopup<QMenu>([&](QMenu* menu) {
        for (QAction* a : menu->actions()) items << a->text();
        for (QAction* a : menu->actions())
            if (a->data().toUInt() == 100u) {
                menu->setActiveAction(a);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(menu, &enter);
            }
    });
    CloseNextDialog(false);
    form.move(300, 310);
    QWidget* button = Control("SnapShot");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &event);
    EXPECT_TRUE(items.contains(QStringLiteral("Nastaveni")));
    EXPECT_TRUE(items.contains(QStringLiteral("Minimalizovat")));
    EXPECT_EQ(dialogsOpened_, 1);
    EXPECT_EQ(form.pos(), QPoint(80, 120));
}

// Switching always-on-top on by a reload keeps the window, its menu and its preview.
TEST_F(CameraForm, AlwaysOnTopByAReloadKeepsMenuAndPreview) {
    WriteStandardSettings(30);
    TVideoForm& form = Create();
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Interval=30"),
                   QStringLiteral("[APP]"), QStringLiteral("VzdyNaVrchu=1")});
    CloseNextDialog(false);
    form.SysMenuCommand(100);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.HasSettingsItem());
    EXPECT_TRUE(Control("VideoWindow")->isVisible());
    EXPECT_EQ(Control("VideoWindow")->geometry(), QRect(224, 256, 97, 73));
}

// Closing turns online mode off, lets the device list go, stops the camera and stores the
// position.
TEST_F(CameraForm, CloseStoresThePosition) {
    WriteStandardSettings(30);
    TVideoForm& form = Create();
    form.show();
    Control<QCheckBox>("CallBack")->setChecked(true);
    form.move(211, 97);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(Control<QCheckBox>("CallBack")->isChecked());
    EXPECT_FALSE(form.HasDeviceList());
    EXPECT_FALSE(form.Timer1().isActive()) << "no tick after the camera stopped";
    const QString ini = ReadSettings();
    EXPECT_TRUE(ini.contains(QStringLiteral("windows_top=97\r\n"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("windows_left=211\r\n"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("Jmeno=obrazek\r\n")));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

// The configured camera (one position beyond the cameras listed at the start) comes later: the
// failed start is reported once, and the camera is started when it comes, as "Zapni kameru"
// would, with its timed snapshots. Switched off meanwhile, it stays off when it comes.
TEST_F(CameraForm, CameraMissingAtTheStartIsStartedWhenItComesUnlessSwitchedOff) {
    for (const bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "left alone");
        const int index = DeviceList().Count();
        WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + SnapshotDir(),
                       QStringLiteral("Interval=1"), QStringLiteral("JedenSnimek=1"),
                       QStringLiteral("[KAMERA]"), QStringLiteral("Index=%1").arg(index)});
        QFile::remove(SnapshotDir() + QStringLiteral("/obrazek.jpg"));
        messages_.clear();
        TVideoForm& form = Create();
        EXPECT_EQ(messages_, QStringList{QStringLiteral("Interface not supported")});
        EXPECT_EQ(Text("lInfo"), NoPictureText());
        if (switchedOff) Control<QPushButton>("btnOff")->click();

        const QString name = QStringLiteral("Zornik pozdní kamera %1").arg(index);
        AddSyntheticCamera({name, {{SyntheticFormat::Encoding::Yuy2, 320, 240}}});
        const QString started = QStringLiteral("Kamera „%1“ opět dodává obraz.").arg(name);
        if (switchedOff) {
            QDeadlineTimer listed(4000);  // the device news and two retries' worth
            WaitFor([&] { return listed.hasExpired(); }, 10000);
            EXPECT_EQ(messages_.size(), 1) << messages_.join('\n').toStdString();
            EXPECT_EQ(States(), (ButtonStates{true, false, false, false}));
            EXPECT_FALSE(QFileInfo::exists(SnapshotDir() + QStringLiteral("/obrazek.jpg")));
            continue;
        }
        ASSERT_TRUE(WaitFor([&] { return messages_.contains(started); }))
            << messages_.join('\n').toStdString();
        EXPECT_EQ(States(), (ButtonStates{false, true, true, true}));
        EXPECT_TRUE(form.Timer1().isActive());
        EXPECT_TRUE(QFileInfo::exists(SnapshotDir() + QStringLiteral("/obrazek.jpg")));
        EXPECT_TRUE(kStampText.match(Text("lInfo")).hasMatch()) << Text("lInfo").toStdString();
        const Bitmap frame = PictureCopy();
        EXPECT_EQ(frame.width, 320);
        EXPECT_EQ(messages_.size(), 2) << messages_.join('\n').toStdString();
    }
}
