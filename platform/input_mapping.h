#pragma once
// How the desktop's mouse, touch and keys become the game's input: window pixels through
// the letterbox onto the reference screen, and arrow keys or WASD as smoothed axes. Plain
// functions, free of SDL, so that they can be tested.

#include "engine/math.h"

namespace tapfall {

// A window point (pixels from the top-left corner, y down) on the 1080 × 1920 reference
// screen (x right, y up from the lower-left corner), through the letterbox that fits the
// reference screen into the window. Points on the bars fall outside the reference screen.
Vec2 windowToReference(Vec2 windowPoint, float windowWidth, float windowHeight);

// A key axis ("Horizontal", "Vertical") as the keys drive it: towards the held direction at
// kRate units per second, back to 0 at the same rate once released, and straight to 0 when
// the opposite direction is pressed.
class KeyAxis {
public:
    static constexpr float kRate = 3;
    // `negative` and `positive`: whether the keys of each direction are held. Returns the
    // new value after `seconds`.
    float update(bool negative, bool positive, float seconds);
    float value() const { return value_; }

private:
    float value_ = 0;
};

} // namespace tapfall
