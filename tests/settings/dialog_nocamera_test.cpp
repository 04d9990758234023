/*
 * Checks that pressing OK while no camera is listed reports no error and leaves the stored camera
 * and format as they were.
 */
#include "capture/capture_system.h"
#include "capture/device_list.h"

#include <QPushButton>

#include "tests/settings/dialog_fixture.h"

// Runs without the synthetic camera: no camera exists unless the machine has one.
TEST_F(DialogTest, NoCamerasLeavesBothListsEmpty) {
    InitCapture();
    if (DeviceList().Count() > 0) GTEST_SKIP() << "this machine has a camera";
    WriteIni("[KAMERA]\nIndex=0\nFilter=1\n");
    auto dialog = Open();
    EXPECT_EQ(dialog->VideoCapFilters->count(), 0);
    EXPECT_EQ(dialog->VideoFormats->count(), 0);
    // With both lists empty there is no selection to save, so the values have to come from what
    // was loaded.
    dialog->Button2->click();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(Value("KAMERA", "Index"), "0") << "the stored camera is kept while none is listed";
    EXPECT_EQ(Value("KAMERA", "Filter"), "1") << "and so is its format";
}
