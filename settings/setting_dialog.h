#pragma once

#include "settings_path.h"

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class ClickListBox;
class DeviceList;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings dialog: camera, format, folder, base name, interval, saving modes, start at
// log-on and always-on-top. It reads its controls from the settings file when created; only OK
// writes, first the log-on start entry, then the settings file.
//
// The handlers raise their failures. Called from a control they go through the error sink
// (by default a message box titled with the application's name), and the dialog stays open.
class TfrmSet : public QDialog {
    Q_OBJECT
  public:
    using ErrorSink = std::function<void(const std::exception&)>;

    // iniFile: the settings file (SettingsFile(), the program's choice, by default).
    explicit TfrmSet(QWidget* owner, QString iniFile = SettingsFile());
    ~TfrmSet() override;

    // Replaces where handler failures are shown. A failure while the dialog was being created
    // is held and shown when the dialog is first shown, through the sink set by then.
    void SetErrorSink(ErrorSink sink);

    void FormCreate();
    void Nacti();
    void VideoCapFiltersClick();
    void Button3Click();
    void Button2Click();
    void Startup();
    void Uloz();
    void Button1Click();
    void FormDestroy();

    // The controls, under their form names.
    QGroupBox* GroupBox1;
    QLabel* Label3;
    ClickListBox* VideoCapFilters;
    ClickListBox* VideoFormats;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLineEdit* ePath;
    QPushButton* Button3;
    QLabel* Label2;
    QLineEdit* eName;
    QGroupBox* GroupBox3;
    QLabel* Label4;
    QLineEdit* eInterval;
    QGroupBox* RadioGroup1;
    QCheckBox* rbOne;
    QCheckBox* brSerie;
    QGroupBox* GroupBox4;
    QCheckBox* cbRun;
    QCheckBox* cbOnTop;
    QPushButton* Button2;
    QPushButton* Button1;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();
    void Run(const std::function<void()>& handler);  // a control's handler, failures to the sink
    void Report(const std::exception& error);

    QString iniFile_;
    std::unique_ptr<DeviceList> devices_;
    ErrorSink sink_;
    std::exception_ptr creationError_;
    int loadedIndex_ = 0;  // the camera position as loaded, kept when no line is selected
};
