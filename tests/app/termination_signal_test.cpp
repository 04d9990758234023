#include "app/termination_signal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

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

// With an end deadline the signal handler itself arms it: a process whose event loop never
// runs again (blocked in a read nobody answers) still ends, by the alarm, soon after the
// signal. Without a deadline the same process would wait for ever.
TEST(TerminationSignalDeathTest, TheDeadlineEndsAProgramWhoseEventLoopIsBlocked) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TerminationSignal termination(1);
            int fds[2];
            if (pipe(fds) != 0) _exit(3);
            raise(SIGTERM);
            char byte = 0;
            [[maybe_unused]] const ssize_t n = read(fds[0], &byte, 1);
            _exit(4);
        },
        ::testing::KilledBySignal(SIGALRM), "");
}
