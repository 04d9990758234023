#pragma once

// How the camera's frame is turned before anything uses it: a clockwise turn by a quarter
// multiple, then a mirror of the turned picture as it is seen (left-right or top-bottom).
enum class Mirror { None, Horizontal, Vertical };

struct Orientation {
    int turn = 0;  // 0, 90, 180 or 270 degrees clockwise
    Mirror mirror = Mirror::None;

    bool Identity() const { return turn == 0 && mirror == Mirror::None; }
    // A quarter turn swaps the frame's width and height.
    bool SwapsSides() const { return turn == 90 || turn == 270; }
    bool operator==(const Orientation& o) const { return turn == o.turn && mirror == o.mirror; }
    bool operator!=(const Orientation& o) const { return !(*this == o); }
};
