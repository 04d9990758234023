#pragma once

#include <chrono>
#include <cstdint>

// Which frame a grab copied and when the grabber received it. Sequence numbers grow with
// every frame the grabber receives, across camera restarts, so a later frame always has a
// larger one; 0 means no frame.
struct FrameStamp {
    using Clock = std::chrono::steady_clock;
    std::uint64_t sequence = 0;
    Clock::time_point arrival{};
};

// A camera whose latest frame is older than this has stopped delivering.
inline constexpr std::chrono::milliseconds kFrameStaleAfter{2000};

// True for a frame worth a new snapshot: newer than the one saved last, and still fresh.
inline bool IsNewFrame(const FrameStamp& grabbed, const FrameStamp& saved,
                       FrameStamp::Clock::time_point now) {
    return grabbed.sequence > saved.sequence && now - grabbed.arrival <= kFrameStaleAfter;
}
