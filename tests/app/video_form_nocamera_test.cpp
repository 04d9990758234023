// The main window on a machine without any camera.
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "tests/app/form_fixture.h"
#include "tests/common/modal_driver.h"
#include "tests/common/texts_fit.h"

using NoCameraForm = FormTest;

// No preview; the three buttons enabled (the camera awaited, "Vypni kameru" ends the wait); the
// missing camera said once, and no more at the ticks whose snapshots find no frame.
TEST_F(NoCameraForm, StartWithoutACamera) {
    WriteStandardSettings(1);
    TVideoForm& form = Create();
    EXPECT_EQ(messages_, QStringList{NoPictureText()});
    EXPECT_TRUE(form.HasDeviceList());
    for (const char* name : {"btnOn", "btnOff", "SnapShot"}) EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_TRUE(form.Timer1().isActive());
    EXPECT_EQ(Text("lInfo"), NoPictureText());
    EXPECT_EQ(Text("lInfoTimer"), QStringLiteral("?"));

    // The ticks' snapshots find no frame, and a picture that never held a frame is not saved.
    QSignalSpy ticks(&form.Timer1(), &SnapshotTimer::timeout);
    ASSERT_TRUE(WaitFor([&] { return ticks.count() >= 2; }));
    EXPECT_TRUE(Text("lInfoTimer").endsWith(QStringLiteral(" sekund")));
    EXPECT_EQ(Text("lInfo"), NoPictureText());
    EXPECT_FALSE(QFileInfo::exists(SnapshotDir() + QStringLiteral("/obrazek.jpg")));
    EXPECT_EQ(messages_, QStringList{NoPictureText()});

    messages_.clear();
    Control<QPushButton>("btnOn")->click();  // nothing to start
    EXPECT_EQ(messages_.value(0), QStringLiteral("Interface not supported"));
    EXPECT_TRUE(Enabled("btnOn"));
}

// A settings file whose interval is no number: it is reported once, naming the key and the
// file, and the window gets its settings item, its device list and every other setting, with
// the snapshot timer at the default 15 s.
TEST_F(NoCameraForm, ABadIntervalAtCreationStillGivesAUsableWindow) {
    WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + SnapshotDir(),
                   QStringLiteral("Interval=abc"), QStringLiteral("JedenSnimek=0"),
                   QStringLiteral("SerieSnimku=1"), QStringLiteral("[APP]"),
                   QStringLiteral("windows_top=120")});
    TVideoForm& form = Create();
    ASSERT_EQ(messages_.size(), 2) << messages_.join(u'\n').toStdString();
    EXPECT_TRUE(messages_.front().contains(QStringLiteral("klíče Interval")));
    EXPECT_TRUE(messages_.front().contains(ProgramDir() + QStringLiteral("/Setting.ini")));
    EXPECT_EQ(messages_.back(), NoPictureText());
    EXPECT_TRUE(form.HasSettingsItem());
    EXPECT_TRUE(form.HasDeviceList());
    EXPECT_EQ(Text("lInfoTimer"), QStringLiteral("?"));
    EXPECT_EQ(Text("lPath"), SnapshotDir());
    EXPECT_EQ(form.Timer1().interval(), 15000u);
    EXPECT_TRUE(form.Timer1().isActive());
    EXPECT_EQ(form.Settings().SecondsLeft, 15);
    EXPECT_FALSE(form.Settings().SingleImage);
    EXPECT_TRUE(form.Settings().Archive);
    EXPECT_EQ(form.y(), 120);
    form.close();
    EXPECT_TRUE(ReadSettings().contains(QStringLiteral("Interval=abc")));
}

// The position cannot be written (the settings file's folder is not a folder here, which
// stops root too): the message is shown and the window closes all the same.
TEST_F(NoCameraForm, CloseWithAFailingPositionWriteStillCloses) {
    QFile notAFolder(ProgramDir() + QStringLiteral("/program"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    form_ = std::make_unique<TVideoForm>(reporter_,
                                         notAFolder.fileName() + QStringLiteral("/Setting.ini"));
    form_->show();
    messages_.clear();
    EXPECT_TRUE(form_->close());
    EXPECT_FALSE(form_->isVisible());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.first().startsWith(QStringLiteral("Unable to write to ")))
        << messages_.first().toStdString();
}

// The stand-in face is wider than the one the form was laid out for: every text is shown
// whole, the fixed-size labels by a narrower font, the countdown by growing to the right.
TEST_F(NoCameraForm, LabelTextsAreNeverCut) {
    WriteStandardSettings(30);
    TVideoForm& form = Create();
    auto fits = [&](const char* name) {
        auto* label = Control<QLabel>(name);
        return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width();
    };
    for (const char* name : {"Label1", "lblb", "lInfo"}) EXPECT_TRUE(fits(name)) << name;
    ExpectTextsFit(&form);

    for (const QString& text :
         {QStringLiteral("31.12.2026 23:59:59"), QStringLiteral("Kamera je vypnuta"),
          QStringLiteral("1.1.2027 1:00:00")}) {
        form.SetInfoLabel(text);
        EXPECT_EQ(Text("lInfo"), text);
        EXPECT_TRUE(fits("lInfo")) << text.toStdString();
        EXPECT_EQ(Control("lInfo")->geometry(), QRect(96, 256, 121, 17));
    }
    // A short text gets the normal face back.
    EXPECT_EQ(Control("lInfo")->font().stretch(), int(QFont::Unstretched));

    for (int secondsLeft : {15, -99, 8}) {
        SCOPED_TRACE(secondsLeft);
        form.Settings().SecondsLeft = secondsLeft;
        form.Timer2Timer();
        EXPECT_TRUE(fits("lInfoTimer")) << Text("lInfoTimer").toStdString();
        const QRect rect = Control("lInfoTimer")->geometry();
        EXPECT_EQ(rect.topLeft(), QPoint(96, 272));
        EXPECT_GE(rect.width(), 50);
        EXPECT_EQ(rect.height(), 13);
    }
}

// A folder path too long for its label keeps both ends, "…" in the middle, and the whole path
// as the tooltip; a short one is shown whole.
TEST_F(NoCameraForm, ALongFolderPathKeepsBothEnds) {
    const QString folder = SnapshotDir() + QStringLiteral("/") + QString(60, u'x') +
                           QStringLiteral("/posledni-slozka");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                   QStringLiteral("Interval=30")});
    TVideoForm& form = Create();
    auto* label = Control<QLabel>("lPath");
    EXPECT_TRUE(label->text().startsWith(folder.left(5))) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("/posledni-slozka")));
    EXPECT_TRUE(label->text().contains(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
    EXPECT_EQ(label->toolTip(), folder);
    form.SetPathLabel(QStringLiteral("/tmp"));
    EXPECT_EQ(label->text(), QStringLiteral("/tmp"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("/tmp"));
}

// Enter (either key) on a focused button clicks it, as Space does; Shift+F10 opens the context
// menu as the Menu key does; the preview, which takes the focus first, shows it.
TEST_F(NoCameraForm, KeyboardReachesEveryControl) {
    WriteStandardSettings(3600);
    TVideoForm& form = Create();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const char* name : {"SnapShot", "btnOff", "btnOn"})
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(name) + (key == Qt::Key_Return ? " Return" : " Enter"));
            auto* button = Control<QPushButton>(name);
            button->setEnabled(true);
            int clicks = 0;
            const auto connection =
                QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
            button->setFocus();
            QTest::keyClick(button, key);
            QObject::disconnect(connection);
            EXPECT_EQ(clicks, 1);
        }

    bool menuShown = false;
    OnNextPopup<QMenu>([&](QMenu* menu) {
        menuShown = !menu->actions().isEmpty();
        menu->close();
    });
    QTest::keyClick(Control("CallBack"), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([&] { return menuShown; }));

    // Focus is shown only in the active window.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* preview = Control("VideoWindow");
    Control("SnapShot")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return !preview->hasFocus(); }));
    const QImage unfocused = preview->grab().toImage();
    preview->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return preview->hasFocus(); }));
    EXPECT_NE(preview->grab().toImage(), unfocused);
}
