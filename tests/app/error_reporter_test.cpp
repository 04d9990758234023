#include "app/error_reporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdlib>
#include <stdexcept>

#include "common/errors.h"
#include "tests/common/event_wait.h"

TEST(ErrorReporter, AnExceptionEndsTheHandlerAndItsMessageIsReported) {
    ErrorReporter reporter;
    QStringList shown;
    reporter.SetSink([&](const QString& m) { shown << m; });
    bool after = false;
    EXPECT_FALSE(reporter.Run([&] {
        throw EFCreateError(QStringLiteral("/nikde/obrazek.jpg"));
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(reporter.Run([] {}));
    EXPECT_FALSE(reporter.Run([] { throw 42; }));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Cannot create file /nikde/obrazek.jpg"),
                                  QStringLiteral("Unknown error")}));
}

namespace {
QList<QMessageBox*> VisibleBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes << box;
    return boxes;
}
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}
}  // namespace

// The box never waits inside the handler that failed: Report returns at once, the box opens
// from the event loop, a timer goes on ticking while it is open, further failures open no
// second box, and once nobody can answer the open box is closed and none opens.
TEST(ErrorReporter, TheBoxOpensLaterOneAtATimeAndNoneOnceUnattended) {
    ErrorReporter reporter;
    reporter.Report(QStringLiteral("first"));
    EXPECT_TRUE(reporter.BoxOpen());
    EXPECT_TRUE(VisibleBoxes().isEmpty()) << "no box inside the failing handler";
    Settle();
    ASSERT_EQ(VisibleBoxes().size(), 1);
    QMessageBox* box = VisibleBoxes().first();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Zornik"));
    EXPECT_EQ(box->text(), QStringLiteral("first"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        reporter.Report(QStringLiteral("again"));  // a lasting failure at every tick
    });
    timer.start(10);
    WaitFor([&] { return ticks >= 5; });
    timer.stop();
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(VisibleBoxes(), QList<QMessageBox*>{box});

    box->accept();
    Settle();
    EXPECT_FALSE(reporter.BoxOpen());
    EXPECT_TRUE(VisibleBoxes().isEmpty());

    reporter.Report(QStringLiteral("waiting"));
    Settle();
    ASSERT_EQ(VisibleBoxes().size(), 1);
    reporter.SetUnattended();
    Settle();
    EXPECT_FALSE(reporter.BoxOpen());
    EXPECT_TRUE(VisibleBoxes().isEmpty());
    reporter.Report(QStringLiteral("nobody answers"));
    Settle();
    EXPECT_FALSE(reporter.BoxOpen());
    EXPECT_TRUE(VisibleBoxes().isEmpty());
}

// A box stays open once the condition it reports has ended, and says since when it works;
// another condition's end leaves it as it is, and the same failure again takes the line back.
TEST(ErrorReporter, TheBoxSaysSinceWhenItsConditionWorksAgain) {
    ErrorReporter reporter;
    bool fail = true;
    auto tick = [&] {
        if (fail) throw std::runtime_error("Cannot create file /x/obrazek.jpg");
    };
    const QString message = QStringLiteral("Cannot create file /x/obrazek.jpg");
    EXPECT_FALSE(reporter.RunRepeated(tick));
    EXPECT_FALSE(reporter.RunRepeated(tick));
    Settle();
    ASSERT_EQ(VisibleBoxes().size(), 1);
    QMessageBox* box = VisibleBoxes().first();
    EXPECT_EQ(box->text(), message);

    reporter.Ended(QStringLiteral("Kamera nedodává obraz"));
    EXPECT_EQ(box->text(), message);

    fail = false;
    const QTime before = QTime::currentTime();
    EXPECT_TRUE(reporter.RunRepeated(tick));
    const QStringList lines = box->text().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << box->text().toStdString();
    EXPECT_EQ(lines[0], message);
    EXPECT_TRUE(lines[1].isEmpty());
    const QTime since = QTime::fromString(lines[2].mid(3, 8), QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(lines[2], QStringLiteral("Od %1 opět funguje.").arg(since.toString("HH:mm:ss")));
    EXPECT_LE(std::abs(since.secsTo(before)), 1);
    EXPECT_TRUE(reporter.RunRepeated(tick));
    EXPECT_EQ(box->text().count(QStringLiteral("opět funguje")), 1);
    EXPECT_EQ(VisibleBoxes(), QList<QMessageBox*>{box});

    fail = true;
    EXPECT_FALSE(reporter.RunRepeated(tick));
    EXPECT_EQ(box->text(), message);
    box->accept();
    Settle();
}
