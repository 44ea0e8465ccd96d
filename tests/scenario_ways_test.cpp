// Every scene can be reached by a player: the start menu leads into each sandbox, and the
// sandboxes and the arcade lead back home, through a loading screen.

#include "tests/runner_play.h"

#include <gtest/gtest.h>

namespace tapfall::testing {
namespace {

TEST(Scenario, EveryWayBetweenTheScenesLeadsWhereItSays) {
    struct Way {
        const char* from;
        const char* button;
        const char* loading;
        const char* to;
    };
    const Way ways[] = {
        {"StartMenu", "Canvas/MenuPanel/TapSandboxButton", "Canvas/LoadingScreen", "TapSandbox"},
        {"StartMenu", "Canvas/MenuPanel/ProximitySandboxButton", "Canvas/LoadingScreen",
         "ProximitySandbox"},
        {"StartMenu", "Canvas/MenuPanel/ContactSandboxButton", "Canvas/LoadingScreen",
         "ContactSandbox"},
        {"TapSandbox", "Canvas/HomeButton", "Canvas/HomeLoadingScreen", "StartMenu"},
        {"ProximitySandbox", "Canvas/HomeButton", "Canvas/HomeLoadingScreen", "StartMenu"},
        {"ContactSandbox", "Canvas/HomeButton", "Canvas/HomeLoadingScreen", "StartMenu"},
        {"Arcade", "Canvas/HomeButton", "Canvas/HomeLoadingScreen", "StartMenu"},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(std::string(w.from) + " -> " + w.to);
        TempDir data;
        const std::string click = R"([{"frame": 10, "click": ")" + std::string(w.button) + R"("}])";
        // The loading screen is up at once; the new scene follows its hold (2 s at most).
        const RunResult shown = play(data.path(), click, {"--scene", w.from, "--frames", "12"});
        ASSERT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.err, "");
        EXPECT_EQ(shown.tree.at("scene"), w.from);
        EXPECT_EQ(objectAt(shown.tree, w.loading).at("active"), true);
        const RunResult there = play(data.path(), click, {"--scene", w.from, "--frames", "200"});
        ASSERT_EQ(there.status, 0) << there.err;
        EXPECT_EQ(there.tree.at("scene"), w.to);
    }
}

} // namespace
} // namespace tapfall::testing
