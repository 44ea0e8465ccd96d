// The desktop player's command line, and where its data lives by default.

#include "app/options.h"

#include <gtest/gtest.h>

namespace tapfall {
namespace {

TEST(PlayerOptions, TakesTheRunnersFlagsAndItsOwn) {
    const PlayerOptions o =
        parsePlayerArguments({"--scene", "Arcade", "--seed", "7", "--reachability", "none", "--now",
                              "2026-12-23 08:00:00", "--window", "720x1280", "--screenshot",
                              "a.png", "--frames", "5", "--watch"});
    EXPECT_EQ(o.shared.scene, "Arcade");
    EXPECT_EQ(o.shared.seed, 7u);
    EXPECT_EQ(o.shared.reachability, Reachability::NotReachable);
    EXPECT_TRUE(o.shared.now);
    EXPECT_FALSE(o.shared.data); // the per-user folder, chosen by the player
    EXPECT_EQ(o.window.width, 720);
    EXPECT_EQ(o.window.height, 1280);
    EXPECT_EQ(o.frames, 5);
    EXPECT_TRUE(o.watch);
    // A screenshot run has a fixed frame time, so that its picture is the same every time.
    ASSERT_TRUE(o.dt);
    EXPECT_DOUBLE_EQ(*o.dt, 1.0 / 60.0);

    const PlayerOptions plain = parsePlayerArguments({});
    EXPECT_EQ(plain.window.width, 540);
    EXPECT_EQ(plain.window.height, 960);
    EXPECT_FALSE(plain.dt); // measured
    EXPECT_EQ(plain.frames, 0);
    EXPECT_FALSE(plain.watch);
    EXPECT_FALSE(plain.shared.reachability); // read from the machine
}

TEST(PlayerOptions, RefusesMistakesWithAMessageNamingTheFlag) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N: the frame to take it after"},
        {{"--draw-calls"}, "--draw-calls needs --frames N: the frame to count"},
        {{"--frames", "0"}, "--frames: must be at least 1"},
        {{"--window", "540"}, "--window: expected WxH, e.g. 1080x1920"},
        {{"--window", "0x960"}, "--window: width and height must be positive"},
        {{"--dt", "-1"}, "--dt: must be a positive number"},
        {{"--dt", "61"}, "--dt: a frame can last at most 60 seconds"},
        {{"--screen", "1080x1920"}, "unknown argument \"--screen\""},
        {{"--reachability", "wifi"}, "--reachability: expected none, mobile or lan"},
        {{"--data"}, "--data needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            parsePlayerArguments(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const BadArguments& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(PlayerOptions, KeepsTheDataInTheUsersDataFolder) {
    EXPECT_EQ(userDataDirectory("/xdg", "/home/ann"), "/xdg/tapfall");
    EXPECT_EQ(userDataDirectory(nullptr, "/home/ann"), "/home/ann/.local/share/tapfall");
    // An empty or relative XDG_DATA_HOME is ignored, as the XDG rules say.
    EXPECT_EQ(userDataDirectory("", "/home/ann"), "/home/ann/.local/share/tapfall");
    EXPECT_EQ(userDataDirectory("data", "/home/ann"), "/home/ann/.local/share/tapfall");
    EXPECT_EQ(userDataDirectory(nullptr, nullptr), "");
}

} // namespace
} // namespace tapfall
