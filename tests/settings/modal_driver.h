#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next modal window of type W once it is up (polled from the event loop, so a
// slow machine only waits longer). Used to answer the dialogs that handlers open with exec().
template <typename W>
void OnNextModal(std::function<void(W*)> act, int timeoutMs = 30000) {
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, clock, timeoutMs] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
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

// Presses `answer` in the next question box.
inline void AnswerNextQuestion(QMessageBox::StandardButton answer) {
    OnNextModal<QMessageBox>([answer](QMessageBox* box) {
        if (QAbstractButton* button = box->button(answer)) button->click();
    });
}
