#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Listing tests happens outside CTest's environment: never let Qt look for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
