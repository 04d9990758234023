#pragma once

#include <QListWidget>

// A single-selection list that reports a user's choice of a line the way a classic list box's
// click does: a mouse click on a line (also on the line already selected) or a selection the
// mouse dragged to, and a selection changed by the keyboard. Selecting from code reports nothing.
class ClickListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit ClickListBox(QWidget* parent = nullptr);

    int SelectedLine() const;  // -1 when no line is selected

  signals:
    void Click();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int selectedAtPress_ = -1;
};
