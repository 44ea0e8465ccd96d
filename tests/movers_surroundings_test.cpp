// The sky cycle, the frame-rate request and the network line.

#include "engine/sky.h"
#include "movers/FrameRateController.h"
#include "movers/NetworkChecker.h"
#include "movers/SkyboxSwitcher.h"
#include "sandbox_fixture.h"

#include <cmath>

namespace tapfall::testing {
namespace {

SkyMaterial solid(float shade) {
    SkyMaterial sky;
    sky.topColor = sky.horizonColor = {shade, shade, shade, 1};
    return sky;
}

class SkyTest : public SandboxTest {
protected:
    SkyboxSwitcher& switcher(std::vector<SkyMaterial*> list) {
        auto& s = make("Sky").addComponent<SkyboxSwitcher>();
        s.skyboxes = std::move(list);
        return s;
    }
    // Plays frames of 1/64 s up to game time `t`.
    void until(double t) {
        while (game->time().time + kSandboxFrame <= t + 1e-9)
            frames(1);
    }
    const SkyMaterial* inUse() { return &game->environment().sky(); }

    SkyMaterial dawn = solid(0.2f), noon = solid(0.6f), dusk = solid(1);
};

TEST_F(SkyTest, EachSkyIsCompletedSevenSecondsAfterTheLastAndTheCycleComesBack) {
    switcher({&dawn, &noon, &dusk});
    frames(1);
    EXPECT_EQ(inUse(), &dawn);
    // The blend writes into the entry in use from the first frame on, each frame going on
    // from the last one's result: dawn takes noon's look long before the switch.
    frames(2);
    EXPECT_GT(dawn.topColor.r, 0.2f);
    until(1.95);
    EXPECT_EQ(inUse(), &dawn);
    EXPECT_NEAR(dawn.topColor.r, 0.6f, 1e-3f);
    const struct {
        double time;
        const SkyMaterial* sky;
    } cases[] = {{2.05, &noon}, {8.95, &noon}, {9.1, &dusk}, {16.0, &dusk}, {16.15, &dawn}};
    for (const auto& c : cases) {
        until(c.time);
        EXPECT_EQ(inUse(), c.sky) << "at " << c.time << " s";
    }
    // Each entry keeps its last blended look: noon took dusk's, and dusk took the dawn
    // entry's, which was noon's by then.
    EXPECT_NEAR(noon.topColor.r, 1, 1e-3f);
    EXPECT_NEAR(dusk.topColor.r, 0.6f, 1e-3f);
    EXPECT_EQ(game->environment().ambientLight(), [&] {
        Environment fresh;
        fresh.setSky(&dawn);
        fresh.refreshLighting();
        return fresh.ambientLight();
    }());
}

TEST_F(SkyTest, OneSkyKeepsItsLookAndStillAsksForTheLightEverySevenSeconds) {
    switcher({&noon});
    frames(1);
    const Color lit = game->environment().ambientLight();
    until(3);
    noon = solid(0.9f); // changed behind the cycle's back: the light follows only when asked
    until(6.95);
    EXPECT_EQ(game->environment().ambientLight(), lit);
    until(7.1);
    EXPECT_EQ(inUse(), &noon);
    EXPECT_EQ(noon.topColor, solid(0.9f).topColor);
    EXPECT_NE(game->environment().ambientLight(), lit);
}

TEST_F(SkyTest, WithoutATransitionTheNextSkyIsSetInTheFirstFrameOfEachCycle) {
    auto& s = switcher({&dawn, &noon, &dusk});
    s.transitionDuration = 0;
    frames(1);
    EXPECT_EQ(inUse(), &noon);
    EXPECT_EQ(dawn.topColor, solid(0.2f).topColor);
    until(4.9);
    EXPECT_EQ(inUse(), &noon);
    until(5.1);
    EXPECT_EQ(inUse(), &dusk);
}

TEST_F(SkyTest, AnEmptyListLeavesTheSkyAndReportsOneIndexErrorOnly) {
    const SkyMaterial* before = inUse();
    switcher({});
    until(20);
    EXPECT_EQ(inUse(), before);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("error SkyboxSwitcher.", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("IndexError"), std::string::npos) << log[0];
}

TEST_F(SandboxTest, TheFrameRateIsAskedForAndTheReachabilityIsWrittenWhenTheSceneStarts) {
    const struct {
        Reachability reachability;
        const char* line;
    } cases[] = {{Reachability::NotReachable, "info No internet connection"},
                 {Reachability::ViaCarrierDataNetwork, "info Connected via mobile data"},
                 {Reachability::ViaLocalAreaNetwork, "info Connected via Wi-Fi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        open("Empty");
        game->device().reachability = c.reachability;
        SceneObject& settings = make("Settings");
        settings.addComponent<FrameRateController>();
        settings.addComponent<NetworkChecker>();
        frames(2);
        EXPECT_EQ(game->device().targetFrameRate, 120);
        EXPECT_EQ(takeLog(), (std::vector<std::string>{"info Frame rate set to: 120", c.line}));
    }
    game->findByPath("Settings")->getComponent<FrameRateController>()->SetFrameRate(30);
    EXPECT_EQ(game->device().targetFrameRate, 30);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"info Frame rate set to: 30"}));
}

} // namespace
} // namespace tapfall::testing
