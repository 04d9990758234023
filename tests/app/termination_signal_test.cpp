#include "app/termination_signal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

#include "tests/common/event_wait.h"

// SIGTERM, SIGINT and SIGHUP reach the event loop as a signal instead of ending the process.
TEST(TerminationSignal, EachEndSignalArrivesInTheEventLoop) {
    TerminationSignal termination;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        int requests = 0;
        const auto connection = QObject::connect(
            &termination, &TerminationSignal::terminationRequested, [&] { ++requests; });
        ASSERT_EQ(raise(sig), 0);
        EXPECT_TRUE(WaitFor([&] { return requests > 0; }));
        Pump(50);  // no second request follows
        EXPECT_EQ(requests, 1);
        QObject::disconnect(connection);
    }
}
