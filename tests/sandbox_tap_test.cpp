// The tap sandbox: tap targets, the tap counters and their stored keys, the message line and
// the drifting mover.

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/preferences_store.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "sandbox/ClickDataManager.h"
#include "sandbox/ClickEffect.h"
#include "sandbox/DestructionManager.h"
#include "sandbox/MoveObject.h"
#include "sandbox/UIManager.h"
#include "sandbox_fixture.h"

#include <optional>

namespace tapfall::testing {
namespace {

// The "Tap" scene: a tap counter manager with the labels Count0 to Count2, and a message line
// on the label Message.
class TapTest : public SandboxTest {
protected:
    void openTap(const std::filesystem::path& data = {}) {
        open("Tap", data);
        frames(1);
    }
    // A tap target at (2, 3, 0), turned about y, that has started (and so has its player).
    ClickEffect& target(int dataIndex, std::string name = "Target") {
        SceneObject& o = make(name, {2, 3, 0});
        o.setRotation(Quat::fromEuler({0, 30, 0}));
        auto& e = o.addComponent<ClickEffect>();
        e.effectPrefab = &effect();
        e.clickSound = &tapSound;
        e.dataIndex = dataIndex;
        frames(1);
        return e;
    }
    // A press on the object's collider, played in the input step of one frame.
    void tap(const std::string& path) {
        game->input().queue(input::Press{path});
        frames(1);
    }
    std::string label(int index) {
        return at("Count" + std::to_string(index)).getComponent<TextLabel>()->text;
    }
    std::optional<int> stored(int index) {
        const std::string key = ClickDataManager::KeyOf(index);
        if (!game->store().hasKey(key)) return std::nullopt;
        return game->store().getInt(key);
    }
    std::size_t sounds(const ClickEffect& e) {
        return e.object().getComponent<SoundPlayer>()->played().size();
    }

    SoundClip tapSound{"sounds/tap.wav"};
};

TEST_F(TapTest, CountersStartFromTheStoreEveryTapIsSavedAndAResetSurvivesARelaunch) {
    TempDir data;
    open("Empty", data.path());
    game->store().setInt("ClickCount_0", 5);
    game->store().setInt("ClickCount_3", 9); // beyond the three labels: never read or cleared
    game->store().save();
    openTap(data.path());
    EXPECT_EQ(label(0), "5");
    EXPECT_EQ(label(1), "0");
    EXPECT_EQ(label(2), "0");
    EXPECT_EQ(stored(1), std::nullopt);

    ClickEffect& e = target(1);
    for (int count = 1; count <= 3; ++count) {
        tap("Target");
        EXPECT_EQ(stored(1), count);
        EXPECT_FALSE(game->store().hasUnsavedChanges());
    }
    EXPECT_EQ(label(1), "3");
    EXPECT_EQ(sounds(e), 3u);

    ClickDataManager::Instance(*game)->ResetClickCounts();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(label(i), "0");
        EXPECT_EQ(stored(i), 0);
    }
    EXPECT_EQ(game->store().getInt("ClickCount_3"), 9);
    EXPECT_FALSE(game->store().hasUnsavedChanges());

    openTap(data.path());
    EXPECT_EQ(label(0), "0");
    EXPECT_EQ(label(1), "0");
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(TapTest, ATapPlaysItsSoundCountsShrinksThenCopiesTheEffectAndHides) {
    struct Case {
        const char* name;
        int dataIndex;
        float duration;
        bool withSound;
        std::vector<std::string> log;
        int framesToHide; // after the frame of the tap
    };
    const Case cases[] = {
        {"counted", 1, 0.5f, true, {}, 32},
        {"an index one past the labels", 3, 0.5f, true, {"warning Invalid index: 3"}, 32},
        {"a negative index", -1, 0.5f, true, {"warning Invalid index: -1"}, 32},
        {"no sound", 1, 0.5f, false, {}, 32},
        {"no shrink", 1, 0, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTap();
        ClickEffect& e = target(c.dataIndex);
        e.duration = c.duration;
        if (!c.withSound) e.clickSound = nullptr;
        SceneObject& o = e.object();
        tap("Target");

        EXPECT_EQ(takeLog(), c.log);
        EXPECT_EQ(sounds(e), c.withSound ? 1u : 0u);
        const bool counted = c.dataIndex == 1;
        EXPECT_EQ(label(1), counted ? "1" : "0");
        EXPECT_EQ(stored(1), counted ? std::optional<int>(1) : std::nullopt);
        EXPECT_EQ(stored(3), std::nullopt);

        if (c.framesToHide > 0) {
            EXPECT_EQ(o.localScale(), Vec3::one()); // the frame of the tap shows the start
            frames(16);
            EXPECT_FLOAT_EQ(o.localScale().x, 0.55f); // halfway to 0.1
            frames(c.framesToHide - 17);
            EXPECT_TRUE(o.activeSelf());
            EXPECT_TRUE(effects().empty());
            frames(1);
        }
        EXPECT_FALSE(o.activeSelf());
        EXPECT_EQ(o.localScale(), e.targetScale);
        ASSERT_EQ(effects().size(), 1u);
        EXPECT_EQ(effects()[0]->position(), o.position());
        EXPECT_EQ(effects()[0]->rotation(), Quat{});
    }
}

TEST_F(TapTest, RepeatedTapsCountEachTimeButTheFirstShrinkHidesTheTargetWithOneEffect) {
    openTap();
    ClickEffect& e = target(0);
    SceneObject& o = e.object();
    o.setLocalScale({2, 2, 2});
    tap("Target");
    frames(12);
    tap("Target"); // 0.2 s after the first
    EXPECT_EQ(sounds(e), 2u);
    EXPECT_EQ(label(0), "2");
    EXPECT_EQ(stored(0), 2);

    frames(18); // 0.5 s after the first tap, less a frame
    EXPECT_TRUE(o.activeSelf());
    frames(1);
    EXPECT_FALSE(o.activeSelf());
    frames(40); // the second shrink ended with the object
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_EQ(o.localScale(), e.targetScale);

    // Shown again, it keeps its small scale; a tap counts and hides it once more.
    o.setActive(true);
    tap("Target");
    EXPECT_EQ(o.localScale(), e.targetScale);
    EXPECT_EQ(label(0), "3");
    frames(32);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(effects().size(), 2u);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(TapTest, ASecondRegisteredInstanceRemovesItsOwnObjectAndTheNextSceneRegistersAgain) {
    open("TwoManagers");
    frames(1);
    struct Case {
        const char* cls;
        Component* registered;
    };
    const Case cases[] = {
        {"ClickDataManager", ClickDataManager::Instance(*game).get()},
        {"UIManager", UIManager::Instance(*game).get()},
        {"DestructionManager", DestructionManager::Instance(*game).get()},
    };
    const std::string firsts[] = {"FirstCounters", "FirstMessages", "FirstTally"};
    const std::string seconds[] = {"SecondCounters", "SecondMessages", "SecondTally"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].cls);
        ASSERT_NE(cases[i].registered, nullptr);
        EXPECT_EQ(&cases[i].registered->object(), game->findByPath(firsts[i]));
        EXPECT_EQ(game->findByPath(seconds[i]), nullptr);
    }
    // The duplicate tap counter manager loaded nothing onto its label.
    EXPECT_EQ(at("First").getComponent<TextLabel>()->text, "0");
    EXPECT_EQ(at("Second").getComponent<TextLabel>()->text, "-");

    game->scenes().loadScene("Tap");
    frames(1);
    EXPECT_EQ(&ClickDataManager::Instance(*game)->object(), game->findByPath("Counters"));
    EXPECT_EQ(&UIManager::Instance(*game)->object(), game->findByPath("Messages"));
    EXPECT_FALSE(DestructionManager::Instance(*game));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(TapTest, EachMessageIsClearedTwoSecondsAfterItsOwnCall) {
    openTap();
    TextLabel& message = *at("Message").getComponent<TextLabel>();
    UIManager::Instance(*game)->ShowMessage("first");
    frames(96); // 1.5 s
    UIManager::Instance(*game)->ShowMessage("second");
    frames(31);
    EXPECT_EQ(message.text, "second");
    frames(1); // 2 s after the first call
    EXPECT_EQ(message.text, "");

    // Without a label the message line does nothing at all.
    open("Empty");
    game->createObject("Messages").addComponent<UIManager>().ShowMessage("unseen");
    frames(200);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(TapTest, MoveObjectDriftsAlongItsOwnAxesAtItsSpeed) {
    struct Case {
        const char* name;
        Vec3 direction;
        float speed;
        Vec3 rotation; // Euler degrees
        Vec3 scale;
        Vec3 perSecond;
    };
    const Case cases[] = {
        {"default", {0, -1, 0}, 1, {}, {1, 1, 1}, {0, -1, 0}},
        {"a long direction counts only as a direction", {0, -2, 0}, 1, {}, {1, 1, 1}, {0, -1, 0}},
        {"no direction", {0, 0, 0}, 3, {}, {1, 1, 1}, {0, 0, 0}},
        {"turned and scaled", {0, -1, 0}, 2, {0, 0, 90}, {3, 3, 3}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Empty");
        SceneObject& o = make("Drifter", {1, 2, 3});
        o.setRotation(Quat::fromEuler(c.rotation));
        o.setLocalScale(c.scale);
        auto& mover = o.addComponent<MoveObject>();
        mover.moveDirection = c.direction;
        mover.moveSpeed = c.speed;
        frames(65); // the first frame has no frame time: one second of drift
        EXPECT_NEAR(o.position().x, 1 + c.perSecond.x, 1e-4f);
        EXPECT_NEAR(o.position().y, 2 + c.perSecond.y, 1e-4f);
        EXPECT_NEAR(o.position().z, 3 + c.perSecond.z, 1e-4f);
    }
}

} // namespace
} // namespace tapfall::testing
