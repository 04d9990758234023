#pragma once

#include <QByteArray>

#include "web/glib_handles.h"

// A JPEG as the server shares it among its viewers: the bytes themselves (one buffer, taken
// from the caller's QByteArray without a copy) and the multipart header that goes before them
// in a stream, both made once per frame whatever the number of viewers.
struct SharedFrame {
    SharedBytes jpeg;
    SharedBytes partHeader;

    explicit operator bool() const { return static_cast<bool>(jpeg); }
};

// The bytes of data as a GBytes that keeps data's (implicitly shared) buffer alive: no copy.
SharedBytes BytesOf(const QByteArray& data);

// The frame for a JPEG: its bytes and its part header.
SharedFrame MakeSharedFrame(const QByteArray& jpeg);

// The multipart stream's boundary, its opening line and the line that closes each part.
inline constexpr char kStreamBoundary[] = "zornikframe";
SharedBytes StreamOpening();
SharedBytes PartClosing();
