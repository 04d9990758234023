#pragma once

#include <QDialog>
#include <QProcess>
#include <QString>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// "Časosběr" (time-lapse): the range, the frame rate and the file of a video made from the
// archive. The video is made by the program's own --timelapse command in a process of its own
// (at low priority), so the window and its snapshots go on meanwhile; the dialog shows the
// command's progress and ends it on Storno, which leaves no file.
class TimelapseDialog : public QDialog {
    Q_OBJECT
  public:
    // iniFile: the settings file the command reads the archive's folder and name from;
    // baseName names the default file.
    TimelapseDialog(QWidget* parent, QString iniFile, const QString& baseName);
    ~TimelapseDialog() override;  // a video still being made is cancelled

    bool Running() const { return process_.state() != QProcess::NotRunning; }

  protected:
    void reject() override;  // Storno, Esc, the close button: cancels a running video

  private:
    void start();
    void cancel();
    void chooseFile();
    void readOutput();
    void ended(int code, QProcess::ExitStatus status);
    void setRunning(bool running);

    const QString iniFile_;
    QCheckBox* fromOn_ = nullptr;
    QDateTimeEdit* from_ = nullptr;
    QCheckBox* toOn_ = nullptr;
    QDateTimeEdit* to_ = nullptr;
    QSpinBox* fps_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* browse_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProcess process_;
    QByteArray out_;   // the command's standard output not yet read as lines
    QString errors_;   // its standard error
    QString summary_;  // its last line that is no progress
    bool cancelled_ = false;
};
