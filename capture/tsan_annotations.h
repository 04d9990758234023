#pragma once

// GStreamer starts streaming threads (pooled, reused across pipelines) through GLib's futex
// based mutexes, which ThreadSanitizer cannot see. These calls state the ordering that the
// start of streaming really provides; they are empty outside ThreadSanitizer builds.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
inline void AnnotateHandOff(void* object) { __tsan_release(object); }
inline void AnnotateReceive(void* object) { __tsan_acquire(object); }
#else
inline void AnnotateHandOff(void*) {}
inline void AnnotateReceive(void*) {}
#endif
