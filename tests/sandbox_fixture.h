#pragma once
// What the sandbox scripts' tests share: a fresh game per test on the small content under
// tests/data/sandbox (an "Empty" scene, a few fixture scenes and an "Effect" template), the
// log as "level message" lines, and shortcuts that build objects in code.

#include "engine/assets.h"
#include "engine/content.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/math.h"
#include "tests/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tapfall::testing {

// Exact in binary, so that elapsed times add up to whole durations.
constexpr double kSandboxFrame = 1.0 / 64;

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override { open("Empty"); }

    void open(const std::string& scene, const std::filesystem::path& data = {}) {
        game.reset();
        log.clear();
        GameOptions options;
        options.contentDirectory = std::filesystem::path(TAPFALL_TEST_DATA_DIR) / "sandbox";
        options.dataDirectory = data;
        options.logSink = [this](const LogEntry& e) {
            log.push_back(std::string(levelName(e.level)) + " " + e.message);
        };
        game = std::make_unique<Game>(std::move(options));
        ASSERT_TRUE(game->start(scene)) << "the scene " << scene << " does not load";
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game->step(kSandboxFrame);
    }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    // A new active root object, or a child of `parent`, at a world position.
    SceneObject& make(std::string name, Vec3 position = {}, SceneObject* parent = nullptr) {
        SceneObject& o = game->createObject(std::move(name), parent);
        o.setPosition(position);
        return o;
    }
    SceneObject& at(std::string_view path) const {
        SceneObject* o = game->findByPath(path);
        if (!o) throw std::runtime_error("no object at \"" + std::string(path) + "\"");
        return *o;
    }
    const ObjectTemplate& effect() {
        return game->content().objectTemplate("templates/Effect.json");
    }
    // The copies of the effect template, oldest first.
    std::vector<SceneObject*> effects() const {
        std::vector<SceneObject*> out;
        for (SceneObject* root : game->roots())
            if (root->name() == "Effect") out.push_back(root);
        return out;
    }

    std::unique_ptr<Game> game;
    std::vector<std::string> log;
};

} // namespace tapfall::testing
