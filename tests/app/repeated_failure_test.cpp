#include <gtest/gtest.h>

#include "app/error_reporter.h"
#include "station/repeated_failure.h"

namespace {
const QString A = QStringLiteral("Cannot create file /x\\obrazek.jpg");
const QString B = QStringLiteral("Kamera nedodává obraz");
const QString Lost = QStringLiteral("Camera lost");

QString EndedAfter(int n, const QString& message) {
    return QStringLiteral("Ended after %1 %2: ")
               .arg(n)
               .arg(n == 1 ? QStringLiteral("failure") : QStringLiteral("failures")) +
           message;
}
}  // namespace

// Each condition is written when it starts and ends with the next run that succeeds without
// it, which names how often it failed. A run may succeed and still report a condition (a
// camera without a picture); a message reported only outside the runs is an event, dropped
// without an end line and written again when it comes again.
TEST(RepeatedFailures, StartAndEndOnly) {
    RepeatedFailures f;
    // One run of the repeated action: whether each message is to be written, and the end lines.
    auto run = [&](const QStringList& messages, bool succeeded) {
        f.BeginRun();
        QList<bool> written;
        for (const QString& m : messages) written << f.Failed(m);
        QStringList lines;
        for (const RepeatedFailures::Ended& ended : f.EndRun(succeeded)) lines << ended.Line();
        return std::make_pair(written, lines);
    };
    using R = std::pair<QList<bool>, QStringList>;
    EXPECT_EQ(run({}, true), R({}, {}));
    EXPECT_EQ(run({A}, false), R({true}, {}));
    EXPECT_EQ(run({A}, false), R({false}, {}));
    EXPECT_EQ(run({B}, true), R({true}, {EndedAfter(2, A)}));  // B keeps going, A ended
    EXPECT_EQ(run({B}, true), R({false}, {}));
    EXPECT_TRUE(f.Failing());
    EXPECT_EQ(run({}, true), R({}, {EndedAfter(2, B)}));
    EXPECT_FALSE(f.Failing());
    EXPECT_EQ(run({B, A}, false), R({true, true}, {}));  // both start, and a failed run ends none
    EXPECT_EQ(run({}, false), R({}, {}));
    EXPECT_EQ(run({}, true), R({}, (QStringList{EndedAfter(1, B), EndedAfter(1, A)})));

    // Outside the runs: the event is written, merges with a run that reports it too, and is
    // dropped silently by a run without it.
    EXPECT_TRUE(f.Failed(Lost));
    EXPECT_TRUE(f.Failed(B));
    EXPECT_EQ(run({B}, true), R({false}, {}));
    EXPECT_EQ(run({}, true), R({}, {EndedAfter(2, B)}));
    EXPECT_TRUE(f.Failed(Lost));
}

// Headless, the reporter writes a repeated failure of the timer's handler once, also when the
// first snapshot at the start failed the same way; with a window every failure is reported.
// Either way its end is written once, at the handler's next success.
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
            EXPECT_EQ(seen, (QStringList{A, EndedAfter(4, A)}));
        else
            EXPECT_EQ(seen, QStringList(4, A) << EndedAfter(4, A));
    }
}
