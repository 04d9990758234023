/*
 * Checks the device list against the registered synthetic cameras: their order, the answer to a
 * bad index, and a refresh that neither loses nor doubles entries. The name-cutting test needs no
 * camera.
 */
#include "tests/capture/capture_fixture.h"

#include "common/errors.h"

using DeviceListTest = CaptureTest;

TEST_F(DeviceListTest, ListsTheSyntheticCamerasAfterRealOnesInOrder) {
    DeviceList list;
    ASSERT_GE(list.Count(), 3);
    const int first = IndexOf(list, kCamera1);
    ASSERT_GE(first, 0);
    EXPECT_EQ(list.DeviceFriendlyName(first + 1), kCamera2);
    EXPECT_EQ(list.DeviceFriendlyName(first + 2), kCamera3);
    EXPECT_TRUE(list.DeviceMoniker(first));
    EXPECT_TRUE(list.DeviceMoniker(first + 1));
}

TEST_F(DeviceListTest, IndexOutsideTheListRaisesForNamesAndGivesNoMoniker) {
    DeviceList list;
    // Just below the range, just past its end and well past it: with three devices, -1, 3 and 8.
    for (int i : {-1, list.Count(), list.Count() + 5}) {
        SCOPED_TRACE(i);
        try {
            list.DeviceFriendlyName(i);
            FAIL() << "no error for " << i;
        } catch (const EListError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (%1)").arg(i));
        }
        EXPECT_FALSE(list.DeviceMoniker(i));
    }
}

TEST_F(DeviceListTest, RefreshKeepsTheSameEntries) {
    DeviceList list;
    const int before = list.Count();
    list.RefreshDevices();
    // Holds only while no real camera is plugged in or out between the two counts.
    EXPECT_EQ(list.Count(), before);
    EXPECT_GE(IndexOf(list, kCamera2), 0);
}

TEST(FriendlyNameTest, CutsToAtMost255BytesOnACharacterBoundary) {
    EXPECT_EQ(CutFriendlyName(QString(255, 'a')), QString(255, 'a'));
    EXPECT_EQ(CutFriendlyName(QString(300, 'a')), QString(255, 'a'));
    // 127 two-byte letters fill 254 bytes; the 128th would straddle the limit and is dropped.
    const QString czech(200, QChar(0x0161));  // š
    const QString cut = CutFriendlyName(czech);
    EXPECT_EQ(cut, QString(127, QChar(0x0161)));
    EXPECT_LE(cut.toUtf8().size(), 255);
    // The one-byte letter shifts the boundary: 1 + 127 * 2 = 255 fills the limit exactly, where
    // the two-byte letters alone stop at 254.
    EXPECT_EQ(CutFriendlyName(QStringLiteral("a") + czech).toUtf8().size(), 255);
}
