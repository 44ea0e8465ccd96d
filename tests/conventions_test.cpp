// The conventions docs/scene-format.md states ("Conventions"), each checked by a small run of
// a scene through the runner: the turn of +90° about y, the order of Euler angles, the way a
// camera looks and which side of the screen +x is on, gravity in 3D and 2D, and the default
// sizes of colliders.

#include "tests/expect_near.h"
#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays `scene` (the "objects" of a scene file) for `frames` frames with the input events.
testing::RunResult playScene(const std::string& objects, int frames, const std::string& input,
                             std::vector<std::string> extra = {}) {
    testing::TempDir dir("conventions");
    fs::create_directories(dir.path() / "scenes");
    testing::writeFile(dir.path() / "scenes.json", R"({"scenes": ["Check"]})");
    testing::writeFile(dir.path() / "scenes" / "Check.json", R"({"objects": )" + objects + "}");
    std::vector<std::string> args{"--content", dir.path().string(), "--frames",
                                  std::to_string(frames)};
    args.insert(args.end(), extra.begin(), extra.end());
    return testing::play(dir.path() / "data", input, args);
}

Vec3 position(const json& tree, const std::string& path) {
    const json p = testing::objectAt(tree, path).at("position");
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

TEST(Conventions, TurnsAreLeftHandedAndEulerAnglesApplyZThenXThenY) {
    // +90° about y takes +x to -z and +z to +x: clockwise seen from above. [90, 0, 90] turns
    // about z first (+x to +y), then about x (+y to +z); x first would leave +x on +y.
    const testing::RunResult run = playScene(R"([
        {"name": "Turned", "rotation": [0, 90, 0], "children": [
            {"name": "Right", "position": [1, 0, 0]}, {"name": "Ahead", "position": [0, 0, 1]}]},
        {"name": "Both", "rotation": [90, 0, 90], "children": [{"name": "Right", "position": [1, 0, 0]}]}
    ])",
                                             1, "[]");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    testing::expectNear(position(run.tree, "Turned/Right"), {0, 0, -1});
    testing::expectNear(position(run.tree, "Turned/Ahead"), {1, 0, 0});
    testing::expectNear(position(run.tree, "Both/Right"), {0, 0, 1});
    const json turned = testing::objectAt(run.tree, "Turned/Right");
    EXPECT_NEAR(turned.at("rotation")[1].get<float>(), 90, 1e-3);
    EXPECT_NEAR(turned.at("localRotation")[1].get<float>(), 0, 1e-3);
}

TEST(Conventions, ACameraLooksAlongItsPlusZWithPlusXOnTheRightOfTheScreen) {
    // Two boxes 5 units ahead of an unturned camera, one in the middle, one a unit along +x:
    // a tap at the centre of the screen presses the first, one right of it the second.
    const std::string scene = R"([
        {"name": "Camera", "components": [{"class": "Camera"}]},
        {"name": "Middle", "position": [0, 0, 5],
         "components": [{"class": "BoxCollider"}, {"class": "AutoRotate", "rotationSpeed": 0}]},
        {"name": "Right", "position": [1, 0, 5],
         "components": [{"class": "BoxCollider"}, {"class": "AutoRotate", "rotationSpeed": 0}]}
    ])";
    const testing::RunResult run =
        playScene(scene, 3, R"([{"frame": 1, "tap": [540, 960]}, {"frame": 2, "tap": [900, 960]}])",
                  {"--trace"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1 trace AutoRotate.onPointerDown \"Middle\"\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("2 trace AutoRotate.onPointerDown \"Right\"\n"), std::string::npos)
        << run.out;
}

TEST(Conventions, GravityPullsAlongMinusYAt981InBothWorlds) {
    // One second of game time (61 frames of 1/60 s, the first of no time): a free fall of
    // 9.81 / 2 units, to within what the fixed steps of 0.02 s take off.
    const testing::RunResult run = playScene(R"([
        {"name": "Ball", "position": [0, 10, 0],
         "components": [{"class": "SphereCollider"}, {"class": "Rigidbody"}]},
        {"name": "Disc", "position": [5, 10, 0],
         "components": [{"class": "CircleCollider2D"}, {"class": "Rigidbody2D"}]}
    ])",
                                             61, "[]");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* body : {"Ball", "Disc"}) {
        SCOPED_TRACE(body);
        EXPECT_NEAR(position(run.tree, body).y, 10 - 9.81f / 2, 0.15f);
        EXPECT_NEAR(position(run.tree, body).z, 0, 1e-4f);
    }
}

TEST(Conventions, CollidersLeftAtTheirDefaultsHaveTheDocumentedSizes) {
    const testing::RunResult run = playScene(R"([{"name": "All", "components": [
        {"class": "BoxCollider"}, {"class": "SphereCollider"}, {"class": "CapsuleCollider"},
        {"class": "CharacterController"}, {"class": "BoxCollider2D"}, {"class": "CircleCollider2D"}]}])",
                                             1, "[]");
    ASSERT_EQ(run.status, 0) << run.err;
    const json details = testing::objectAt(run.tree, "All").at("details");
    ASSERT_EQ(details.size(), 6u);
    const auto fields = [&](std::size_t i) { return details[i].at("fields"); };
    EXPECT_EQ(fields(0).at("size"), json::parse("[1.0, 1.0, 1.0]"));
    EXPECT_EQ(fields(1).at("radius"), 0.5);
    EXPECT_EQ(fields(2).at("radius"), 0.5);
    EXPECT_EQ(fields(2).at("height"), 2.0);
    EXPECT_EQ(fields(3).at("radius"), 0.5);
    EXPECT_EQ(fields(3).at("height"), 2.0);
    EXPECT_NEAR(fields(3).at("skinWidth").get<float>(), 0.02f, 1e-7f);
    EXPECT_EQ(fields(3).at("slopeLimit"), 45.0);
    EXPECT_EQ(fields(4).at("size"), json::parse("[1.0, 1.0]"));
    EXPECT_EQ(fields(5).at("radius"), 0.5);
    for (std::size_t i : {0u, 1u, 2u, 4u, 5u}) {
        EXPECT_EQ(fields(i).at("isTrigger"), false);
        EXPECT_EQ(details[i].at("enabled"), true);
    }
}

} // namespace
} // namespace tapfall
