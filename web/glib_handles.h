#pragma once

#include <gio/gio.h>

#include <memory>
#include <utility>

// Owners for the GLib and GObject references the server holds: each releases its reference
// once, whatever path leaves the scope.

template <typename T>
struct GObjectUnref {
    void operator()(T* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct GMainContextUnref {
    void operator()(GMainContext* context) const { g_main_context_unref(context); }
};
using GMainContextPtr = std::unique_ptr<GMainContext, GMainContextUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GSourceUnref {
    void operator()(GSource* source) const { g_source_unref(source); }
};
using GSourcePtr = std::unique_ptr<GSource, GSourceUnref>;

// A shared, immutable byte buffer: copying it takes a reference, never the bytes.
class SharedBytes {
  public:
    SharedBytes() = default;
    // Takes over a reference the caller owns.
    static SharedBytes Adopt(GBytes* bytes) {
        SharedBytes shared;
        shared.bytes_ = bytes;
        return shared;
    }
    SharedBytes(const SharedBytes& other)
        : bytes_(other.bytes_ ? g_bytes_ref(other.bytes_) : nullptr) {}
    SharedBytes(SharedBytes&& other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}
    SharedBytes& operator=(SharedBytes other) noexcept {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~SharedBytes() {
        if (bytes_) g_bytes_unref(bytes_);
    }

    GBytes* get() const { return bytes_; }
    explicit operator bool() const { return bytes_ != nullptr; }
    gsize size() const { return bytes_ ? g_bytes_get_size(bytes_) : 0; }

  private:
    GBytes* bytes_ = nullptr;
};
