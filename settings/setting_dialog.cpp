#include "setting_dialog.h"

TfrmSet::TfrmSet(QWidget* owner, QString iniDir) : QDialog(owner) {
    Q_UNUSED(iniDir);
    setWindowTitle(QStringLiteral("Zornik - Nastavení"));
}
