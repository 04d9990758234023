#include "settings/setting_dialog.h"
#include "settings/setting_keys.h"

#include "settings/autostart.h"
#include "capture/capture_system.h"
#include "settings/click_list_box.h"
#include "capture/device_list.h"
#include "common/errors.h"
#include "settings/folder_picker.h"
#include "capture/format_list.h"
#include "settings/ini_file.h"
#include "settings/int_syntax.h"
#include "settings/label_fit.h"
#include "settings/main_load.h"
#include "settings/on_screen.h"
#include "web/password_hash.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <climits>

namespace {

constexpr int kSummaryRole = Qt::UserRole + 1;

// Each line is shown after its summary when it has one (a format line's size and rate come
// first, where the list's width does not cut them off), and whole as its tooltip.
void SetLines(QListWidget* list, const QStringList& lines, const QStringList& summaries = {}) {
    list->clear();
    QStringList shown;
    int width = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString summary = summaries.value(i);
        shown << (summary.isEmpty() ? lines[i] : summary + QStringLiteral("  |  ") + lines[i]);
        width = std::max(width, list->fontMetrics().horizontalAdvance(shown.back()));
    }
    // The lines share one size (uniform item sizes), as wide as the widest: the horizontal
    // scroll bar reaches the end of every line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(shown[i], list);
        item->setData(Qt::UserRole, lines[i]);
        item->setData(kSummaryRole, summaries.value(i));
        item->setToolTip(lines[i]);
        item->setSizeHint(QSize(width + 8, 13));
    }
}

QStringList Lines(const QListWidget* list, int role = Qt::UserRole) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->data(role).toString();
    return lines;
}

// Selects line `index`, or nothing when it lies outside the list.
void SelectLine(QListWidget* list, int index) {
    if (index >= 0 && index < list->count())
        list->setCurrentRow(index);
    else
        list->setCurrentRow(-1);
}

// A number field that passed its check: empty is 0.
int NumberOrZero(const QString& text) {
    int n = 0;
    return TryStrToInt(text, n) ? n : 0;
}

}  // namespace

TfrmSet::TfrmSet(QWidget* owner, QString iniFile) : QDialog(owner), iniFile_(std::move(iniFile)) {
    BuildControls();
    try {
        FormCreate();
    } catch (const std::exception&) {
        // The dialog opens all the same; the message waits until it is shown.
        creationError_ = std::current_exception();
    }
}

TfrmSet::~TfrmSet() { FormDestroy(); }

void TfrmSet::BuildControls() {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The style sheet of the form puts group captions on the frame line, as the layout's
    // coordinates assume: the frame starts half a line down and the caption, blanks included,
    // interrupts it. It also names the font, as a style sheet stops the dialog's font from
    // reaching its controls.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);
    // The designed place, but never so low that OK and Storno fall off a small screen.
    move(KeepOnScreen(QPoint(324, 163), size(), screen()->availableGeometry()));
    FitLabelTexts(this);
    // The page tabs come before their page's fields, as the keys walk the dialog downwards.
    setTabOrder(eMaxDays, PageControl1);

    connect(VideoCapFilters, &ClickListBox::Click, this,
            [this] { Run([this] { VideoCapFiltersClick(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { Run([this] { Button3Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Run([this] { Button2Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Run([this] { Button1Click(); }); });
}

void TfrmSet::SetErrorSink(ErrorSink sink) { sink_ = std::move(sink); }

void TfrmSet::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Report(error);
    }
}

void TfrmSet::Report(const std::exception& error) {
    if (sink_) {
        sink_(error);
        return;
    }
    QMessageBox::critical(this, QApplication::applicationName(), QString::fromUtf8(error.what()));
}

void TfrmSet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!creationError_) return;
    QMetaObject::invokeMethod(
        this,
        [this, error = std::exchange(creationError_, nullptr)] {
            Run([error] { std::rethrow_exception(error); });
        },
        Qt::QueuedConnection);
}

void TfrmSet::FormCreate() {
    InitCapture();
    devices_ = std::make_unique<DeviceList>();
    QStringList names;
    for (int i = 0; i < devices_->Count(); ++i) names << devices_->DeviceFriendlyName(i);
    SetLines(VideoCapFilters, names);
    // The format list keeps no media-type list of its own: the capture layer enumerates the
    // camera's formats afresh on every listing.
    Nacti();
}

void TfrmSet::Nacti() {
    const IniValues ini = ReadSettings(IniFile(iniFile_));
    ePath->setText(Read(ini, keys::Cesta));
    eName->setText(Read(ini, keys::Jmeno));
    eInterval->setText(Read(ini, keys::Interval));
    rbOne->setChecked(Read(ini, keys::JedenSnimek));
    brSerie->setChecked(Read(ini, keys::SerieSnimku));
    cbRun->setChecked(Read(ini, keys::SpoutetPriStartu));
    cbOnTop->setChecked(Read(ini, keys::VzdyNaVrchu));
    loadedIndex_ = Read(ini, keys::Index);
    SelectLine(VideoCapFilters, loadedIndex_);
    // The stored camera's formats with the stored one selected: the choice is shown, and OK
    // keeps it instead of writing "no format".
    ListStoredCameraFormats();
    loadedFilter_ = Read(ini, keys::Filter);
    SelectLine(VideoFormats, loadedFilter_);
    eStamp->setText(Read(ini, keys::VelikostRazitka));
    ePrikaz->setText(Read(ini, keys::PrikazPoSnimku));
    eMaxFiles->setText(QString::number(std::max(0, Read(ini, keys::ArchivMaxSouboru))));
    eMaxDays->setText(QString::number(std::max(0, Read(ini, keys::ArchivMaxDni))));
    eCil->setText(Read(ini, keys::Cil));
    eUzivatel->setText(Read(ini, keys::Uzivatel));
    eHesloSoubor->setText(Read(ini, keys::HesloSoubor));
    eS3Adresa->setText(Read(ini, keys::S3Adresa));
    eS3Oblast->setText(Read(ini, keys::S3Oblast));
    ePort->setText(QString::number(Read(ini, keys::Port)));
    eAdresa->setText(Read(ini, keys::Adresa));
    eZivyFps->setText(QString::number(Read(ini, keys::ZivyObrazFps)));
    eWebUzivatel->setText(Read(ini, keys::WebUzivatel));
    // The password is never shown nor kept: an empty field keeps the stored hash.
    eHeslo->clear();
    eCertifikat->setText(Read(ini, keys::Certifikat));
    eKlic->setText(Read(ini, keys::Klic));
}

void TfrmSet::ListStoredCameraFormats() {
    const int camera = VideoCapFilters->SelectedLine();
    if (!devices_ || camera < 0) return;
    QStringList lines;
    QStringList summaries;
    try {
        ListDeviceFormats(*devices_, camera, lines, &summaries);
    } catch (const ZornikError&) {
        // A camera unplugged since it was listed, or one without formats: nothing to show,
        // and nobody asked for the listing, so nothing to report either.
        lines.clear();
    }
    SetLines(VideoFormats, lines, summaries);
}

void TfrmSet::VideoCapFiltersClick() {
    if (!devices_) return;
    devices_->RefreshDevices();
    const int camera = VideoCapFilters->SelectedLine();
    if (camera < 0) return;
    // The lines as the listing leaves them, also when it fails part-way.
    QStringList lines = Lines(VideoFormats);
    QStringList summaries = Lines(VideoFormats, kSummaryRole);
    try {
        ListDeviceFormats(*devices_, camera, lines, &summaries);
    } catch (...) {
        SetLines(VideoFormats, lines, summaries);
        throw;
    }
    SetLines(VideoFormats, lines, summaries);
}

void TfrmSet::Button3Click() {
    FolderPicker picker(this);
    if (picker.exec() == QDialog::Accepted) ePath->setText(picker.Folder());
}

void TfrmSet::Button2Click() {
    // A stored interval that is no number would keep the main window from loading its
    // settings at the next start: it is refused here, before anything is written, as is every
    // other number that is out of its range.
    RequireField(eInterval, IsIntervalText(eInterval->text()),
                 tr("Interval musí být celé číslo sekund od 0 do %1").arg(kMaxIntervalSeconds));
    RequireField(
        eStamp, IsStampSizeText(eStamp->text()),
        tr("Velikost razítka musí být auto nebo celé číslo pixelů od 0 do %1").arg(kMaxStampSize));
    RequireField(eMaxFiles, IsWholeNumberIn(eMaxFiles->text(), 0, INT_MAX, true),
                 tr("Počet snímků archivu musí být celé číslo od 0 do %1").arg(INT_MAX));
    RequireField(
        eMaxDays, IsWholeNumberIn(eMaxDays->text(), 0, kMaxArchiveDays, true),
        tr("Stáří snímků archivu musí být celé číslo dní od 0 do %1").arg(kMaxArchiveDays));
    RequireField(ePort, IsWholeNumberIn(ePort->text(), 0, 65535, true),
                 tr("Port musí být celé číslo od 0 do 65535 (0 = bez webového serveru)"));
    RequireField(
        eZivyFps, IsWholeNumberIn(eZivyFps->text(), 0, kMaxLiveFps, true),
        tr("Živý obraz musí mít celý počet snímků za sekundu od 0 do %1").arg(kMaxLiveFps));
    Startup();
    Uloz();
    reject();  // every way of closing ends with the cancel result; nobody reads it
}

void TfrmSet::RequireField(QLineEdit* edit, bool valid, const QString& rule) {
    if (valid) return;
    // A field on a page not shown can take no focus: its page comes forward first.
    for (QWidget* w = edit; w; w = w->parentWidget())
        if (const int page = PageControl1->indexOf(w); page >= 0)
            PageControl1->setCurrentIndex(page);
    edit->setFocus();
    edit->selectAll();
    throw ZornikError(tr("%1, „%2“ jím není.").arg(rule, edit->text()));
}

void TfrmSet::Startup() {
    // The entry of this settings file: the checkbox mirrors the file's flag, so a copy on
    // another file neither sees nor touches it.
    const QString settingsFile = AutostartSettingsFile(iniFile_);
    const QString entry = AutostartEntryPath(settingsFile);
    if (cbRun->isChecked())
        WriteAutostartEntry(RunningExecutablePath(), settingsFile, entry);
    else
        RemoveAutostartEntry(entry);
}

void TfrmSet::Uloz() {
    IniFile file(iniFile_);
    SettingsWrite ini(file);
    ini.Set(keys::Cesta, ePath->text());
    ini.Set(keys::Jmeno, eName->text());
    ini.Set(keys::Interval, eInterval->text());
    ini.Set(keys::JedenSnimek, rbOne->isChecked());
    ini.Set(keys::SerieSnimku, brSerie->isChecked());
    ini.Set(keys::SpoutetPriStartu, cbRun->isChecked());
    ini.Set(keys::VzdyNaVrchu, cbOnTop->isChecked());
    // A camera that is not listed now (unplugged) stays the chosen one, with its format.
    const int camera = VideoCapFilters->SelectedLine();
    ini.Set(keys::Index, camera >= 0 ? camera : loadedIndex_);
    ini.Set(keys::Filter, camera >= 0 ? VideoFormats->SelectedLine() : loadedFilter_);
    // The keys a file of an older version lacks are added only when set.
    ini.SetOptional(keys::ArchivMaxSouboru, NumberOrZero(eMaxFiles->text()));
    ini.SetOptional(keys::ArchivMaxDni, NumberOrZero(eMaxDays->text()));
    ini.SetOptional(keys::VelikostRazitka, eStamp->text().trimmed());
    ini.SetOptional(keys::PrikazPoSnimku, ePrikaz->text().trimmed());
    ini.SetOptional(keys::Cil, eCil->text().trimmed());
    ini.SetOptional(keys::Uzivatel, eUzivatel->text());
    ini.SetOptional(keys::HesloSoubor, eHesloSoubor->text().trimmed());
    ini.SetOptional(keys::S3Adresa, eS3Adresa->text().trimmed());
    ini.SetOptional(keys::S3Oblast, eS3Oblast->text().trimmed());
    ini.SetOptional(keys::Port, NumberOrZero(ePort->text()));
    const QString address = eAdresa->text().trimmed();
    ini.SetOptional(keys::Adresa,
                    address.isEmpty() ? QString::fromUtf8(keys::Adresa.def) : address);
    ini.SetOptional(keys::ZivyObrazFps, NumberOrZero(eZivyFps->text()));
    ini.SetOptional(keys::WebUzivatel, eWebUzivatel->text().trimmed());
    if (!eHeslo->text().isEmpty()) {
        const QByteArray hash = HashPassword(eHeslo->text().toUtf8());
        if (hash.isEmpty()) throw ZornikError(tr("Systém nedokáže heslo zašifrovat."));
        ini.Set(keys::HesloHash, QString::fromLatin1(hash));
    }
    ini.SetOptional(keys::Certifikat, eCertifikat->text().trimmed());
    ini.SetOptional(keys::Klic, eKlic->text().trimmed());
    ini.Commit();
    eHeslo->clear();
}

void TfrmSet::Button1Click() { reject(); }

void TfrmSet::FormDestroy() { devices_.reset(); }
