#pragma once
// What the panel scripts' tests share: a fresh game per test on the small scenes under
// tests/data/panels, the log as "level message" lines, and objects built in code.

#include "engine/errors.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tapfall::testing {

class PanelsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // A new game on the scene; with a data directory, the store lives in a file there.
    void open(const std::string& scene, const std::filesystem::path& data = {}) {
        game_.reset();
        log_.clear();
        GameOptions options;
        options.contentDirectory = std::filesystem::path(TAPFALL_TEST_DATA_DIR) / "panels";
        options.dataDirectory = data;
        options.logSink = [this](const LogEntry& e) {
            log_.push_back(std::string(levelName(e.level)) + " " + e.message);
        };
        game_ = std::make_unique<Game>(std::move(options));
        ASSERT_TRUE(game_->start(scene)) << "the scene " << scene << " does not load";
    }
    void frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i)
            game_->step(dt);
    }

    Game& game() { return *game_; }
    PreferencesStore& store() { return game_->store(); }
    SceneObject& at(const std::string& path) {
        SceneObject* o = game_->findByPath(path);
        if (!o) throw std::runtime_error("no object at \"" + path + "\"");
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    template <class T>
    T& script(const std::string& path) {
        T* s = at(path).getComponent<T>();
        if (!s) throw std::runtime_error("no such script at \"" + path + "\"");
        return *s;
    }
    // A new root object, shown or hidden.
    SceneObject& make(const std::string& name, bool active = true) {
        SceneObject& o = game_->createObject(name);
        o.setActive(active);
        return o;
    }
    std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

private:
    std::unique_ptr<Game> game_;
    std::vector<std::string> log_;
};

} // namespace tapfall::testing
