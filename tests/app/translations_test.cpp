// The user interface in the system's language: Czech by default with its plural forms,
// English for any other language that is set.
#include <QTranslator>

#include "app/countdown.h"
#include "common/errors.h"
#include "capture/camera_watch.h"
#include "tests/app/form_fixture.h"
#include "settings/setting_dialog.h"
#include "app/system_menu.h"
#include "tests/common/texts_fit.h"
#include "app/translations.h"
#include "snapshot/folder_lock.h"
#include "snapshot/snapshot.h"

namespace {
// Installs the program's translations for the locale for as long as it lives.
class Language {
  public:
    explicit Language(const char* locale) {
        InstallTranslations(*QCoreApplication::instance(), QLocale(QString::fromLatin1(locale)));
    }
    ~Language() {
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
};
}  // namespace

TEST(Translations, EnglishForEveryLanguageButCzech) {
    for (const char* name : {"en_US", "de_DE", "fr_FR", "en_GB"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(UseEnglish(QLocale(QString::fromLatin1(name))));
    }
    for (const char* name : {"cs_CZ", "cs", "C", "POSIX"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(UseEnglish(QLocale(QString::fromLatin1(name))));
    }
}

// "Další snímek za 1 sekundu / 2 sekundy / 5 sekund"; below zero the form of today.
TEST(Translations, CzechCountdownDeclinesTheUnit) {
    Language czech("cs_CZ");
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{1, "1 sekundu"},  {2, "2 sekundy"},  {4, "4 sekundy"},
                 {5, "5 sekund"},   {0, "0 sekund"},   {30, "30 sekund"},
                 {-1, "-1 sekund"}, {-3, "-3 sekund"}, {22, "22 sekund"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(CountdownText(c.seconds), QString::fromUtf8(c.text));
    }
}

// Qt's own standard buttons (the folder picker's question) speak Czech in the Czech window:
// their texts come from Qt's translations, a package of their own.
TEST(Translations, CzechQuestionButtons) {
    Language czech("cs_CZ");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ano"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Ne"));
}

TEST(Translations, EnglishCountdownAndMenu) {
    Language english("en_US");
    EXPECT_EQ(CountdownText(1), QStringLiteral("1 second"));
    EXPECT_EQ(CountdownText(15), QStringLiteral("15 seconds"));
    EXPECT_EQ(SystemMenuItems(false, true).back().text, QStringLiteral("Settings"));
    // The camera's loss and return, written to the log and shown in a box.
    EXPECT_EQ(CameraWatch::tr("Kamera „%1“ nedodává obraz: %2")
                  .arg(QStringLiteral("A"), QStringLiteral("B")),
              QStringLiteral("Camera “A” delivers no picture: B"));
}

using TranslatedForm = FormTest;

// With English both windows speak it, keep their geometry and show every text whole.
TEST_F(TranslatedForm, EnglishWindowsFitTheirTexts) {
    const QString iniFile = ProgramDir() + QStringLiteral("/setting.ini");
    const QSize czechDialog = TfrmSet(nullptr, iniFile).size();
    Language english("de_DE");
    WriteStandardSettings(3600);
    TVideoForm& form = Create();
    EXPECT_EQ(Control<QPushButton>("SnapShot")->text(), QStringLiteral("Take Snapshot"));
    EXPECT_EQ(Control("SnapShot")->geometry(), QRect(120, 296, 97, 33));
    EXPECT_EQ(form.size(), QSize(329, 369));
    ExpectTextsFit(&form);

    TfrmSet dialog(nullptr, iniFile);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zornik - Settings"));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.size(), czechDialog);
    dialog.show();
    ExpectTextsFit(&dialog);
}

// The messages the snapshot side gives (the folder held by another copy, no picture) and the
// dialog's refusal of a value it cannot store reach an English user in English.
TEST_F(TranslatedForm, EnglishMessagesOfTheSnapshotAndTheDialog) {
    Language english("en_US");
    EXPECT_EQ(FolderLock::InUseMessage(QStringLiteral("/data/snimky")),
              QStringLiteral("Another running copy of Zornik saves its snapshots into the folder "
                             "/data/snimky; this copy writes nothing there until the other one "
                             "lets it go."));
    EXPECT_EQ(NoPictureText(), QStringLiteral("The camera delivers no picture"));

    TfrmSet dialog(nullptr, ProgramDir() + QStringLiteral("/setting.ini"));
    const struct {
        QLineEdit* edit;
        const char* text;
    } refused[] = {
        {dialog.eInterval,
         "The interval must be a whole number of seconds from 0 to 2147483; "
         "“pět” is not one."},
        {dialog.eStamp,
         "The stamp size must be auto or a whole number of pixels from 0 to "
         "1000; “pět” is not one."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        dialog.eInterval->setText(QStringLiteral("15"));
        r.edit->setText(QString::fromUtf8("pět"));
        try {
            dialog.Button2Click();
            ADD_FAILURE() << "accepted";
        } catch (const ZornikError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.text));
        }
    }
}
