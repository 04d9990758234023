#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Both windows were laid out for a narrower face than the one that stands in for it here, and
// a translated text may be longer than the one a label was laid out for. One rule keeps every
// text whole: a label keeps its rectangle and a text wider than it is drawn in a font narrowed
// just enough to fit. Only the countdown, which grows with its text like the label it stands
// for, is the exception.

// The form font: `face` at `pixelSize` pixels, with the face that stands in for it here.
QFont FormFont(const QString& face, int pixelSize);

// Sets the label's text, narrowing its font just enough for the whole text to fit the label's
// width (and back to normal for a text that fits).
void SetFittedText(QLabel* label, const QString& text);

// Fits the text every label of the form holds now; run after the form's texts were set.
void FitLabelTexts(QWidget* form);

// A folder path: one too wide for the label keeps both its ends, with "…" in the middle (the
// folder's own name stays in sight); the whole path is the label's tooltip.
void SetElidedPath(QLabel* label, const QString& path);

// A label that sizes itself to its text: it grows to the text's width, never narrower than
// minWidth, keeping its left edge.
void SetGrowingText(QLabel* label, const QString& text, int minWidth);
