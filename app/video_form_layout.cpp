// The window's form data comes from video_form.ui; what a Designer file cannot hold is set
// here: the window flags, the fonts in pixels with their fallback face, and the text fitting.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/countdown.h"
#include "settings/label_fit.h"
#include "app/picture_view.h"
#include "app/preview_view.h"
#include "ui_video_form.h"
#include "app/video_form.h"

void TVideoForm::BuildControls() {
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    move(749, 173);
    setFont(FormFont(QStringLiteral("MS Sans Serif"), 11));
    ui_->lPath->setFont(FormFont(QStringLiteral("Tahoma"), 9));
    QFont bold = font();
    bold.setBold(true);
    ui_->lInfo->setFont(bold);
    ui_->Image->SetSource(ThePicture().lock, ThePicture().bitmap);
    FitLabelTexts(this);
    SetInfoTimerText(CountdownText(30));
}
