// The window's form data: size, colours, fonts and every control at its rectangle.
#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "label_fit.h"
#include "picture_view.h"
#include "preview_view.h"
#include "video_form.h"

namespace {
QFont FormFont(const QString& face, int pixelSize) {
    QFont font;
    font.setFamilies({face, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment align,
                  QRect rect) {
    auto* label =
        Place(new QLabel(text, parent), name, rect.left(), rect.top(), rect.width(), rect.height());
    label->setAlignment(align | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    return label;
}
}  // namespace

void TVideoForm::BuildControls() {
    setObjectName(QStringLiteral("VideoForm"));
    setWindowTitle(QStringLiteral("Zornik"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(329, 369);
    move(749, 173);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));  // clGray
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(FormFont(QStringLiteral("MS Sans Serif"), 11));

    image_ = Place(new PictureView(picture_.lock, picture_.bitmap, this), "Image", 9, 8, 312, 233);

    lPath_ =
        MakeLabel(this, "lPath", QStringLiteral("lPath"), Qt::AlignHCenter, QRect(8, 240, 313, 17));
    lPath_->setFont(FormFont(QStringLiteral("Tahoma"), 9));
    label1_ = MakeLabel(this, "Label1", QStringLiteral("Aktuální snímek:"), Qt::AlignRight,
                        QRect(8, 256, 79, 13));
    lInfo_ = MakeLabel(this, "lInfo", QStringLiteral("14.3.2008 17:59:34"), Qt::AlignLeft,
                       QRect(96, 256, 121, 17));
    QFont bold = font();
    bold.setBold(true);
    lInfo_->setFont(bold);
    lblb_ = MakeLabel(this, "lblb", QStringLiteral("Další snímek za"), Qt::AlignRight,
                      QRect(8, 272, 80, 13));
    for (QLabel* label : {label1_, lInfo_, lblb_}) SetFittedText(label, label->text());
    lInfoTimer_ =
        MakeLabel(this, "lInfoTimer", QString(), Qt::AlignLeft, QRect(96, 272, InfoTimerWidth, 13));
    SetInfoTimerText(QStringLiteral("30 sekund"));

    videoWindow_ = Place(new PreviewView(this), "VideoWindow", 224, 256, 97, 73);
    snapShot_ =
        Place(new QPushButton(QStringLiteral("Udělej Snimek"), this), "SnapShot", 120, 296, 97, 33);
    callBack_ =
        Place(new QCheckBox(QStringLiteral("On-line režim"), this), "CallBack", 16, 304, 97, 17);
    btnOff_ =
        Place(new QPushButton(QStringLiteral("Vypni kameru"), this), "btnOff", 168, 336, 153, 25);
    btnOn_ = Place(new QPushButton(QStringLiteral("Zapni kameru"), this), "btnOn", 8, 336, 153, 25);

    for (QPushButton* button : {snapShot_, btnOff_, btnOn_}) button->setAutoDefault(false);
    setTabOrder(videoWindow_, snapShot_);
    setTabOrder(snapShot_, callBack_);
    setTabOrder(callBack_, btnOff_);
    setTabOrder(btnOff_, btnOn_);
}
