// libFuzzer target for the JPEG size reader: every input is written to a real file and
// walked. Hangs, crashes, sanitizer reports and results that come from no frame header in
// the input are failures.
#include "snapshot/jpeg_size.h"

#include <QFile>
#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>

namespace {

// True when some SOF0/SOF1 code byte in the input is followed by a header with exactly these
// dimensions. The code byte need not follow an FF: after TEM or RST the next byte is the code.
bool fromAFrameHeader(const std::uint8_t* data, std::size_t size, std::uint16_t width,
                      std::uint16_t height) {
    for (std::size_t p = 0; p + 7 < size; ++p) {
        if (data[p] != 0xC0 && data[p] != 0xC1) continue;
        if ((data[p + 4] << 8 | data[p + 5]) == height && (data[p + 6] << 8 | data[p + 7]) == width)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryFile input;  // removed when the fuzzer ends
    if (!input.isOpen() && !input.open()) __builtin_trap();
    {
        QFile f(input.fileName());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
        if (f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            __builtin_trap();
    }
    const std::uint16_t untouchedWidth = 0xBEEF;
    const std::uint16_t untouchedHeight = 0xCAFE;
    std::uint16_t width = untouchedWidth;
    std::uint16_t height = untouchedHeight;
    GetJPGSize(input.fileName(), width, height);
    const bool assigned = width != untouchedWidth || height != untouchedHeight;
    if (assigned && !fromAFrameHeader(data, size, width, height)) __builtin_trap();
    return 0;
}
