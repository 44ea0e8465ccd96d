// The desktop's input as the game gets it: window pixels onto the game's screen, and the
// keys' smoothed axes.

#include "engine/ui.h"
#include "platform/input_mapping.h"

#include <gtest/gtest.h>

namespace tapfall {
namespace {

TEST(PlayerPointer, MapsWindowPixelsOntoTheGamesScreenAtTheCanvasScale) {
    struct Case {
        const char* name;
        Vec2 window, point, expected;
    };
    const Case cases[] = {
        {"default window, top left", {540, 960}, {0, 0}, {0, 1920}},
        {"default window, centre", {540, 960}, {270, 480}, {540, 960}},
        {"default window, bottom right", {540, 960}, {540, 960}, {1080, 0}},
        // 1080 × 2400: the screen is the window, the canvas in it with 240 px above and below.
        {"tall window, the coins button", {1080, 2400}, {292, 2400 - 1584}, {292, 1584}},
        {"tall window, below the canvas", {1080, 2400}, {540, 2390}, {540, 10}},
        // 1920 × 1080: scale 0.5625; the screen 3413.33 × 1920, the canvas 1080 wide in it.
        {"wide window, canvas left edge", {1920, 1080}, {656.25f, 1080}, {1166.67f, 0}},
        {"wide window, left edge", {1920, 1080}, {0, 540}, {0, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 at = windowToScreen(c.point, c.window.x, c.window.y);
        EXPECT_NEAR(at.x, c.expected.x, 0.01f);
        EXPECT_NEAR(at.y, c.expected.y, 0.01f);
        // The canvas sits in the middle of the window's screen.
        const Vec2 screen = screenOfWindow(c.window.x, c.window.y);
        EXPECT_NEAR((Canvas{screen.x, screen.y}.scale()), 1, 1e-5f);
    }
}

TEST(PlayerKeyAxis, RisesAndFallsAtThreeUnitsASecond) {
    KeyAxis axis;
    EXPECT_FLOAT_EQ(axis.update(false, true, 0.1f), 0.3f);
    EXPECT_FLOAT_EQ(axis.update(false, true, 0.2f), 0.9f);
    EXPECT_FLOAT_EQ(axis.update(false, true, 0.2f), 1); // held at full
    EXPECT_FLOAT_EQ(axis.update(false, false, 0.1f), 0.7f);
    EXPECT_FLOAT_EQ(axis.update(false, false, 1), 0); // and rests at 0
    EXPECT_FLOAT_EQ(axis.update(true, false, 0.1f), -0.3f);
}

TEST(PlayerKeyAxis, SnapsToZeroWhenTheOtherDirectionIsPressed) {
    KeyAxis axis;
    axis.update(false, true, 1);
    // Straight to 0, then on towards -1 in the same frame.
    EXPECT_FLOAT_EQ(axis.update(true, false, 0.1f), -0.3f);
    // Both directions held cancel out.
    EXPECT_FLOAT_EQ(axis.update(true, true, 0.05f), -0.15f);
    EXPECT_FLOAT_EQ(axis.update(true, true, 1), 0);
}

} // namespace
} // namespace tapfall
