// The desktop's input as the game gets it: window pixels through the letterbox onto the
// reference screen, and the keys' smoothed axes.

#include "platform/input_mapping.h"

#include <gtest/gtest.h>

namespace tapfall {
namespace {

TEST(PlayerPointer, MapsWindowPixelsThroughTheLetterboxOntoTheReferenceScreen) {
    struct Case {
        const char* name;
        Vec2 window, point, expected;
    };
    const Case cases[] = {
        {"default window, top left", {540, 960}, {0, 0}, {0, 1920}},
        {"default window, centre", {540, 960}, {270, 480}, {540, 960}},
        {"default window, bottom right", {540, 960}, {540, 960}, {1080, 0}},
        // 1080 × 2400: the canvas at scale 1 with 240 px bars above and below.
        {"tall window, the coins button", {1080, 2400}, {292, 2400 - 1584}, {292, 1344}},
        {"tall window, lower bar", {1080, 2400}, {540, 2390}, {540, -230}},
        // 1920 × 1080: scale 0.5625, the canvas 607.5 px wide in the middle.
        {"wide window, canvas left edge", {1920, 1080}, {656.25f, 1080}, {0, 0}},
        {"wide window, left bar", {1920, 1080}, {0, 540}, {-1166.67f, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 at = windowToReference(c.point, c.window.x, c.window.y);
        EXPECT_NEAR(at.x, c.expected.x, 0.01f);
        EXPECT_NEAR(at.y, c.expected.y, 0.01f);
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
