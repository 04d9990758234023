#include "setting_dialog.h"

#include "autostart.h"
#include "capture_system.h"
#include "click_list_box.h"
#include "device_list.h"
#include "errors.h"
#include "folder_picker.h"
#include "format_list.h"
#include "ini_file.h"
#include "runtime_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace {

template <typename W>
W* Place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A label grows to its text when the fallback font is wider than the designed one, keeping the
// edge it is aligned to, so no caption is cut.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft) {
    auto* label = Place(new QLabel(parent), left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignTop);
    label->setText(text);
    label->ensurePolished();
    const int needed = label->fontMetrics().horizontalAdvance(text);
    if (needed > width) {
        if (align & Qt::AlignRight) left -= needed - width;
        label->setGeometry(left, top, needed, height);
    }
    return label;
}

ClickListBox* MakeList(QWidget* parent, int left, int top, int width, int height) {
    auto* list = Place(new ClickListBox(parent), left, top, width, height);
    list->setSortingEnabled(false);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

void SetLines(QListWidget* list, const QStringList& lines) {
    list->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, list);
        item->setSizeHint(QSize(0, 13));
    }
}

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// Selects line `index`, or nothing when it lies outside the list.
void SelectLine(QListWidget* list, int index) {
    if (index >= 0 && index < list->count())
        list->setCurrentRow(index);
    else
        list->setCurrentRow(-1);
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
    setWindowTitle(QStringLiteral("Zornik - Nastavení"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);
    // Group captions sit on the frame line, as the layout's coordinates assume: the frame
    // starts half a line down and the caption, blanks included, interrupts it.
    // A style sheet stops the dialog's font from reaching its controls, so it names it too.
    setStyleSheet(QStringLiteral(
        "* { font-family: \"MS Sans Serif\"; font-size: 11px; }"
        "QGroupBox { border: 1px solid palette(mid); border-radius: 0px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 7px; padding: 0px; }"));
    setFixedSize(521, 467);
    move(324, 163);

    GroupBox1 = Place(new QGroupBox(QStringLiteral(" Hardware "), this), 8, 8, 505, 161);
    Label3 = MakeLabel(GroupBox1,
                       QStringLiteral("Seznam kamer:") + QString(52, u' ') +
                           QStringLiteral("Možnosti volby kamery:"),
                       16, 16, 339, 13);
    VideoCapFilters = MakeList(GroupBox1, 8, 32, 217, 121);
    VideoFormats = MakeList(GroupBox1, 232, 32, 265, 121);

    GroupBox2 = Place(new QGroupBox(QStringLiteral(" Snímky "), this), 8, 176, 505, 81);
    Label1 =
        MakeLabel(GroupBox2, QStringLiteral("Složka pro snímky: "), 16, 24, 92, 13, Qt::AlignRight);
    ePath = Place(new QLineEdit(GroupBox2), 112, 20, 297, 21);
    Button3 = Place(new QPushButton(QStringLiteral("Prcházet"), GroupBox2), 416, 17, 75, 25);
    Label2 = MakeLabel(GroupBox2, QStringLiteral("Jméno snímku: "), 34, 50, 74, 13, Qt::AlignRight);
    eName = Place(new QLineEdit(QStringLiteral("obrazek"), GroupBox2), 112, 48, 169, 21);

    GroupBox3 =
        Place(new QGroupBox(QStringLiteral(" Interval snimkování  "), this), 8, 264, 225, 57);
    Label4 = MakeLabel(GroupBox3,
                       QStringLiteral("Interval:") + QString(21, u' ') + QStringLiteral("sekund"),
                       24, 24, 136, 13);
    eInterval = Place(new QLineEdit(QStringLiteral("9999"), GroupBox3), 72, 20, 49, 21);
    eInterval->raise();  // stands in the gap of the label's blanks

    // Only a captioned frame: the two modes are independent boxes of the dialog laid over it.
    RadioGroup1 = Place(new QGroupBox(QStringLiteral("Způsob uložení "), this), 240, 264, 273, 57);
    rbOne =
        Place(new QCheckBox(QStringLiteral("jednotný obrázek (pro web)"), this), 272, 280, 201, 17);
    brSerie = Place(new QCheckBox(QStringLiteral("archivovat snímky"), this), 272, 296, 201, 17);

    GroupBox4 = Place(new QGroupBox(QStringLiteral("  Další volby  "), this), 8, 328, 505, 89);
    cbRun = Place(new QCheckBox(QStringLiteral("Spouštět při startu"), GroupBox4), 48, 24, 441, 17);
    cbOnTop = Place(new QCheckBox(QStringLiteral("Vždy navrchu"), GroupBox4), 48, 40, 449, 17);

    Button2 = Place(new QPushButton(QStringLiteral("OK"), this), 336, 432, 75, 25);
    Button1 = Place(new QPushButton(QStringLiteral("Storno"), this), 424, 432, 75, 25);
    Button2->setDefault(true);

    // camera list, format list, Storno, OK, folder, browse, name, interval, start at log-on,
    // always-on-top, single image, archive
    const QList<QWidget*> order = {VideoCapFilters, VideoFormats, Button1, Button2, ePath, Button3,
                                   eName,           eInterval,    cbRun,   cbOnTop, rbOne, brSerie};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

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
    const IniFile ini(iniFile_);
    ePath->setText(ini.ReadString("SNIMKY", "Cesta", ""));
    eName->setText(ini.ReadString("SNIMKY", "Jmeno", "obrazek"));
    eInterval->setText(ini.ReadString("SNIMKY", "Interval", "15"));
    rbOne->setChecked(ini.ReadBool("SNIMKY", "JedenSnimek", true));
    brSerie->setChecked(ini.ReadBool("SNIMKY", "SerieSnimku", false));
    cbRun->setChecked(ini.ReadBool("APP", "SpoutetPriStartu", false));
    cbOnTop->setChecked(ini.ReadBool("APP", "VzdyNaVrchu", false));
    loadedIndex_ = ini.ReadInteger("KAMERA", "Index", 0);
    SelectLine(VideoCapFilters, loadedIndex_);
    SelectLine(VideoFormats, ini.ReadInteger("KAMERA", "Filter", 0));
}

void TfrmSet::VideoCapFiltersClick() {
    if (!devices_) return;
    devices_->RefreshDevices();
    const int camera = VideoCapFilters->SelectedLine();
    if (camera < 0) return;
    // The lines as the listing leaves them, also when it fails part-way.
    QStringList lines = Lines(VideoFormats);
    try {
        ListDeviceFormats(*devices_, camera, lines);
    } catch (...) {
        SetLines(VideoFormats, lines);
        throw;
    }
    SetLines(VideoFormats, lines);
}

void TfrmSet::Button3Click() {
    FolderPicker picker(this);
    if (picker.exec() == QDialog::Accepted) ePath->setText(picker.Folder());
}

void TfrmSet::Button2Click() {
    // A stored interval that is no number would keep the main window from loading its
    // settings at the next start: it is refused here, before anything is written.
    if (!IsIntervalText(eInterval->text())) {
        eInterval->setFocus();
        eInterval->selectAll();
        throw ZornikError(QStringLiteral("Interval musí být celé číslo sekund od 0 do %1, "
                                         "„%2“ jím není.")
                              .arg(kMaxIntervalSeconds)
                              .arg(eInterval->text()));
    }
    Startup();
    Uloz();
    reject();  // every way of closing ends with the cancel result; nobody reads it
}

void TfrmSet::Startup() {
    if (cbRun->isChecked())
        WriteAutostartEntry(RunningExecutablePath());
    else
        RemoveAutostartEntry();
}

void TfrmSet::Uloz() {
    IniFile ini(iniFile_);
    ini.WriteString("SNIMKY", "Cesta", ePath->text());
    ini.WriteString("SNIMKY", "Jmeno", eName->text());
    ini.WriteString("SNIMKY", "Interval", eInterval->text());
    ini.WriteBool("SNIMKY", "JedenSnimek", rbOne->isChecked());
    ini.WriteBool("SNIMKY", "SerieSnimku", brSerie->isChecked());
    ini.WriteBool("APP", "SpoutetPriStartu", cbRun->isChecked());
    ini.WriteBool("APP", "VzdyNaVrchu", cbOnTop->isChecked());
    // A camera that is not listed now (unplugged) stays the chosen one.
    const int camera = VideoCapFilters->SelectedLine();
    ini.WriteInteger("KAMERA", "Index", camera >= 0 ? camera : loadedIndex_);
    ini.WriteInteger("KAMERA", "Filter", VideoFormats->SelectedLine());
    ini.UpdateFile();
}

void TfrmSet::Button1Click() { reject(); }

void TfrmSet::FormDestroy() { devices_.reset(); }
