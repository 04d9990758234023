#include "app/error_reporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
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
