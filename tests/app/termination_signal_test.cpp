#include "termination_signal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

// SIGTERM reaches the event loop as a signal instead of ending the process.
TEST(TerminationSignal, SigtermArrivesInTheEventLoop) {
    TerminationSignal termination;
    int requests = 0;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, [&] { ++requests; });
    ASSERT_EQ(raise(SIGTERM), 0);
    QElapsedTimer clock;
    clock.start();
    while (requests == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(requests, 1);
}
