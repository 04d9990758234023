/*
 * Reads and sets a camera's V4L2 controls through ioctls on its device node, and finds a name to
 * identify the device by. A port opens the node once and keeps it open for its lifetime. Listing
 * and querying both turn the driver's description of a control into a CameraControl, reading its
 * current value on the way. Nothing is cached, so each call asks the driver afresh, and failed
 * reads and writes surface as a ZornikError carrying the system's reason.
 */
#include "capture/v4l2_controls.h"

#include "common/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The device node, open for as long as this lives.
class DeviceFd {
  public:
    explicit DeviceFd(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
    ~DeviceFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice, perhaps after the number had been reused for
    // another file.
    DeviceFd(const DeviceFd&) = delete;
    DeviceFd& operator=(const DeviceFd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// A signal can interrupt an ioctl before it is done, so EINTR means try again; any other failure
// leaves errno for the caller to report.
int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = ::ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

// The driver's text fields have a fixed size, so the read stops at the first NUL or at the field's
// end, whichever comes first.
QString fixedString(const char* text, std::size_t size) {
    return QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, size))).trimmed();
}

std::optional<CameraControl::Type> typeOf(std::uint32_t type) {
    switch (type) {
        case V4L2_CTRL_TYPE_INTEGER:
        case V4L2_CTRL_TYPE_INTEGER64:
            return CameraControl::Type::Integer;
        case V4L2_CTRL_TYPE_BOOLEAN:
            return CameraControl::Type::Boolean;
        case V4L2_CTRL_TYPE_MENU:
        case V4L2_CTRL_TYPE_INTEGER_MENU:
            return CameraControl::Type::Menu;
        case V4L2_CTRL_TYPE_BUTTON:
            return CameraControl::Type::Button;
        default:
            return std::nullopt;  // classes, strings, compound controls: nothing to set here
    }
}

class V4l2Port : public ControlPort {
  public:
    V4l2Port(QString path) : path_(std::move(path)), fd_(path_) {
        if (fd_.get() < 0)
            throw ZornikError(QCoreApplication::translate(
                                  "CameraControls", "Ovládací prvky kamery %1 nelze otevřít: %2")
                                  .arg(path_, SystemReason(errno)));
    }

    ControlList List() override {
        ControlList list;
        v4l2_query_ext_ctrl q{};
        // With this flag the driver answers with the first control whose id is above the given
        // one, and fails once there is none, which ends the loop.
        q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
        while (xioctl(fd_.get(), VIDIOC_QUERY_EXT_CTRL, &q) == 0) {
            const std::uint32_t id = q.id;
            const bool skipped = q.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_INACTIVE |
                                            V4L2_CTRL_FLAG_READ_ONLY);
            if (!skipped)
                if (std::optional<CameraControl> control = describe(q)) list.push_back(*control);
            // The answer overwrote the whole struct, so it is cleared and the search goes on from
            // the id just seen, even if that control was skipped.
            q = v4l2_query_ext_ctrl{};
            q.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
        }
        return list;
    }

    std::optional<CameraControl> Query(std::uint32_t id) override {
        v4l2_query_ext_ctrl q{};
        q.id = id;
        // Unlike List(), this still describes inactive and read-only controls.
        if (xioctl(fd_.get(), VIDIOC_QUERY_EXT_CTRL, &q) != 0 || q.id != id ||
            (q.flags & V4L2_CTRL_FLAG_DISABLED))
            return std::nullopt;
        return describe(q);
    }

    void Set(std::uint32_t id, std::int64_t value) override {
        v4l2_ext_control c{};
        c.id = id;
        c.value64 = value;
        // value and value64 share a union, and the driver reads the 32-bit member for everything
        // but 64-bit integers.
        if (!is64(id)) c.value = static_cast<std::int32_t>(value);
        v4l2_ext_controls cs{};
        cs.which = V4L2_CTRL_WHICH_CUR_VAL;
        cs.count = 1;
        cs.controls = &c;
        if (xioctl(fd_.get(), VIDIOC_S_EXT_CTRLS, &cs) != 0) throw ZornikError(SystemReason(errno));
    }

    std::int64_t Get(std::uint32_t id) override {
        v4l2_ext_control c{};
        c.id = id;
        v4l2_ext_controls cs{};
        cs.which = V4L2_CTRL_WHICH_CUR_VAL;
        cs.count = 1;
        cs.controls = &c;
        if (xioctl(fd_.get(), VIDIOC_G_EXT_CTRLS, &cs) != 0) throw ZornikError(SystemReason(errno));
        // Taking the signed 32-bit member keeps the sign: read as value64, -5 could come back as
        // 4294967291.
        return is64(id) ? c.value64 : c.value;
    }

  private:
    // CameraControl::Type folds both integer widths into Integer, so the width has to come from
    // the driver; a failed query counts as 32-bit.
    bool is64(std::uint32_t id) {
        v4l2_query_ext_ctrl q{};
        q.id = id;
        return xioctl(fd_.get(), VIDIOC_QUERY_EXT_CTRL, &q) == 0 &&
               q.type == V4L2_CTRL_TYPE_INTEGER64;
    }

    std::optional<CameraControl> describe(const v4l2_query_ext_ctrl& q) {
        const std::optional<CameraControl::Type> type = typeOf(q.type);
        // Buttons are write-only by nature and stay; other write-only controls have no value to
        // show.
        if (!type || (q.flags & V4L2_CTRL_FLAG_WRITE_ONLY && *type != CameraControl::Type::Button))
            return std::nullopt;
        CameraControl c;
        c.id = q.id;
        c.name = fixedString(q.name, sizeof q.name);
        c.type = *type;
        c.minimum = q.minimum;
        c.maximum = q.maximum;
        c.step = static_cast<std::int64_t>(q.step);
        c.def = q.default_value;
        if (c.type == CameraControl::Type::Menu) {
            // Menus may have gaps: with a range of 0 to 3 and index 2 refused, the items are 0, 1
            // and 3, each keeping its own index as the value to set. At most 256 indexes are
            // tried, however wide the range.
            for (std::int64_t i = q.minimum; i <= q.maximum && i - q.minimum < 256; ++i) {
                v4l2_querymenu m{};
                m.id = q.id;
                m.index = static_cast<std::uint32_t>(i);
                if (xioctl(fd_.get(), VIDIOC_QUERYMENU, &m) != 0) continue;
                c.items.emplace_back(
                    i, q.type == V4L2_CTRL_TYPE_INTEGER_MENU
                           ? QString::number(m.value)
                           : fixedString(reinterpret_cast<const char*>(m.name), sizeof m.name));
            }
        }
        // A button has no value to read; for the others a failed read falls back to the default,
        // so one bad control does not abort the whole list.
        if (c.type != CameraControl::Type::Button) {
            try {
                c.value = Get(q.id);
            } catch (const ZornikError&) {
                c.value = c.def;
            }
        }
        return c;
    }

    // Must stay declared before fd_, which is opened from it.
    QString path_;
    DeviceFd fd_;
};

}  // namespace

std::unique_ptr<ControlPort> OpenV4l2Controls(const QString& path) {
    return std::make_unique<V4l2Port>(path);
}

QString V4l2Identity(const QString& path) {
    const QString node = QFileInfo(path).canonicalFilePath();
    const QDir byId(QStringLiteral("/dev/v4l/by-id"));
    // QDir::System is needed because links to device nodes are not regular files; sorting by name
    // makes the choice repeatable when several links lead to the node. An unresolvable path gives
    // an empty node, which would otherwise match a dangling link.
    for (const QFileInfo& link : byId.entryInfoList(QDir::System | QDir::Files, QDir::Name))
        if (!node.isEmpty() && link.canonicalFilePath() == node) return link.fileName();
    DeviceFd fd(path);
    v4l2_capability cap{};
    if (fd.get() < 0 || xioctl(fd.get(), VIDIOC_QUERYCAP, &cap) != 0) return {};
    return fixedString(reinterpret_cast<const char*>(cap.card), sizeof cap.card) + u' ' +
           fixedString(reinterpret_cast<const char*>(cap.bus_info), sizeof cap.bus_info);
}
