/*
 * Turns selection changes made by mouse or keyboard into Click signals by comparing the selected
 * row before and after the base class handles the event.
 */
#include "settings/click_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

ClickListBox::ClickListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int ClickListBox::SelectedLine() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ClickListBox::mousePressEvent(QMouseEvent* event) {
    // Read before the base class runs, since the press itself can already move the selection.
    selectedAtPress_ = SelectedLine();
    QListWidget::mousePressEvent(event);
}

void ClickListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // The item test catches a click that leaves the selected row unchanged.
    if (SelectedLine() != selectedAtPress_ || itemAt(event->position().toPoint()) != nullptr)
        emit Click();
}

void ClickListBox::keyPressEvent(QKeyEvent* event) {
    const int before = SelectedLine();
    QListWidget::keyPressEvent(event);
    if (SelectedLine() != before) emit Click();
}
