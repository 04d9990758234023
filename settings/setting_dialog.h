#pragma once

#include "settings/settings_path.h"
#include "ui_setting_dialog.h"

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class DeviceList;
class QLineEdit;

// The settings dialog: camera, format, folder, base name, interval, saving modes, start at
// log-on and always-on-top. It reads its controls from the settings file when created; only OK
// writes, first the log-on start entry, then the settings file.
//
// The handlers raise their failures. Called from a control they go through the error sink
// (by default a message box titled with the application's name), and the dialog stays open.
//
// The controls come from setting_dialog.ui and are members under their form names:
//   GroupBox1        frame " Hardware " around the two lists
//   Label3, Label5   captions "Seznam kamer:" (camera list), "Možnosti volby kamery:" (formats)
//   VideoCapFilters  the camera list: KAMERA/Index; a click lists the camera's formats
//   VideoFormats     the selected camera's formats: KAMERA/Filter
//   GroupBox2        frame " Snímky " (snapshots)
//   Label1, ePath    "Složka pro snímky:" (snapshot folder): SNIMKY/Cesta
//   Button3          "Prcházet" (browse): the folder picker
//   Label2, eName    "Jméno snímku:" (image base name): SNIMKY/Jmeno
//   GroupBox3        frame " Interval snimkování " (snapshot interval)
//   Label4, eInterval, Label6  "Interval:" [seconds] "sekund": SNIMKY/Interval
//   RadioGroup1      frame "Způsob uložení" (how to save) around rbOne and brSerie; only a frame
//   rbOne            "jednotný obrázek (pro web)" (the single image): SNIMKY/JedenSnimek
//   brSerie          "archivovat snímky" (archive every snapshot): SNIMKY/SerieSnimku
//   GroupBox4        frame "Další volby" (more options)
//   cbRun            "Spouštět při startu" (start at log-on): APP/SpoutetPriStartu
//   cbOnTop          "Vždy navrchu" (always on top): APP/VzdyNaVrchu
//   Label7, eStamp, Label8  "Velikost razítka:" [px or auto] (stamp size): SNIMKY/VelikostRazitka
//   Label9, ePrikaz  "Příkaz po snímku:" (command after each image): SNIMKY/PrikazPoSnimku
//   GroupBox5        frame " Archiv " (archive retention)
//   Label10, eMaxFiles, Label11, eMaxDays, Label12  "Ponechat nejvýše:" [n] "snímků,
//                    nejvýše" [d] "dní starých (0 = bez omezení)" (keep at most n images, none
//                    older than d days; 0 = no limit): SNIMKY/ArchivMaxSouboru, ArchivMaxDni
//   PageControl1     pages below the archive, for the settings added later, so the dialog fits
//                    a 768 px screen; a bad field's page comes forward when it is refused
//   TabSheet1        page "Odesílání" (sending the images to a server), [ODESILANI]:
//   Label13, eCil    "Cíl (složka):" (the target folder's URL): Cil
//   Label14, eUzivatel, Label15, eHesloSoubor  "Uživatel:", "Soubor s heslem:" (user name or
//                    access key, the file holding the secret): Uzivatel, HesloSoubor
//   Label16, eS3Adresa, Label17, eS3Oblast  "Adresa S3:", "Oblast S3:" (S3 endpoint and
//                    region): S3Adresa, S3Oblast
//   TabSheet2        page "Web" (the HTTP server), [WEB]:
//   Label18, ePort, Label19, eAdresa, Label20, eZivyFps  "Port:", "Adresa:", "Živý obraz
//                    (fps):": Port, Adresa, ZivyObrazFps
//   Label21, eWebUzivatel, Label22, eHeslo  "Uživatel:", "Heslo:" (the password is stored
//                    only as its hash): Uzivatel, HesloHash
//   Label23, eCertifikat, Label24, eKlic  "Certifikát:", "Klíč:" (TLS files): Certifikat, Klic
//   Button2          "OK", the default button: Button2Click
//   Button1          "Storno" (cancel), the cancel button: Button1Click
class TfrmSet : public QDialog, public Ui::TfrmSet {
    Q_OBJECT
  public:
    using ErrorSink = std::function<void(const std::exception&)>;

    // iniFile: the settings file (SettingsFile(), the program's choice, by default).
    explicit TfrmSet(QWidget* owner, QString iniFile = SettingsFile());
    ~TfrmSet() override;

    // Replaces where handler failures are shown. A failure while the dialog was being created
    // is held and shown when the dialog is first shown, through the sink set by then.
    void SetErrorSink(ErrorSink sink);

    void FormCreate();            // fills the camera list, then Nacti
    void Nacti();                 // "load": the controls from the settings file
    void VideoCapFiltersClick();  // a camera chosen: list its formats
    void Button3Click();          // "Prcházet": pick the snapshot folder
    void Button2Click();          // OK: Startup, Uloz, close
    void Startup();               // writes or removes this settings file's log-on start entry
    void Uloz();                  // "save": the controls into the settings file
    void Button1Click();          // Storno: close, nothing written
    void FormDestroy();           // releases the device list

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();
    void ListStoredCameraFormats();
    void Run(const std::function<void()>& handler);  // a control's handler, failures to the sink
    void Report(const std::exception& error);
    // Refuses OK unless valid: the field gets the focus, and the error names the rule and
    // the text.
    void RequireField(QLineEdit* edit, bool valid, const QString& rule);

    QString iniFile_;
    std::unique_ptr<DeviceList> devices_;
    ErrorSink sink_;
    std::exception_ptr creationError_;
    int loadedIndex_ = 0;    // the camera position as loaded, kept when no line is selected
    int loadedFilter_ = -1;  // its format line as loaded, kept with it
};
