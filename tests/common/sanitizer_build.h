#pragma once

// True in the address-sanitizer build (ASan with UBSan). Its runtime keeps freed memory in a
// quarantine, so resident memory grows with every allocation freed, and its checks need file
// descriptors of their own: a test of either is meaningful only in the plain build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif
