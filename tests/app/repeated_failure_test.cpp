#include <gtest/gtest.h>

#include "error_reporter.h"
#include "repeated_failure.h"

namespace {
const QString A = QStringLiteral("Cannot create file /x\\obrazek.jpg");
const QString B = QStringLiteral("Interface not supported");
}  // namespace

// Each condition is written when it starts and ends with the next success, which names how
// often it failed; conditions that alternate are each written once.
TEST(RepeatedFailures, StartAndEndOnly) {
    RepeatedFailures f;
    EXPECT_EQ(f.Succeeded(), QStringList());
    EXPECT_TRUE(f.Failed(A));
    EXPECT_FALSE(f.Failed(A));
    EXPECT_TRUE(f.Failed(B));
    EXPECT_FALSE(f.Failed(A));
    EXPECT_FALSE(f.Failed(B));
    EXPECT_EQ(f.Succeeded(), (QStringList{QStringLiteral("Ended after 3 failures: ") + A,
                                          QStringLiteral("Ended after 2 failures: ") + B}));
    EXPECT_FALSE(f.Failing());
    EXPECT_TRUE(f.Failed(A));  // a new start after the end
    EXPECT_EQ(f.Succeeded(), QStringList{QStringLiteral("Ended after 1 failure: ") + A});
}

// Headless, the reporter writes a repeated failure of the timer's handler once, also when the
// first snapshot at the start failed the same way, and the end at the handler's next success;
// with a window every failure is reported.
TEST(RepeatedFailures, TheReporterWithAndWithoutADisplay) {
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "with a window");
        ErrorReporter reporter;
        QStringList seen;
        reporter.SetSink([&](const QString& m) { seen << m; });
        if (headless) reporter.SetHeadless();
        bool fail = true;
        auto tick = [&] {
            if (fail) throw std::runtime_error(A.toStdString());
        };
        reporter.Run(tick);  // the start
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(reporter.RunRepeated(tick));
        fail = false;
        EXPECT_TRUE(reporter.RunRepeated(tick));
        EXPECT_TRUE(reporter.RunRepeated(tick));
        if (headless)
            EXPECT_EQ(seen, (QStringList{A, QStringLiteral("Ended after 4 failures: ") + A}));
        else
            EXPECT_EQ(seen, QStringList(4, A));
    }
}
