#pragma once
// What the arcade tests share: a game on the scenes of tests/data/arcade with a data directory
// of its own, and the bytes of save files written out piece by piece.
//
// Scenes: "Arcade" (the manager on "Manager", its scene values all unlike a first run's:
// isGameStartedFirstTime true, isMusicOn true, hiScore 77, points 5, textureStyle 2, canShowAds
// true, showRate true), "Elsewhere" (no manager) and "OwnCoins" (a manager whose object has its
// own CoinManager).

#include "arcade/GameManager.h"
#include "arcade/save_file.h"
#include "engine/data_folder.h"
#include "engine/game.h"
#include "engine/log.h"
#include "tests/temp_dir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tapfall::testing {

using namespace std::string_literals;

// A string of fewer than 128 bytes, after its one length byte.
inline std::string lengthPrefixed(std::string_view text) {
    return static_cast<char>(text.size()) + std::string(text);
}

inline std::string int32Bytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
            static_cast<char>(bits >> 24)};
}

// The members of a record, by default those of the file a first run writes.
struct Values {
    bool isGameStartedFirstTime = false;
    bool isMusicOn = true;
    int hiScore = 0;
    int points = 0;
    int textureStyle = 0;
    bool canShowAds = false;
    bool showRate = true;

    friend bool operator==(const Values&, const Values&) = default;
};

inline std::string valueBytes(const Values& v) {
    return std::string{static_cast<char>(v.isGameStartedFirstTime),
                       static_cast<char>(v.isMusicOn)} +
           int32Bytes(v.hiScore) + int32Bytes(v.points) + int32Bytes(v.textureStyle) +
           std::string{static_cast<char>(v.canShowAds), static_cast<char>(v.showRate)};
}

// A save file in its pieces, by default the one a first run writes.
struct SaveFile {
    std::string header = "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"s;
    std::string library = "\x0C\x02\x00\x00\x00"s + lengthPrefixed(save_file::kLibraryName);
    std::string classStart =
        "\x05\x01\x00\x00\x00"s + lengthPrefixed("GameData") + "\x07\x00\x00\x00"s;
    std::string memberNames = lengthPrefixed("isGameStartedFirstTime") +
                              lengthPrefixed("isMusicOn") + lengthPrefixed("hiScore") +
                              lengthPrefixed("points") + lengthPrefixed("textureStyle") +
                              lengthPrefixed("canShowAds") + lengthPrefixed("showRate");
    std::string binaryTypes = std::string(7, '\x00');
    std::string memberTypes = "\x01\x01\x08\x08\x08\x01\x01"s;
    std::string classLibrary = "\x02\x00\x00\x00"s;
    std::string values = valueBytes({});
    std::string end = "\x0B"s;

    std::string classRecord() const {
        return classStart + memberNames + binaryTypes + memberTypes + classLibrary;
    }
    std::string bytes() const { return header + library + classRecord() + values + end; }
};

inline std::string saveFileBytes(const Values& v = {}) {
    return SaveFile{.values = valueBytes(v)}.bytes();
}

inline Values fieldsOf(const GameManager& m) {
    return {m.isGameStartedFirstTime, m.isMusicOn,  m.hiScore, m.points,
            m.textureStyle,           m.canShowAds, m.showRate};
}

class ArcadeTest : public ::testing::Test {
protected:
    // A new game on the data directory, no scene entered yet: what a launch of the game is.
    void launch() {
        GameOptions options;
        options.contentDirectory = std::filesystem::path(TAPFALL_TEST_DATA_DIR) / "arcade";
        options.dataDirectory = data_.path();
        options.logSink = [this](const LogEntry& e) {
            log_.push_back(std::string(levelName(e.level)) + " " + e.message);
        };
        game_.reset(); // the game before it has ended
        game_ = std::make_unique<Game>(std::move(options));
    }
    void start(const std::string& scene = "Arcade") { ASSERT_TRUE(game_->start(scene)); }
    void open(const std::string& scene = "Arcade") {
        launch();
        start(scene);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game_->step(1.0 / 60);
    }

    Game& game() { return *game_; }
    GameManager& manager() { return *GameManager::instance(*game_); }
    std::filesystem::path saveFile() const { return data_.path() / GameManager::kSaveFileName; }
    // Every save of the game so far has reached the disk, so that the files there can be looked at
    // and changed.
    void settle() const {
        if (game_ && game_->dataFolder()) game_->dataFolder()->finish();
    }
    std::string saved() const { return bytesOf(saveFile()); }
    // Where a damaged save file is set aside: the first free "GameInfo.dat.damaged-N".
    std::filesystem::path damagedCopy(int n = 1) const {
        return data_.path() /
               (std::string(GameManager::kSaveFileName) + ".damaged-" + std::to_string(n));
    }
    std::string bytesOf(const std::filesystem::path& file) const {
        settle();
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeSaveFile(const std::string& bytes) const {
        settle();
        writeFile(saveFile(), bytes);
    }
    std::vector<std::string> filesInDataDirectory() const {
        settle();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data_.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // The log since the last call, as "LEVEL MESSAGE" lines.
    std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

private:
    TempDir data_{"arcade"};
    std::vector<std::string> log_;
    std::unique_ptr<Game> game_;
};

} // namespace tapfall::testing
