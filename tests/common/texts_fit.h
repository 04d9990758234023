/*
 * Measures the text of a form's labels, buttons, check boxes and group boxes, nested ones
 * included, and reports each that is wider than its control by object name and text. The form must
 * already have its final size, since the current widths are compared.
 */
#pragma once

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWidget>
#include <string>

#include <gtest/gtest.h>

// Every text of the form is shown whole by its control: labels, buttons, check boxes and
// group captions, each measured in the font it is drawn with.
inline void ExpectTextsFit(QWidget* form) {
    // Polishing applies the style and any style sheet, which can change the font; a form that was
    // never shown may not have had it yet.
    form->ensurePolished();
    auto width = [](QWidget* w, const QString& text) {
        w->ensurePolished();
        return QFontMetrics(w->font()).horizontalAdvance(text);
    };
    auto name = [](QWidget* w) { return w->objectName().toStdString(); };
    for (QLabel* label : form->findChildren<QLabel*>())
        EXPECT_LE(width(label, label->text()), label->width())
            << name(label) << ": " << label->text().toStdString();
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        // The style's button margin is taken off both sides, so the caption has less room than the
        // button's width.
        const int margin =
            2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        EXPECT_LE(width(button, button->text()) + margin, button->width())
            << name(button) << ": " << button->text().toStdString();
    }
    for (QCheckBox* box : form->findChildren<QCheckBox*>()) {
        QStyle* style = box->style();
        // The box and the gap after it share the width with the text.
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                              style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        EXPECT_LE(width(box, box->text()) + indicator, box->width())
            << name(box) << ": " << box->text().toStdString();
    }
    for (QGroupBox* group : form->findChildren<QGroupBox*>())
        EXPECT_LE(width(group, group->title()) + 14, group->width())
            << name(group) << ": " << group->title().toStdString();
}
