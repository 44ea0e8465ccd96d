#pragma once
// What the tests of the earning and spending scripts share: a fresh game on the scenes of
// tests/data/coins, frames of 1/60 s, the log as "level message" lines, and short ways to read
// the wallets, labels, panels and the store.

#include "coins/CoinsManager.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tapfall::testing {

// Its helpers are public, so that tables of cases can hold steps that use them.
class CoinsTest : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int kSecond = 60; // frames

    // A new game on `scene`; with `data`, the store lives in that directory (a relaunch).
    void open(const std::string& scene, const std::filesystem::path& data = {}) {
        GameOptions options;
        options.contentDirectory = std::filesystem::path(TAPFALL_TEST_DATA_DIR) / "coins";
        options.dataDirectory = data;
        options.logSink = [this](const LogEntry& e) {
            log_.push_back(std::string(levelName(e.level)) + " " + e.message);
        };
        game_.reset(); // the game before has ended: a data folder is one game's at a time
        game_ = std::make_unique<Game>(std::move(options));
        framesRun_ = 0;
        ASSERT_TRUE(game_->start(scene));
    }
    // The current scene built again from its data (at the end of one frame) and started (in
    // the next).
    void reload() {
        game_->scenes().loadScene(game_->scenes().activeSceneName());
        frames(2);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game_->step(kFrame);
        framesRun_ += count;
    }
    // Runs frames until frame `frame` (counted from 0 since the game opened) has run.
    void runThrough(int frame) { frames(frame + 1 - framesRun_); }
    // A public operation by its name, as a button bound to it in the scene data calls it.
    void call(Component& target, const std::string& op) {
        game_->callOperation(target, *target.classInfo().op(op), {});
    }

    Game& game() { return *game_; }
    PreferencesStore& store() { return game_->store(); }
    int stored() { return store().getInt(CoinsManager::kCoinsKey, -1); }
    SceneObject& at(const std::string& path) {
        SceneObject* o = game_->findByPath(path);
        if (!o) throw std::runtime_error("no object at \"" + path + "\"");
        return *o;
    }
    bool exists(const std::string& path) { return game_->findByPath(path) != nullptr; }
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    CoinsManager& wallet(const std::string& path = "Wallet") {
        return *at(path).getComponent<CoinsManager>();
    }
    template <class T>
    T& script(const std::string& path) {
        return *at(path).getComponent<T>();
    }
    std::string label(const std::string& path = "Coins") {
        return at(path).getComponent<TextLabel>()->text;
    }
    // A new root object with a text label, for a wallet or a script made in code.
    TextLabel& newLabel(std::string name) {
        return game_->addComponent<TextLabel>(game_->createObject(std::move(name)));
    }
    // The log since the last call.
    std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

private:
    std::unique_ptr<Game> game_;
    std::vector<std::string> log_;
    int framesRun_ = 0;
};

} // namespace tapfall::testing
