#include "settings/label_fit.h"

#include <QFontMetrics>
#include <QLabel>

namespace {
int TextWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}
}  // namespace

QFont FormFont(const QString& face, int pixelSize) {
    QFont font;
    font.setFamilies({face, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

void SetFittedText(QLabel* label, const QString& text) {
    label->ensurePolished();  // a style sheet sets the font only when the label is polished
    QFont font = label->font();
    font.setStretch(QFont::Unstretched);
    // Rounding and the switch to a condensed face make the width no linear function of the
    // stretch: step down until the text fits.
    for (int stretch = QFont::Unstretched;
         stretch > QFont::UltraCondensed && TextWidth(font, text) > label->width(); --stretch)
        font.setStretch(stretch - 1);
    label->setFont(font);
    label->setText(text);
}

void FitLabelTexts(QWidget* form) {
    for (QLabel* label : form->findChildren<QLabel*>()) SetFittedText(label, label->text());
}

void SetElidedPath(QLabel* label, const QString& path) {
    label->ensurePolished();
    label->setText(QFontMetrics(label->font()).elidedText(path, Qt::ElideMiddle, label->width()));
    label->setToolTip(path);
}

void SetGrowingText(QLabel* label, const QString& text, int minWidth) {
    label->resize(qMax(minWidth, TextWidth(label->font(), text)), label->height());
    label->setText(text);
}
