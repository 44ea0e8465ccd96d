// A game that saves every frame, killed at random moments: the next launch finds the last save or
// the one before it, never a damaged file, a file set aside or an older balance.
//
// The test command runs a few dozen kills of each; for a long run (docs/saving.md):
//
//     TAPFALL_KILLS=1000 build/dev/tests/tapfall_tests --gtest_filter='KilledWhileSaving.*'

#include "arcade/GameManager.h"
#include "arcade/save_file.h"
#include "coins/CoinsManager.h"
#include "engine/data_folder.h"
#include "engine/disk_data_folder.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"
#include "tests/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

int kills() {
    const char* asked = std::getenv("TAPFALL_KILLS");
    return asked ? std::max(1, std::atoi(asked)) : 30;
}

// What the saving child last told: the number of its last save that returned.
struct Shared {
    std::atomic<std::int64_t> lastSave{-1};
};

// Runs `saveEveryFrame` in a child on a game of `scene` on `data`, kills the child after a random
// wait, and returns the number of the last save that returned (-1 for none).
std::int64_t runAndKill(const fs::path& data, const std::string& scene,
                        const std::function<void(Game&, std::int64_t)>& saveEveryFrame,
                        std::mt19937& random) {
    auto* shared = static_cast<Shared*>(
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(shared, MAP_FAILED);
    new (shared) Shared;
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        GameOptions options;
        options.contentDirectory =
            fs::path(TAPFALL_TEST_DATA_DIR) / (scene == "Arcade" ? "arcade" : "coins");
        options.dataDirectory = data;
        options.logSink = [](const LogEntry&) {};
        Game game(std::move(options));
        if (!game.start(scene)) ::_exit(3);
        if (::write(ready[1], "!", 1) != 1) ::_exit(3);
        for (std::int64_t save = 0;; ++save) {
            game.step(1.0 / 60); // the scripts start in the first frame
            saveEveryFrame(game, save);
            shared->lastSave.store(save);
        }
    }
    ::close(ready[1]);
    char signal = 0;
    EXPECT_EQ(::read(ready[0], &signal, 1), 1) << "the saving child did not start";
    ::close(ready[0]);
    // From a tenth of a millisecond to thirty, evenly on a log scale: kills land inside the
    // first saves, and between the later ones.
    std::uniform_real_distribution<double> logDelay(std::log(100.0), std::log(30000.0));
    std::this_thread::sleep_for(
        std::chrono::duration<double, std::micro>(std::exp(logDelay(random))));
    ::kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
    const std::int64_t last = shared->lastSave.load();
    ::munmap(shared, sizeof(Shared));
    return last;
}

// What a relaunch leaves beside the saved files: nothing set aside, and no temporary file of the
// killed save once the folder is opened.
std::vector<std::string> leftBeside(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name != "preferences.json" && name != GameManager::kSaveFileName) names.push_back(name);
    }
    return names;
}

// Each frame the wallet earns a coin, saved at once; a relaunch finds the balance of the last save
// that returned, of the one before it, or of one taken but not yet told (the kill came between).
TEST(KilledWhileSaving, TheWalletComesBackWithTheLastBalanceOrTheOneBefore) {
    TempDir data("killed-wallet");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int balance = 0;
    int rolledOne = 0;
    for (int round = 0; round < kills(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int start = balance;
        const std::int64_t last = runAndKill(
            data.path(), "Wallet",
            [](Game& game, std::int64_t) { CoinsManager::Instance(game).AddCoins(1); }, random);
        const std::int64_t told = start + last + 1; // the balance of the last save that returned
        Log log;
        LogCapture capture(log);
        DiskDataFolder folder(data.path());
        PreferencesStore store(folder, log);
        EXPECT_TRUE(capture.entries().empty()) << capture.entries()[0].message;
        balance = store.getInt(CoinsManager::kCoinsKey, 0);
        EXPECT_GE(balance, told - 1);
        EXPECT_LE(balance, told + 1);
        rolledOne += balance < told;
        EXPECT_EQ(leftBeside(data.path()), std::vector<std::string>{})
            << leftBeside(data.path())[0];
        if (::testing::Test::HasFailure()) break;
    }
    RecordProperty("outcome", std::to_string(kills()) + " kills, balance " +
                                  std::to_string(balance) + ", " + std::to_string(rolledOne) +
                                  " came back with the save before the last");
}

// Each frame the arcade manager saves its three settings, counting from 0 to 7 in them.
TEST(KilledWhileSaving, TheArcadeSaveFileComesBackWithTheLastRecordOrTheOneBefore) {
    TempDir data("killed-arcade");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto settingsOf = [](const GameData& r) {
        return (r.getIsGameStartedFirstTime() ? 1 : 0) + (r.getIsMusicOn() ? 2 : 0) +
               (r.getShowRate() ? 4 : 0);
    };
    for (int round = 0; round < kills(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(data.path() / GameManager::kSaveFileName); // each launch a first run
        const std::int64_t last = runAndKill(
            data.path(), "Arcade",
            [](Game& game, std::int64_t save) {
                GameManager& manager = *GameManager::instance(game);
                manager.isGameStartedFirstTime = (save + 1) & 1;
                manager.isMusicOn = (save + 1) & 2;
                manager.showRate = (save + 1) & 4;
                manager.Save();
            },
            random);
        DiskDataFolder folder(data.path());
        const DataFolder::ReadResult read = folder.read(GameManager::kSaveFileName);
        if (read.status == DataFolder::ReadResult::Status::Missing) {
            // Killed while the launch's own first save was on its way, before any other.
            EXPECT_EQ(last, -1);
            continue;
        }
        ASSERT_EQ(read.status, DataFolder::ReadResult::Status::Found);
        const std::optional<GameData> record = save_file::decode(read.bytes);
        ASSERT_TRUE(record) << "a damaged save file of " << read.bytes.size() << " bytes";
        // The launch's own first-run save counts as number 0, with its music and rating on (6),
        // and save N of the loop holds N + 1.
        const int found = settingsOf(*record);
        const auto heldBy = [](std::int64_t save) {
            return save < 0 ? 6 : static_cast<int>((save + 1) % 8);
        };
        EXPECT_TRUE(found == heldBy(last) || found == heldBy(last - 1) || found == heldBy(last + 1))
            << "found " << found << ", last save told " << last;
        EXPECT_EQ(leftBeside(data.path()), std::vector<std::string>{})
            << leftBeside(data.path())[0];
        if (::testing::Test::HasFailure()) break;
    }
}

} // namespace
} // namespace tapfall
