#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next window of type W that `current` finds once it is up (polled from the
// event loop, so a slow machine only waits longer). Used to answer the dialogs and menus that
// handlers open with exec().
template <typename W>
void OnNextWindow(std::function<QWidget*()> current, std::function<void(W*)> act,
                  int timeoutMs = 30000) {
    // Owned by the application, so a poll whose deferred delete never ran is still freed.
    auto* poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, current, act, clock, timeoutMs] {
        if (auto* w = qobject_cast<W*>(current())) {
            poll->stop();
            poll->deleteLater();
            act(w);
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// The next modal dialog or message box of type W.
template <typename W>
void OnNextModal(std::function<void(W*)> act, int timeoutMs = 30000) {
    OnNextWindow<W>([] { return QApplication::activeModalWidget(); }, std::move(act), timeoutMs);
}

// The next popup (a context menu) of type W.
template <typename W>
void OnNextPopup(std::function<void(W*)> act, int timeoutMs = 30000) {
    OnNextWindow<W>([] { return QApplication::activePopupWidget(); }, std::move(act), timeoutMs);
}

// Presses `answer` in the next question box.
inline void AnswerNextQuestion(QMessageBox::StandardButton answer) {
    OnNextModal<QMessageBox>([answer](QMessageBox* box) {
        if (QAbstractButton* button = box->button(answer)) button->click();
    });
}
