#pragma once

#include <QDialog>
#include <QString>

// The settings dialog. Placeholder until the dialog's controls are built.
class TfrmSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSet(QWidget* owner, QString iniDir = QString());
};
