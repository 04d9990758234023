#include "capture/camera_controls.h"
#include "capture/capture_system.h"
#include "capture/device_list.h"
#include "common/errors.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <algorithm>

namespace {

// A camera as a driver answers: exposure time and white-balance temperature are ignored
// (kept at what automatic control chose) while their automatic mode is on; gain is refused;
// sharpness is rounded to even numbers.
class DriverLikePort : public ControlPort {
  public:
    std::vector<std::uint32_t> order;  // the controls set, in order
    std::map<std::uint32_t, std::int64_t> values{
        {V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY},
        {V4L2_CID_EXPOSURE_ABSOLUTE, 156},
        {V4L2_CID_AUTO_WHITE_BALANCE, 1},
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 4600},
        {V4L2_CID_GAIN, 0},
        {V4L2_CID_SHARPNESS, 2}};

    ControlList List() override { return {}; }
    std::optional<CameraControl> Query(std::uint32_t id) override {
        if (!values.count(id)) return std::nullopt;
        CameraControl c;
        c.id = id;
        c.name = id == V4L2_CID_GAIN ? QStringLiteral("Gain") : QStringLiteral("Sharpness");
        return c;
    }
    void Set(std::uint32_t id, std::int64_t value) override {
        order.push_back(id);
        if (id == V4L2_CID_GAIN) throw ZornikError(QStringLiteral("Input/output error"));
        if (id == V4L2_CID_EXPOSURE_ABSOLUTE &&
            values[V4L2_CID_EXPOSURE_AUTO] != V4L2_EXPOSURE_MANUAL)
            return;
        if (id == V4L2_CID_WHITE_BALANCE_TEMPERATURE && values[V4L2_CID_AUTO_WHITE_BALANCE]) return;
        values[id] = id == V4L2_CID_SHARPNESS ? value / 2 * 2 : value;
    }
    std::int64_t Get(std::uint32_t id) override { return values.at(id); }
};

}  // namespace

// The automatic modes are switched off before the manual values they govern, whatever order
// the ids have; a refused value and a changed one are each one message naming the control,
// and every other value is still set.
TEST(CameraControls, AutoModesFirstAndProblemsNamed) {
    DriverLikePort port;
    const QStringList problems =
        ApplyControls(port, {{V4L2_CID_EXPOSURE_ABSOLUTE, 300},
                             {V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL},
                             {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 5000},
                             {V4L2_CID_AUTO_WHITE_BALANCE, 0},
                             {V4L2_CID_GAIN, 10},
                             {V4L2_CID_SHARPNESS, 3},
                             {0x00981234, 1}});
    EXPECT_EQ(port.values[V4L2_CID_EXPOSURE_ABSOLUTE], 300);
    EXPECT_EQ(port.values[V4L2_CID_WHITE_BALANCE_TEMPERATURE], 5000);
    ASSERT_EQ(problems.size(), 3) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("„Gain“"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains(QStringLiteral("„Sharpness“ z 3 na 2")))
        << problems[1].toStdString();
    EXPECT_TRUE(problems[2].contains(QStringLiteral("0x00981234"))) << problems[2].toStdString();
}

// The synthetic cameras offer the four picture controls with V4L2's ids, ranges and
// defaults, each camera its own values; a value out of range is refused as a driver refuses it.
TEST(CameraControls, SyntheticCamerasKeepTheirOwnValues) {
    RegisterSyntheticCamera();
    DeviceList devices;
    ASSERT_GE(devices.Count(), 2);
    const GstDevicePtr first = devices.DeviceMoniker(0);
    const GstDevicePtr second = devices.DeviceMoniker(1);
    EXPECT_EQ(ControlIdentity(first.get()), QStringLiteral("zornik-synthetic-0"));
    std::unique_ptr<ControlPort> a = OpenControls(first.get());
    std::unique_ptr<ControlPort> b = OpenControls(second.get());
    const ControlList list = a->List();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].Line(), QStringLiteral("brightness 0x00980900 (int) : min=0 max=255 step=1 "
                                             "default=128 value=128"));
    EXPECT_EQ(list[3].Key(), QStringLiteral("hue"));
    EXPECT_EQ(list[3].minimum, -180);

    a->Set(V4L2_CID_BRIGHTNESS, 200);
    EXPECT_EQ(a->Get(V4L2_CID_BRIGHTNESS), 200);
    EXPECT_EQ(b->Get(V4L2_CID_BRIGHTNESS), 128);
    EXPECT_THROW(a->Set(V4L2_CID_CONTRAST, 256), ZornikError);
    EXPECT_EQ(a->Get(V4L2_CID_CONTRAST), 128);
    a->Set(V4L2_CID_BRIGHTNESS, 128);
}
