/*
 * Copies BGR pixels into a Bitmap, clearing whatever the source does not fill. CopyVideoFrame
 * hands a frame whose stride equals the bitmap's to CopyPackedFrame as one block and otherwise
 * copies row by row.
 */
#include "capture/frame_copy.h"

#include <gst/video/video.h>

#include <algorithm>
#include <cstring>

bool CopyPackedFrame(Bitmap& bmp, int width, int height, const std::uint8_t* data,
                     std::size_t length) {
    if (!data || length == 0 || width <= 0 || height <= 0) return false;
    bmp.resize(width, height);
    const std::size_t size = bmp.imageSize();
    // A longer source is cut at the image size, a shorter one leaves a tail that is cleared below.
    const std::size_t n = std::min(length, size);
    std::memcpy(bmp.pixels.data(), data, n);
    if (n < size) std::memset(bmp.pixels.data() + n, 0, size - n);
    return true;
}

bool CopyVideoFrame(Bitmap& bmp, const GstVideoFrame& frame) {
    const int width = GST_VIDEO_FRAME_WIDTH(&frame);
    const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
    const auto* src = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    const int srcStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const std::size_t mapped = frame.map[0].size;
    if (!src || mapped == 0 || width <= 0 || height <= 0 || srcStride <= 0) return false;
    if (srcStride == Bitmap::strideFor(width))
        return CopyPackedFrame(bmp, width, height, src, mapped);

    bmp.resize(width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * srcStride;
        // Rows that start past the mapped bytes copy nothing, and a row cut by the end copies what
        // is left.
        const std::size_t n = offset < mapped ? std::min(rowBytes, mapped - offset) : 0;
        if (n) std::memcpy(bmp.row(y), src + offset, n);
        // Clears the padding as well: at width 97 a row has 291 pixel bytes in a stride of 292.
        std::memset(bmp.row(y) + n, 0, bmp.stride() - n);
    }
    return true;
}
