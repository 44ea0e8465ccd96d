// The arcade's spawner, pool and animals: the spawn choice, the waits and the difficulty ramp,
// the pools' growth, and an animal's flight from its launch back to its pool.

#include "arcade/AnimalController.h"
#include "arcade/ObjectPooling.h"
#include "arcade/SpawnerController.h"
#include "arcade_play_fixture.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/math.h"
#include "engine/physics2d.h"
#include "engine/render.h"
#include "engine/scene_manager.h"

#include <set>

namespace tapfall::testing {
namespace {

class SpawnTest : public ArcadePlayTest {
protected:
    SpawnerController& spawner() { return *SpawnerController::instance(game()); }
    ObjectPooling& pool() { return *ObjectPooling::instance(game()); }
    const std::vector<SoundPlayer::Played>& swings() {
        return at("Spawner").getComponent<SoundPlayer>()->played();
    }
    // The spawn point of a swing clip "sounds/swingN.wav".
    static int pointOf(const std::string& clip) { return clip.at(12) - '0'; }
    SceneObject& take(const std::string& colour) {
        if (colour == "Red") return pool().GetRed();
        if (colour == "Blue") return pool().GetBlue();
        if (colour == "Green") return pool().GetGreen();
        return pool().GetYellow();
    }
    // The sprite of an animal's first child, "" for none.
    std::string look(const SceneObject& animal) {
        const Sprite* sprite = animal.children().at(0)->getComponent<SpriteRenderer>()->sprite;
        return sprite ? sprite->path : "";
    }
};

const std::string kColours[] = {"Red", "Blue", "Green", "Yellow"};

TEST_F(SpawnTest, ASpawnThrowsTheAnimalOfItsPointNeverPointZeroFirstAndNeverOnePointTwiceInARow) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        open("Spawn", seed);
        frames(1); // the spawner's start throws one at once
        ASSERT_EQ(swings().size(), 1u);
        const int i = pointOf(swings()[0].clip);
        EXPECT_NE(i, 0);
        ASSERT_EQ(flying().size(), 1u);
        const SceneObject& animal = *flying()[0];
        EXPECT_EQ(animal.name(), kColours[i]);
        EXPECT_EQ(animal.parent(), &at("Pool"));
        EXPECT_EQ(animal.position(), at("Point" + std::to_string(i)).position());
        EXPECT_EQ(animal.rotation(), at("Spawner").rotation());
    }
    seconds(59); // a spawn every 2 seconds
    ASSERT_EQ(swings().size(), 30u);
    std::set<int> points;
    for (std::size_t k = 0; k < swings().size(); ++k) {
        points.insert(pointOf(swings()[k].clip));
        if (k > 0) {
            EXPECT_NE(swings()[k].clip, swings()[k - 1].clip) << k;
        }
    }
    EXPECT_EQ(points.size(), 4u);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SpawnTest, ADrawOfPointFourOrMoreThrowsNothingButCountsAsTheLastDraw) {
    open("SixPoints");
    seconds(1);
    std::vector<std::string> moments; // the swing of each spawn moment, "" for none
    for (int k = 0; k < 40; ++k) {
        const std::size_t before = swings().size();
        seconds(2);
        moments.push_back(swings().size() > before ? swings().back().clip : "");
        EXPECT_LE(swings().size(), before + 1);
    }
    int silent = 0, repeatsAcrossASilentDraw = 0;
    for (std::size_t k = 1; k < moments.size(); ++k) {
        silent += moments[k].empty();
        if (!moments[k].empty() && !moments[k - 1].empty()) {
            EXPECT_NE(moments[k], moments[k - 1]);
        }
        if (k >= 2 && moments[k - 1].empty() && !moments[k].empty() && moments[k] == moments[k - 2])
            ++repeatsAcrossASilentDraw;
    }
    EXPECT_GT(silent, 0);
    // Only possible when the silent draw became the last one.
    EXPECT_GT(repeatsAcrossASilentDraw, 0);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SpawnTest, AboveAScoreOfTenAboutOneWaitInThreeIsShort) {
    struct Case {
        int score;
        float time;
        std::set<int> waits; // in frames
    };
    const Case cases[] = {
        {10, 2, {120}},
        {11, 2, {48, 120}},
        {11, 0.5f, {30, 48}}, // also when the normal wait is the shorter one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        open("Spawn");
        spawner().timeReduce = 0;
        spawner().minTime = 0;
        spawner().time = c.time;
        manager().currentScore = c.score;
        seconds(2); // the first wait was drawn at the start, with a score of 0
        const std::size_t first = swings().size();
        seconds(60);
        std::multiset<int> waits;
        for (std::size_t k = first; k < swings().size(); ++k) {
            const auto gap = static_cast<int>(swings()[k].frame - swings()[k - 1].frame);
            // A wait ends in the first frame at or past its end.
            EXPECT_TRUE(c.waits.contains(gap) || c.waits.contains(gap - 1)) << gap;
            waits.insert(c.waits.contains(gap) ? gap : gap - 1);
        }
        for (int w : c.waits)
            EXPECT_GT(waits.count(w), 0u) << w;
        if (c.waits.size() == 2) {
            const double shortShare =
                static_cast<double>(waits.count(48)) / static_cast<double>(waits.size());
            EXPECT_NEAR(shortShare, 1.0 / 3, 0.15);
        }
    }
}

TEST_F(SpawnTest, TheRampShortensTheWaitOnceTheScorePassesEachMilestoneDownToMinTime) {
    open("Spawn");
    frames(1);
    std::vector<std::pair<int, float>> reductions; // score, time after
    for (int score = 0; score <= 100; ++score) {
        const float before = spawner().time;
        manager().currentScore = score;
        frames(1);
        if (spawner().time != before) reductions.emplace_back(score, spawner().time);
    }
    const std::vector<std::pair<int, float>> expected = {
        {11, 1.75f}, {21, 1.5f}, {36, 1.25f}, {56, 1.0f}, {81, 0.9f}};
    EXPECT_EQ(reductions, expected);

    // A reload keeps the manager's score: the new spawner starts from the scene's values and
    // passes one milestone a frame (10, 20 and 35; 55 is above 40).
    manager().currentScore = 40;
    game().scenes().loadScene("Spawn");
    frames(1);
    std::vector<float> times;
    for (int k = 0; k < 4; ++k) {
        frames(1);
        times.push_back(spawner().time);
    }
    EXPECT_EQ(times, (std::vector<float>{1.75f, 1.5f, 1.25f, 1.25f}));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SpawnTest, APoolHandsOutItsFirstInactiveCopyAndGrowsByOneWhenAllAreOut) {
    open("Pipe"); // a pool and no spawner
    const std::vector<SceneObject*>& made = at("Pool").children();
    ASSERT_EQ(made.size(), 8u);
    for (std::size_t k = 0; k < made.size(); ++k) {
        EXPECT_EQ(made[k]->name(), kColours[k / 2]);
        EXPECT_FALSE(made[k]->activeSelf());
    }
    SceneObject& first = pool().GetBlue();
    EXPECT_EQ(&first, made[2]);
    EXPECT_EQ(&pool().GetBlue(), &first); // not taken until the caller activates it
    first.setActive(true);
    SceneObject& second = pool().GetBlue();
    EXPECT_EQ(&second, made[3]);
    second.setActive(true);

    SceneObject& grown = pool().GetBlue();
    ASSERT_EQ(made.size(), 9u);
    EXPECT_EQ(&grown, made[8]);
    EXPECT_EQ(grown.name(), "Blue");
    EXPECT_FALSE(grown.activeSelf());
    EXPECT_EQ(&pool().GetRed(), made[0]); // the other colours are untouched

    first.setActive(false);
    EXPECT_EQ(&pool().GetBlue(), &first);
    EXPECT_EQ(made.size(), 9u);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SpawnTest, AnAnimalIsLaunchedForOneStepIsCatchableOnlyWhileFallingAndReturnsBelowTheFloor) {
    open("Spawn");
    frames(1);
    SceneObject& animal = *flying().at(0);
    const auto& body = *animal.getComponent<Rigidbody2D>();
    const auto& collider = *animal.getComponent<Collider2D>();
    while (body.velocity().y == 0)
        frames(1);
    // A force of 600 to 649 through one step of 0.02 s, less that step's gravity: no impulse,
    // and no second step of force.
    EXPECT_GE(body.velocity().y, 600 * 0.02f - 9.81f * 0.02f - 1e-3f);
    EXPECT_LT(body.velocity().y, 650 * 0.02f);

    int rising = 0, falling = 0;
    float lastY = animal.position().y;
    for (int k = 0; k < 600 && animal.activeSelf(); ++k) {
        frames(1);
        if (!animal.activeSelf()) break;
        lastY = animal.position().y;
        // The collider follows the velocity before the last step; gravity takes at most
        // 0.2 off it in a step.
        if (body.velocity().y > 0 && rising++ > 0) {
            EXPECT_FALSE(collider.enabled()) << k;
        }
        if (body.velocity().y < -0.2f) {
            EXPECT_TRUE(collider.enabled()) << k;
            ++falling;
        }
    }
    EXPECT_GT(rising, 10);
    EXPECT_GT(falling, 10);
    ASSERT_FALSE(animal.activeSelf());
    // Checked before each step moves it: it can end a step a little below the floor.
    EXPECT_GE(lastY, AnimalController::kFloor - 0.5f);
    EXPECT_LT(animal.position().y, AnimalController::kFloor);
    EXPECT_EQ(&take(animal.name()), &animal);
    EXPECT_EQ(manager().currentScore, 0);
    EXPECT_FALSE(manager().isGameOver);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SpawnTest, AtGameOverAnimalsInFlightFreezeAndNothingMoreIsThrown) {
    open("Spawn");
    seconds(0.5);
    SceneObject& animal = *flying().at(0);
    manager().isGameOver = true;
    frames(2);
    EXPECT_TRUE(animal.getComponent<Rigidbody2D>()->isKinematic());
    const Vec3 frozen = animal.position();
    seconds(10);
    EXPECT_EQ(animal.position(), frozen);
    EXPECT_TRUE(animal.activeSelf());
    EXPECT_EQ(swings().size(), 1u);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SpawnTest, AnAnimalTakesItsLookFromTheManagerWhenItFirstStarts) {
    open("Spawn");
    manager().textureStyle = 1;
    frames(2); // thrown in the first frame, started in the next
    SceneObject& first = *flying().at(0);
    EXPECT_EQ(look(first), "sprites/look1.png");
    manager().textureStyle = 0;
    seconds(2.1);
    ASSERT_EQ(flying().size(), 2u);
    SceneObject& second = *flying()[flying()[0] == &first ? 1 : 0];
    EXPECT_EQ(look(second), "sprites/look0.png");
    EXPECT_EQ(look(first), "sprites/look1.png");

    // A look the animal has no picture for.
    open("Spawn");
    manager().textureStyle = 2;
    frames(2);
    const std::vector<std::string> lines = takeLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("error AnimalController.onStart: IndexError")) << lines[0];
}

TEST_F(SpawnTest, WithOneSpawnPointNothingIsThrownAndOneWarningSaysWhy) {
    open("OnePoint");
    seconds(10);
    EXPECT_TRUE(swings().empty());
    EXPECT_TRUE(flying().empty());
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"warning SpawnerController: 1 spawn point(s); at "
                                        "least two are needed, so no animal is thrown"}));
}

} // namespace
} // namespace tapfall::testing
