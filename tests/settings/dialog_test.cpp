/*
 * Drives the settings dialog through its own widgets, with synthetic cameras registered, and
 * checks what it shows, what it writes to the settings file and what becomes of the log-on entry.
 * A test usually prepares the file and the entry, opens a dialog that loads them, types or clicks,
 * saves with Button2 and reads the results back from disk. The dialog's error sink appends to the
 * fixture's errors list, which lasts for the whole test, so loops that expect exactly one message
 * clear it first. Inputs that open a modal window need their answer arranged beforehand, because
 * the call blocks until that window closes.
 */
#include "settings/autostart.h"
#include "capture/capture_system.h"
#include "common/errors.h"
#include "settings/folder_picker.h"
#include "settings/main_load.h"
#include "web/password_hash.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <unistd.h>

#include <QScrollBar>

#include "tests/settings/dialog_fixture.h"
#include "tests/common/modal_driver.h"

namespace {

// The lines under which the synthetic cameras are listed, the second right after the first. A real
// camera on the machine may be listed as well, so the tests look up the row by this text and do
// not assume row 0.
const QString kCamera1 = QStringLiteral("Zornik testovací kamera 1");
const QString kCamera2 = QStringLiteral("Zornik testovací kamera 2");

// Adds the synthetic cameras to the fixture, along with helpers for clicking a list line and for
// reading or planting the log-on entry.
class CameraDialogTest : public DialogTest {
  protected:
    // The cameras are registered before the test body runs, because a dialog has its camera list
    // filled as soon as it is opened.
    void SetUp() override {
        DialogTest::SetUp();
        RegisterSyntheticCamera();
    }
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list, whose frame would shift it. The row must exist.
    static void ClickLine(QListWidget* list, int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Empty both for a missing and for an empty file; where the difference matters, tests also ask
    // whether the file exists.
    QString Entry() const {
        QFile file(EntryPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Opening a file for writing does not create its folder, hence the mkpath. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void PutEntry(const QString& text) {
        ASSERT_TRUE(QDir().mkpath(configDir.filePath("autostart")));
        QFile file(EntryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
};

}  // namespace

// Loading and saving must be the inverse of each other: OK on an untouched dialog leaves the
// settings as they were, apart from a format number that its camera does not have.
TEST_F(CameraDialogTest, OkWithoutChangesWritesEveryKeyBackAsLoaded) {
    struct Case {
        int storedIndex;  // -2: the first synthetic camera's line
        bool startAtLogOn;
        bool byEnter;
        int storedFormat;
        int shownFormat;    // the stored camera's format line selected, -1 for none
        int writtenFormat;  // a camera not listed keeps its format with it
    };
    // Camera 1 has three formats, rows 0 to 2. Format 2 is therefore shown and kept, while 3
    // matches no row, so nothing is selected and -1 is written. Positions 7 and -1 stand for a
    // camera that is not listed: its format 2 is not shown but is written back. Flag and way of
    // confirming vary along with them.
    for (const Case c : {Case{-2, true, false, 2, 2, 2}, Case{7, false, true, 2, -1, 2},
                         Case{-1, true, true, 2, -1, 2}, Case{-2, false, false, 3, -1, -1}}) {
        SCOPED_TRACE(c.storedIndex);
        // A dialog opened only to find the row; it is gone at the end of the statement, and Lines
        // has copied the texts by then.
        const int camera1 = Lines(Open()->VideoCapFilters).indexOf(kCamera1);
        ASSERT_GE(camera1, 0);
        const int stored = c.storedIndex == -2 ? camera1 : c.storedIndex;
        // windows_top and the section JINE belong to no field of this dialog and must survive the
        // save. WriteIni uses the name setting.ini while the dialog is given Setting.ini, so
        // loading also relies on the file being found regardless of case.
        WriteIni(QStringLiteral("[SNIMKY]\nCesta=/srv/www/kamera\nJmeno=dvůr\nInterval=30\n"
                                "JedenSnimek=0\nSerieSnimku=1\n[APP]\nwindows_top=10\n"
                                "SpoutetPriStartu=%1\nVzdyNaVrchu=1\n[KAMERA]\nIndex=%2\n"
                                "Filter=%3\n[JINE]\nklic=hodnota\n")
                     .arg(c.startAtLogOn ? 1 : 0)
                     .arg(stored)
                     .arg(c.storedFormat));
        // Sets the entry up contrary to the flag, so that OK has real work in both cases: creating
        // the missing entry or removing the old one. It also shows that the check box follows the
        // flag in the settings file and not the presence of an entry.
        if (c.startAtLogOn)
            QFile::remove(EntryPath());
        else
            PutEntry("[Desktop Entry]\nType=Application\nName=Zornik\nExec=/old/zornik\n");

        auto dialog = Open();
        EXPECT_EQ(dialog->ePath->text(), "/srv/www/kamera");
        EXPECT_EQ(dialog->eName->text(), "dvůr");
        EXPECT_EQ(dialog->eInterval->text(), "30");
        EXPECT_FALSE(dialog->rbOne->isChecked());
        EXPECT_TRUE(dialog->brSerie->isChecked());
        EXPECT_EQ(dialog->cbRun->isChecked(), c.startAtLogOn);
        EXPECT_TRUE(dialog->cbOnTop->isChecked());
        const int expectedSelection = c.storedIndex == -2 ? camera1 : -1;
        EXPECT_EQ(Selected(dialog->VideoCapFilters), expectedSelection);
        // The stored camera's formats are listed with the stored one selected, so that OK
        // keeps the choice; no camera, no formats.
        EXPECT_EQ(dialog->VideoFormats->count(), expectedSelection >= 0 ? 3 : 0);
        EXPECT_EQ(Selected(dialog->VideoFormats), c.shownFormat);

        // The window has to be on screen, or the later check that OK has closed it would pass
        // without proving a thing.
        Show(*dialog);
        // Return typed in a text field reaches the default button, which is Button2, so both ways
        // must have the same result.
        if (c.byEnter)
            QTest::keyClick(dialog->eName, Qt::Key_Return);
        else
            QTest::mouseClick(dialog->Button2, Qt::LeftButton);
        EXPECT_EQ(errors, QStringList());
        EXPECT_FALSE(dialog->isVisible());

        // Compared as a whole and in file order: nothing may move, vanish or be added. The
        // archive, upload and web fields sit at their defaults here and so must not add keys of
        // their own.
        const std::vector<std::tuple<QString, QString, QString>> expected = {
            {"SNIMKY", "Cesta", "/srv/www/kamera"},
            {"SNIMKY", "Jmeno", "dvůr"},
            {"SNIMKY", "Interval", "30"},
            {"SNIMKY", "JedenSnimek", "0"},
            {"SNIMKY", "SerieSnimku", "1"},
            {"APP", "windows_top", "10"},
            {"APP", "SpoutetPriStartu", c.startAtLogOn ? "1" : "0"},
            {"APP", "VzdyNaVrchu", "1"},
            // A camera that is not listed (unplugged) keeps its stored position.
            {"KAMERA", "Index", QString::number(stored)},
            {"KAMERA", "Filter", QString::number(c.writtenFormat)},
            {"JINE", "klic", "hodnota"},
        };
        EXPECT_EQ(IniEntries(), expected);
        // The entry has to name the running program, which here is the test itself, and the
        // dialog's settings file.
        if (c.startAtLogOn)
            EXPECT_EQ(Entry(), AutostartEntryText(RunningExecutablePath(), DialogIni()));
        else
            EXPECT_FALSE(QFile::exists(EntryPath()));
    }
}

TEST_F(CameraDialogTest, CopiesOnTwoSettingsFilesKeepTheirOwnEntries) {
    // The blank, the accented letters and the dollar sign also take this path through the quoting
    // of the entry.
    const QString other = iniDir.filePath("druhá kamera $HOME.ini");
    // Builds the dialog directly because Open is tied to DialogIni. The dialog is destroyed when
    // the lambda returns, so the next one can learn of the choice only from the file.
    auto okWith = [&](const QString& ini, bool startAtLogOn) {
        TfrmSet dialog(nullptr, ini);
        dialog.SetErrorSink([this](const std::exception& e) { errors << e.what(); });
        dialog.cbRun->setChecked(startAtLogOn);
        Show(dialog);
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    };
    okWith(DialogIni(), true);
    okWith(other, true);
    const QString otherEntry = configDir.filePath("autostart/" + AutostartEntryName(other));
    // The hash in the names decides which comes first, so the expected list is sorted to match the
    // folder listing.
    QStringList names = {QFileInfo(EntryPath()).fileName(), QFileInfo(otherEntry).fileName()};
    names.sort();
    EXPECT_EQ(QDir(configDir.filePath("autostart")).entryList(QDir::Files, QDir::Name), names)
        << "two entries, and no TZornik.desktop for either";
    EXPECT_EQ(Entry(), AutostartEntryText(RunningExecutablePath(), DialogIni()));

    // Each dialog shows its own file's flag, and turning it off removes only its own entry.
    {
        auto dialog = Open();
        EXPECT_TRUE(dialog->cbRun->isChecked());
    }
    okWith(DialogIni(), false);
    EXPECT_FALSE(QFile::exists(EntryPath()));
    QFile file(otherEntry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The other copy's entry must still have its full original text, not merely exist.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              AutostartEntryText(RunningExecutablePath(), other));
    EXPECT_EQ(errors, QStringList());
}

// No settings file exists at first, so the opening checks pin down the default of each field and
// the selection of the first camera.
TEST_F(CameraDialogTest, NewFileGetsEveryKeyInOrderAndTypedTextUnchanged) {
    auto dialog = Open();
    EXPECT_EQ(dialog->ePath->text(), "");
    EXPECT_EQ(dialog->eName->text(), "obrazek");
    EXPECT_EQ(dialog->eInterval->text(), "15");
    EXPECT_TRUE(dialog->rbOne->isChecked());
    EXPECT_FALSE(dialog->brSerie->isChecked());
    EXPECT_FALSE(dialog->cbRun->isChecked());
    EXPECT_FALSE(dialog->cbOnTop->isChecked());
    EXPECT_EQ(Selected(dialog->VideoCapFilters), 0);

    // Both modes off, blanks kept, the interval as typed.
    dialog->rbOne->setChecked(false);
    // The name and the interval are stored exactly as typed: " 045" is a valid interval, yet is
    // not rewritten as 45.
    dialog->eName->setText("  snímek  ");
    dialog->eInterval->setText(" 045");
    // Called directly, so this test needs no window on screen and no mouse.
    dialog->Button2Click();

    const std::vector<std::tuple<QString, QString, QString>> expected = {
        {"SNIMKY", "Cesta", ""},        {"SNIMKY", "Jmeno", "  snímek  "},
        {"SNIMKY", "Interval", " 045"}, {"SNIMKY", "JedenSnimek", "0"},
        {"SNIMKY", "SerieSnimku", "0"}, {"APP", "SpoutetPriStartu", "0"},
        {"APP", "VzdyNaVrchu", "0"},    {"KAMERA", "Index", "0"},
        {"KAMERA", "Filter", "0"},  // the first camera's first format, shown selected
    };
    // The order of a newly created file is part of what is checked. Archive, upload and web keys
    // are absent because their fields still hold the defaults.
    EXPECT_EQ(IniEntries(), expected);
    // The file is created under the spelling given to the dialog, with nothing else left beside
    // it.
    EXPECT_EQ(QDir(iniDir.path()).entryList(QDir::Files), QStringList{"Setting.ini"});
}

// An interval the main window could not load is refused with a message naming the field; the
// dialog stays open and writes nothing, neither the file nor the log-on entry.
TEST_F(CameraDialogTest, OkRefusesAnIntervalThatIsNoWholeNumberInRange) {
    // "12 " is refused for its trailing blank, although a leading blank is accepted elsewhere.
    // 2147484 is one past the limit, and 99999999999 does not even fit in 32 bits.
    for (const char* bad : {"pět", "", "12 ", "1.5", "-1", "2147484", "99999999999"}) {
        SCOPED_TRACE(bad);
        // The list still holds the message of the previous round, and exactly one is expected
        // below.
        errors.clear();
        auto dialog = Open();
        // With the box checked, a refusal that came too late would leave an entry behind, which
        // the last check of the round would notice.
        dialog->cbRun->setChecked(true);
        dialog->eInterval->setText(QString::fromUtf8(bad));
        Show(*dialog);
        QTest::mouseClick(dialog->Button2, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith("Interval musí být celé číslo sekund od 0 do 2147483"))
            << errors[0].toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->eInterval->hasFocus());
        EXPECT_TRUE(IniBytes().isEmpty());
        EXPECT_FALSE(QFile::exists(EntryPath()));
    }
    // The limits themselves are whole numbers in range.
    for (const char* good : {"0", "2147483"}) {
        SCOPED_TRACE(good);
        auto dialog = Open();
        dialog->eInterval->setText(QString::fromUtf8(good));
        dialog->Button2Click();
        EXPECT_EQ(Value("SNIMKY", "Interval"), QString::fromUtf8(good));
    }
}

// The archive's limits, the stamp size and the command: shown as stored, written on OK as
// typed (numbers as numbers), and the command with its quotes.
TEST_F(CameraDialogTest, SnapshotOptionsLoadAndSave) {
    // "x" is not a number, so the age limit is shown as 0. The command starts and ends with a
    // quote that belongs to it; a reader that strips a pair of outer quotes from a value would
    // break it.
    WriteIni(
        QStringLiteral("[SNIMKY]\nArchivMaxSouboru=5\nArchivMaxDni=x\nVelikostRazitka=auto\n"
                       "PrikazPoSnimku=\"/opt/my hooks/up.sh\" \"%f\"\n"));
    auto dialog = Open();
    EXPECT_EQ(dialog->eMaxFiles->text(), "5");
    EXPECT_EQ(dialog->eMaxDays->text(), "0");
    EXPECT_EQ(dialog->eStamp->text(), "auto");
    EXPECT_EQ(dialog->ePrikaz->text(), "\"/opt/my hooks/up.sh\" \"%f\"");
    dialog->eMaxFiles->setText("");      // empty: no limit
    dialog->eMaxDays->setText("36500");  // the largest it takes
    // A number is stored without its blanks, so " 24 " becomes 24, unlike the interval, which is
    // kept as typed.
    dialog->eStamp->setText(" 24 ");
    dialog->ePrikaz->setText("scp %f 'web:/var/www/kamera/'");
    dialog->Button2Click();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(Value("SNIMKY", "ArchivMaxSouboru"), "0");
    EXPECT_EQ(Value("SNIMKY", "ArchivMaxDni"), "36500");
    EXPECT_EQ(Value("SNIMKY", "VelikostRazitka"), "24");
    EXPECT_EQ(Value("SNIMKY", "PrikazPoSnimku"), "scp %f 'web:/var/www/kamera/'");

    // The upload group: shown as stored (the region's default when missing), written as
    // typed; a default or empty value adds no key.
    EXPECT_EQ(dialog->eS3Oblast->text(), "us-east-1");
    // The blanks around the target are dropped on saving, as the check below expects.
    dialog->eCil->setText(" s3://kamery/kam1/ ");
    dialog->eUzivatel->setText("AKIDKAMERA");
    dialog->eHesloSoubor->setText("/run/credentials/zornik@kam1.service/heslo");
    dialog->eS3Adresa->setText("http://127.0.0.1:9000");
    dialog->Button2Click();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(Value("ODESILANI", "Cil"), "s3://kamery/kam1/");
    EXPECT_EQ(Value("ODESILANI", "Uzivatel"), "AKIDKAMERA");
    EXPECT_EQ(Value("ODESILANI", "HesloSoubor"), "/run/credentials/zornik@kam1.service/heslo");
    EXPECT_EQ(Value("ODESILANI", "S3Adresa"), "http://127.0.0.1:9000");
    // The region still shows its default, so no key is written for it; it appears only once
    // another region has been typed.
    EXPECT_FALSE(IniBytes().contains("S3Oblast"));
    // A second dialog proves that the values come back from the file and not from the first
    // dialog's fields.
    auto again = Open();
    EXPECT_EQ(again->eCil->text(), "s3://kamery/kam1/");
    EXPECT_EQ(again->eS3Adresa->text(), "http://127.0.0.1:9000");
    again->eS3Oblast->setText("eu-central-1");
    again->Button2Click();
    EXPECT_EQ(Value("ODESILANI", "S3Oblast"), "eu-central-1");

    // Numbers out of their range are refused as the interval is: nothing written.
    const std::vector<std::tuple<QLineEdit * TfrmSet::*, QString, QString>> bad = {
        {&TfrmSet::eStamp, "velké", "Velikost razítka musí být auto nebo celé číslo pixelů"},
        {&TfrmSet::eStamp, "1001", "Velikost razítka"},
        {&TfrmSet::eStamp, "-1", "Velikost razítka"},
        {&TfrmSet::eMaxFiles, "-5", "Počet snímků archivu musí být celé číslo od 0"},
        {&TfrmSet::eMaxFiles, "5 kusů", "Počet snímků archivu"},
        {&TfrmSet::eMaxDays, "1.5", "Stáří snímků archivu musí být celé číslo dní od 0"},
        {&TfrmSet::eMaxDays, "36501", "Stáří snímků archivu musí být celé číslo dní od 0 do 36500"},
    };
    // The file as the last successful save left it; a refused value must not change a single byte.
    const QByteArray before = IniBytes();
    // Pointers to members let one loop address the same field in a new dialog each round. A row
    // gives the field, the text to type and the start of the expected message; 36501 is one more
    // than the value accepted above.
    for (const auto& [field, text, message] : bad) {
        SCOPED_TRACE(text.toStdString());
        errors.clear();
        auto d = Open();
        (d.get()->*field)->setText(text);
        Show(*d);
        QTest::mouseClick(d->Button2, Qt::LeftButton);
        // One click, one message: the refusal ends the save, so no second complaint may follow.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(message)) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("„" + text + "“")) << errors[0].toStdString();
        EXPECT_TRUE((d.get()->*field)->hasFocus());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(IniBytes(), before);
    }
}

// The web group: its keys loaded and saved, a typed password stored only as its hash and never
// shown again, an empty password field keeping the hash, ports and rates out of range refused.
TEST_F(CameraDialogTest, WebGroupLoadsAndSaves) {
    WriteIni(QStringLiteral("[WEB]\nPort=8080\nUzivatel=kamera\nHesloHash=$y$j9T$old$hash\n"));
    auto dialog = Open();
    EXPECT_EQ(dialog->ePort->text(), "8080");
    EXPECT_EQ(dialog->eAdresa->text(), "127.0.0.1");
    EXPECT_EQ(dialog->eZivyFps->text(), "5");
    EXPECT_EQ(dialog->eWebUzivatel->text(), "kamera");
    // The field stays empty although a hash is stored, so an empty field has to mean "unchanged"
    // and not "no password".
    EXPECT_EQ(dialog->eHeslo->text(), "");
    EXPECT_EQ(dialog->eHeslo->echoMode(), QLineEdit::Password);
    dialog->Button2Click();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(Value("WEB", "HesloHash"), "$y$j9T$old$hash") << "an empty field keeps the hash";

    // The new dialog is built before the assignment destroys the old one, and it loads what that
    // one has just saved.
    dialog = Open();
    dialog->eAdresa->setText("0.0.0.0");
    dialog->eZivyFps->setText("0");
    dialog->eHeslo->setText("tajné heslo");
    dialog->eCertifikat->setText("/etc/zornik/cert.pem");
    dialog->eKlic->setText("/etc/zornik/key.pem");
    dialog->Button2Click();
    EXPECT_EQ(errors, QStringList());
    const QString hash = Value("WEB", "HesloHash");
    // "$y$" is the crypt prefix of yescrypt. The hash cannot be compared with a fixed text,
    // because it depends on its salt, so the password is checked against it instead.
    EXPECT_TRUE(hash.startsWith("$y$")) << hash.toStdString();
    EXPECT_TRUE(PasswordMatches("tajné heslo", hash.toUtf8()));
    // Searches only for the plain ASCII start of the word, so the result does not depend on how
    // the accented letter would be encoded.
    EXPECT_FALSE(IniBytes().contains("tajn")) << "the password itself is never stored";
    // The password is cleared from the field once it has been saved.
    EXPECT_EQ(dialog->eHeslo->text(), "");
    EXPECT_EQ(Value("WEB", "Adresa"), "0.0.0.0");
    EXPECT_EQ(Value("WEB", "ZivyObrazFps"), "0");
    EXPECT_EQ(Value("WEB", "Certifikat"), "/etc/zornik/cert.pem");
    EXPECT_EQ(Value("WEB", "Klic"), "/etc/zornik/key.pem");

    const QByteArray before = IniBytes();
    // 65536 is one past the highest TCP port.
    for (const auto& [field, text] : std::vector<std::pair<QLineEdit * TfrmSet::*, QString>>{
             {&TfrmSet::ePort, "65536"}, {&TfrmSet::ePort, "-1"}, {&TfrmSet::eZivyFps, "61"}}) {
        errors.clear();
        auto d = Open();
        (d.get()->*field)->setText(text);
        // A new password typed along with the bad number: if the file stays the same, its hash was
        // not stored either, so the numbers are checked before the first write.
        d->eHeslo->setText("jiné");
        // The dialog opens on TabSheet1, so the checks on the page and the focus below hold only
        // if the refusal itself turns to the web page.
        Show(*d);
        QTest::mouseClick(d->Button2, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1) << text.toStdString();
        EXPECT_TRUE(errors[0].contains("„" + text + "“")) << errors[0].toStdString();
        EXPECT_EQ(IniBytes(), before);
        // The refused field's page comes forward, with the field ready for typing.
        EXPECT_EQ(d->PageControl1->currentWidget(), d->TabSheet2);
        EXPECT_TRUE((d.get()->*field)->hasFocus());
    }
}

// The format list belongs to the selected camera and is filled anew whether the camera is chosen
// by mouse or by keyboard.
TEST_F(CameraDialogTest, FormatsFollowTheCameraClickedOrChosenByKeyboard) {
    const int camera1 = Lines(Open()->VideoCapFilters).indexOf(kCamera1);
    ASSERT_GE(camera1, 0);
    WriteIni(QStringLiteral("[KAMERA]\nIndex=%1\n").arg(camera1));
    auto dialog = Open();
    // Makes sure that the Down key further on really leads from camera 1 to camera 2, and not to
    // another camera on the machine.
    ASSERT_EQ(dialog->VideoCapFilters->item(camera1 + 1)->text(), kCamera2);
    Show(*dialog);

    // A click on the line that the load selected lists its formats too.
    ASSERT_EQ(Selected(dialog->VideoCapFilters), camera1);
    ClickLine(dialog->VideoCapFilters, camera1);
    EXPECT_EQ(errors, QStringList());
    ASSERT_EQ(dialog->VideoFormats->count(), 3)
        << Lines(dialog->VideoFormats).join('\n').toStdString();
    // Size and rate come first, where the list's width shows them; the whole line is the
    // tooltip, and the scroll bar reaches its end.
    const QListWidgetItem* first = dialog->VideoFormats->item(0);
    // A line consists of a short part with size, rate and pixel format, a separator, and the long
    // description that the tooltip also carries.
    EXPECT_TRUE(first->text().startsWith("640 x 480, 30 fps, YUY2  |  "))
        << first->text().toStdString();
    EXPECT_TRUE(dialog->VideoFormats->item(1)->text().startsWith("320 x 240, "));
    EXPECT_EQ(first->toolTip(),
              "Major Type: Video - Sub Type: YUY2 Format: VideoInfo YUY2 640X480, 16 bits");
    EXPECT_TRUE(dialog->VideoFormats->horizontalScrollBar()->isVisible());
    EXPECT_GT(dialog->VideoFormats->horizontalScrollBar()->maximum(), 0);
    // Choosing a camera does not choose a format for it; the selection stays empty until a format
    // line is clicked.
    EXPECT_EQ(Selected(dialog->VideoFormats), -1);
    ClickLine(dialog->VideoFormats, 2);
    // Saves by calling Uloz and not through the button, since the test goes on with the same
    // dialog.
    dialog->Uloz();
    EXPECT_EQ(Value("KAMERA", "Index"), QString::number(camera1));
    EXPECT_EQ(Value("KAMERA", "Filter"), "2");

    // Moves from the row that was clicked to the next one. The two formats expected afterwards are
    // camera 2's own; three would mean that the old list had stayed.
    QTest::keyClick(dialog->VideoCapFilters, Qt::Key_Down);
    EXPECT_EQ(Selected(dialog->VideoCapFilters), camera1 + 1);
    ASSERT_EQ(dialog->VideoFormats->count(), 2);
    EXPECT_TRUE(dialog->VideoFormats->item(0)->text().contains("1920X1080"));
    EXPECT_EQ(Selected(dialog->VideoFormats), -1);
    dialog->Button2->click();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(Value("KAMERA", "Index"), QString::number(camera1 + 1));
    // The 2 saved for camera 1 must not carry over: camera 2 has only rows 0 and 1, and none of
    // them was chosen.
    EXPECT_EQ(Value("KAMERA", "Filter"), "-1");
}

// Each way of leaving the dialog without OK has to end as Rejected, with the settings file and the
// log-on entry as they were.
TEST_F(CameraDialogTest, StornoEscAndCloseBoxWriteNothing) {
    const std::vector<std::pair<const char*, std::function<void(TfrmSet&)>>> ways = {
        {"Storno", [](TfrmSet& d) { QTest::mouseClick(d.Button1, Qt::LeftButton); }},
        {"Esc", [](TfrmSet& d) { QTest::keyClick(d.ePath, Qt::Key_Escape); }},
        {"close box", [](TfrmSet& d) { d.close(); }},
    };
    bool startAtLogOn = false;
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        // Alternates per round: Storno and the close box run with the flag on and no entry, Esc
        // with the flag off and an entry in place.
        startAtLogOn = !startAtLogOn;
        WriteIni(QStringLiteral("[APP]\nSpoutetPriStartu=%1\n").arg(startAtLogOn ? 1 : 0));
        // An entry that OK would remove, or none where OK would write one.
        QFile::remove(EntryPath());
        if (!startAtLogOn) PutEntry("[Desktop Entry]\nType=Application\nName=Zornik\nExec=/x\n");
        const QByteArray ini = IniBytes();
        const QString entry = Entry();

        auto dialog = Open();
        // Changes both a field and the log-on box, so that a save by mistake would show in the
        // file as well as in the entry.
        dialog->ePath->setText("/changed");
        dialog->cbRun->toggle();
        // exec blocks, so the closing action is queued first and runs inside its event loop. The
        // callable is copied under its own name because a structured binding cannot be captured
        // directly before C++20.
        QTimer::singleShot(0, dialog.get(), [&, close = close] { close(*dialog); });
        EXPECT_EQ(dialog->exec(), QDialog::Rejected);
        EXPECT_EQ(IniBytes(), ini);
        EXPECT_EQ(Entry(), entry);
        // Needed besides the comparison of the text, since Entry returns an empty text for a
        // missing file and for an empty one.
        EXPECT_EQ(QFile::exists(EntryPath()), !startAtLogOn);
    }
    EXPECT_EQ(errors, QStringList());
}

TEST_F(CameraDialogTest, RefusedSettingsWriteKeepsTheDialogOpen) {
    WriteIni("[SNIMKY]\nJmeno=stare\n");
    // The file is made read-only and the folder loses its write permission, so neither overwriting
    // the file nor putting a new one in its place can work.
    if (geteuid() != 0) {
        QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(iniDir.path(), QFile::ReadOwner | QFile::ExeOwner);
    } else {
        // Mode bits do not stop root: a folder in the file's place refuses every write.
        ASSERT_TRUE(QFile::remove(IniPath()));
        ASSERT_TRUE(QDir().mkdir(iniDir.filePath("Setting.ini")));
    }
    auto dialog = Open();
    dialog->cbRun->setChecked(true);
    Show(*dialog);
    QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    // Put back before the first ASSERT, which may leave the test early; without write permission
    // the temporary folder could not be cleaned up.
    QFile::setPermissions(iniDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_EQ(errors.size(), 1);
    // Only the folder part is compared, as the file's name is spelled differently in the two
    // setups above.
    EXPECT_TRUE(errors[0].startsWith("Unable to write to " + iniDir.path() + "/"))
        << errors[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(QFile::exists(EntryPath())) << "the entry is written before the settings";
}

// The counterpart of the previous test: the entry is written first, so when that fails the
// settings must not have been touched, although the name field was changed.
TEST_F(CameraDialogTest, RefusedAutostartWriteLeavesTheSettingsFileAlone) {
    WriteIni("[SNIMKY]\nJmeno=stare\n");
    const QByteArray ini = IniBytes();
    QFile blocker(configDir.filePath("autostart"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto dialog = Open();
    dialog->cbRun->setChecked(true);
    dialog->eName->setText("nove");
    Show(*dialog);
    QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{"Failed to set data for 'TZornik'"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(IniBytes(), ini);

    // With the box off there is nothing to write, and nothing to fail.
    dialog->cbRun->setChecked(false);
    QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    // Still only the message from the first click: turning the box off needs no entry removed,
    // even though the folder's place is taken by a plain file.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(Value("SNIMKY", "Jmeno"), "nove");
}

// The picker starts in the process's current folder, not in the folder named in the path field,
// which is why the field is given a different one here.
TEST_F(CameraDialogTest, BrowseStartsInTheCurrentFolderAndCreatesANestedOne) {
    QTemporaryDir work;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const QString nested = work.filePath("nova/vnořená složka");

    auto dialog = Open();
    dialog->ePath->setText("/somewhere/else");
    Show(*dialog);
    QString startedIn;
    // Arranged before the click, because the click does not return until the picker has been
    // closed.
    OnNextModal<FolderPicker>([&](FolderPicker* picker) {
        startedIn = picker->PathEdit()->text();
        picker->PathEdit()->setText(nested);
        // The chosen folder does not exist yet, so accepting the picker asks a question; the
        // answer must be ready before accept, which waits for it.
        AnswerNextQuestion(QMessageBox::Yes);
        picker->accept();
    });
    QTest::mouseClick(dialog->Button3, Qt::LeftButton);
    EXPECT_EQ(startedIn, work.path());
    EXPECT_EQ(dialog->ePath->text(), nested);
    // Two levels were missing, "nova" and the folder inside it, and both must have been created.
    EXPECT_TRUE(QDir(nested).exists());

    // Cancelling the picker must leave the path that was chosen before.
    OnNextModal<FolderPicker>([](FolderPicker* picker) { picker->reject(); });
    QTest::mouseClick(dialog->Button3, Qt::LeftButton);
    EXPECT_EQ(dialog->ePath->text(), nested);
    EXPECT_EQ(errors, QStringList());
    // Leaves the temporary folder before it is deleted at the end of the test.
    QDir::setCurrent(saved);
}

TEST_F(CameraDialogTest, LayoutCaptionsAndTabSequence) {
    auto dialog = Open();
    Show(*dialog);
    EXPECT_EQ(dialog->windowTitle(), "Zornik - Nastavení");
    // 467, one row for the archive's limits, and the pages for the uploads and the web server
    EXPECT_EQ(dialog->size(), QSize(521, 642));
    // Equal limits mean that the window cannot be resized, which the fixed positions checked below
    // depend on.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->Label3->text(), "Seznam kamer:");
    EXPECT_EQ(dialog->Label5->text(), "Možnosti volby kamery:");
    EXPECT_EQ(dialog->GroupBox3->title(), " Interval snimkování  ");
    EXPECT_EQ(dialog->rbOne->parentWidget(), dialog.get());
    EXPECT_EQ(dialog->rbOne->geometry(), QRect(272, 280, 201, 17));
    // Translated into the dialog's coordinates, so the check does not depend on which widget is
    // the list's parent.
    EXPECT_EQ(dialog->VideoFormats->mapTo(dialog.get(), QPoint()), QPoint(240, 40));
    EXPECT_TRUE(dialog->Button2->isDefault());

    EXPECT_EQ(dialog->GroupBox5->title(), " Archiv ");
    EXPECT_EQ(dialog->Button2->geometry(), QRect(336, 607, 75, 25));
    EXPECT_EQ(dialog->PageControl1->tabText(0), "Odesílání");
    EXPECT_EQ(dialog->PageControl1->tabText(1), "Web");
    EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheet1);
    QWidget* tabs = dialog->PageControl1->tabBar();
    // The page tabs come before their page's fields; a page not shown is skipped.
    const QList<QWidget*> sequence = {dialog->VideoCapFilters,
                                      dialog->VideoFormats,
                                      dialog->Button1,
                                      dialog->Button2,
                                      dialog->ePath,
                                      dialog->Button3,
                                      dialog->eName,
                                      dialog->eStamp,
                                      dialog->eInterval,
                                      dialog->cbRun,
                                      dialog->cbOnTop,
                                      dialog->ePrikaz,
                                      dialog->rbOne,
                                      dialog->brSerie,
                                      dialog->eMaxFiles,
                                      dialog->eMaxDays,
                                      tabs,
                                      dialog->eCil,
                                      dialog->eUzivatel,
                                      dialog->eHesloSoubor,
                                      dialog->eS3Adresa,
                                      dialog->eS3Oblast,
                                      dialog->VideoCapFilters};
    dialog->VideoCapFilters->setFocus();
    dialog->VideoCapFilters->setFocus();
    // Starts at 1 because the first widget already has the focus. The 23 entries take 22 presses
    // of Tab, and the last one leads back to the camera list, which proves that the sequence is
    // closed.
    for (qsizetype i = 1; i < sequence.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), sequence[i]) << i;
    }
    // The keys also turn the page, from a field or on the tabs; the web page's fields then
    // follow the tabs.
    dialog->eCil->setFocus();
    // Ctrl+Tab from within a field turns to the next page, while a plain Tab would go to the next
    // field.
    QTest::keyClick(dialog->eCil, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheet2);
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Left);
    EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheet1);
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheet2);
    // The focus is still on the tabs after the Right key, so the first Tab has to land on ePort.
    for (QWidget* field : {dialog->ePort, dialog->eAdresa, dialog->eZivyFps, dialog->eWebUzivatel,
                           dialog->eHeslo, dialog->eCertifikat, dialog->eKlic}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), field) << field->objectName().toStdString();
    }
}

// The stand-in face is wider than the one the dialog was laid out for: every text is shown whole.
TEST_F(CameraDialogTest, TextsAreNeverCut) {
    auto dialog = Open();
    // Shown first, so that the texts are measured against the sizes the widgets really have on
    // screen.
    Show(*dialog);
    ExpectTextsFit(dialog.get());
}
