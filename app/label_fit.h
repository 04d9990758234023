#pragma once

#include <QString>

class QLabel;

// The form's labels were laid out for a narrower face than the one that stands in for it
// here, so a text could be cut at the label's edge.

// A fixed-size label: its font is narrowed just enough for the whole text to fit the label's
// width (and back to normal for a text that fits).
void SetFittedText(QLabel* label, const QString& text);

// A label that sizes itself to its text: it grows to the text's width, never narrower than
// minWidth, keeping its left edge.
void SetGrowingText(QLabel* label, const QString& text, int minWidth);
