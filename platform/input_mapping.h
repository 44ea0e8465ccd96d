#pragma once
// How the desktop's mouse, touch and keys become the game's input: window pixels onto the
// game's screen, and arrow keys or WASD as smoothed axes. Plain functions, free of SDL, so
// that they can be tested.

#include "engine/math.h"

namespace tapfall {

// The game's screen for a window: the window's shape, at the size at which the 1080 × 1920
// canvas just fits it, so that a canvas unit is a unit of the screen (a 540 × 960 window is
// 1080 × 1920, a 540 × 1170 one 1080 × 2340, a 720 × 960 one 1440 × 1920). The canvas sits in
// its middle; the rest of it is where elements anchored to the screen reach.
Vec2 screenOfWindow(float windowWidth, float windowHeight);

// A window point (pixels from the top-left corner, y down) on that screen (x right, y up
// from the lower-left corner).
Vec2 windowToScreen(Vec2 windowPoint, float windowWidth, float windowHeight);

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
