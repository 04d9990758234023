#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "web/glib_handles.h"

// A JPEG as the server shares it among its viewers, made once per frame whatever the number
// of viewers: the JPEG's bytes, and for the streams the whole part (its header, the JPEG and
// the boundary that closes it) in one buffer, so that a viewer takes a frame in one write
// rather than three (each write wakes the reader).
struct SharedFrame {
    SharedBytes jpeg;
    SharedBytes part;  // empty until WithPart made it

    explicit operator bool() const { return static_cast<bool>(jpeg); }
};

// The bytes of data as a GBytes that keeps data's (implicitly shared) buffer alive: no copy.
SharedBytes BytesOf(const QByteArray& data);

// A saved JPEG: its bytes taken over without a copy, no part yet (most snapshots have no
// stream viewer).
SharedFrame MakeSharedFrame(const QByteArray& jpeg);
// A frame for the streams from bytes the caller keeps: one copy, the part, of which the JPEG
// is a slice.
SharedFrame MakeStreamFrame(QByteArrayView jpeg);
// The frame with its part, made (one copy of the JPEG) when it has none; the JPEG stays the
// same buffer.
SharedFrame WithPart(const SharedFrame& frame);

// The multipart stream's boundary and its opening line.
inline constexpr char kStreamBoundary[] = "zornikframe";
SharedBytes StreamOpening();
