#pragma once
// What the arcade play tests share: a game on the scenes of tests/data/arcade_play, without a
// data directory (so the manager starts from a first run's values: not over, score 0, look 0).
//
// Scenes: "Spawn" (the manager, a pool of two copies per colour from the animal templates
// Red, Blue, Green and Yellow, and a spawner with the clips sounds/swing0.wav to swing3.wav,
// `time` 2, `timeReduce` 0.25, `minTime` 0.9 and milestones of 10, over four spawn points at
// y = -6), "SixPoints" and "OnePoint" (the same with six points and one), and "Pipe" (the
// manager, the pool, a camera shake on "Camera", and the pipe at (0, -4, 0.5) with the clips
// sounds/catch.wav and sounds/over.wav, the arrow keys' PipeKeys, and its child "Pipe/Anim").
// Animals are tagged "Animal", launched with a force from 600 to 649 and show sprites/look0.png or
// look1.png.

#include "arcade/GameManager.h"
#include "engine/audio.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/log.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tapfall::testing {

constexpr double kPlayFrame = 1.0 / 60;

class ArcadePlayTest : public ::testing::Test {
protected:
    void open(const std::string& scene, std::uint64_t seed = 1) {
        game_.reset();
        log_.clear();
        GameOptions options;
        options.seed = seed;
        options.contentDirectory = std::filesystem::path(TAPFALL_TEST_DATA_DIR) / "arcade_play";
        options.logSink = [this](const LogEntry& e) {
            log_.push_back(std::string(levelName(e.level)) + " " + e.message);
        };
        game_ = std::make_unique<Game>(std::move(options));
        ASSERT_TRUE(game_->start(scene)) << "the scene " << scene << " does not load";
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game_->step(kPlayFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s / kPlayFrame + 0.5)); }

    Game& game() { return *game_; }
    GameManager& manager() { return *GameManager::instance(*game_); }
    SceneObject& at(std::string_view path) const {
        SceneObject* o = game_->findByPath(path);
        if (!o) throw std::runtime_error("no object at \"" + std::string(path) + "\"");
        return *o;
    }
    // The clips a sound player has played, in order.
    std::vector<std::string> played(std::string_view path) const {
        std::vector<std::string> clips;
        for (const SoundPlayer::Played& p : at(path).getComponent<SoundPlayer>()->played())
            clips.push_back(p.clip);
        return clips;
    }
    // The animals in flight.
    std::vector<SceneObject*> flying() const { return game_->findObjectsWithTag("Animal"); }
    std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

private:
    std::vector<std::string> log_;
    std::unique_ptr<Game> game_;
};

} // namespace tapfall::testing
