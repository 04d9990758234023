#pragma once

#include <gst/gst.h>

#include <type_traits>
#include <utility>

// How a GLib/GStreamer type is referenced: GObjects through g_object_*, mini objects (caps,
// samples, buffers, messages) through gst_mini_object_*.
template <typename T>
struct GstRefTraits {
    static void ref(T* p) { g_object_ref(p); }
    static void unref(T* p) { g_object_unref(p); }
};

template <typename T>
struct GstMiniObjectTraits {
    static void ref(T* p) { gst_mini_object_ref(GST_MINI_OBJECT_CAST(p)); }
    static void unref(T* p) { gst_mini_object_unref(GST_MINI_OBJECT_CAST(p)); }
};
template <>
struct GstRefTraits<GstCaps> : GstMiniObjectTraits<GstCaps> {};
template <>
struct GstRefTraits<GstSample> : GstMiniObjectTraits<GstSample> {};
template <>
struct GstRefTraits<GstBuffer> : GstMiniObjectTraits<GstBuffer> {};
template <>
struct GstRefTraits<GstMessage> : GstMiniObjectTraits<GstMessage> {};

// Owns one reference to a GStreamer object. The factory says where the reference comes from:
// adopt() takes over a reference the caller already owns (a "transfer full" result), share()
// adds a reference of its own (a "transfer none" result), sink() takes over the caller's
// reference of a freshly made object and clears its floating flag, so that adding the object to
// a bin later cannot steal it.
template <typename T>
class GstHandle {
  public:
    GstHandle() = default;
    GstHandle(std::nullptr_t) {}
    ~GstHandle() { reset(); }

    static GstHandle adopt(T* p) { return GstHandle(p); }
    static GstHandle share(T* p) {
        if (p) GstRefTraits<T>::ref(p);
        return GstHandle(p);
    }
    static GstHandle sink(T* p) {
        static_assert(!std::is_base_of_v<GstMiniObjectTraits<T>, GstRefTraits<T>>,
                      "mini objects do not float");
        if (p && g_object_is_floating(p)) g_object_ref_sink(p);
        return GstHandle(p);
    }

    GstHandle(const GstHandle& o) : p_(o.p_) {
        if (p_) GstRefTraits<T>::ref(p_);
    }
    GstHandle(GstHandle&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    GstHandle& operator=(GstHandle o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) GstRefTraits<T>::unref(p);
    }
    // Gives up ownership: the caller now owns the reference.
    T* release() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const GstHandle& a, std::nullptr_t) { return a.p_ == nullptr; }

  private:
    explicit GstHandle(T* p) : p_(p) {}
    T* p_ = nullptr;
};

using GstDevicePtr = GstHandle<GstDevice>;
using GstElementPtr = GstHandle<GstElement>;
using GstCapsPtr = GstHandle<GstCaps>;
using GstSamplePtr = GstHandle<GstSample>;
using GstBufferPtr = GstHandle<GstBuffer>;
using GstBusPtr = GstHandle<GstBus>;

// Owners for the plain (not reference-counted) GLib allocations.
struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
struct GErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
struct GstStructureDeleter {
    void operator()(GstStructure* s) const { gst_structure_free(s); }
};
