// The desktop's data folder: one game owns it at a time, a write is taken at once and made
// durable behind the game's back, and what goes wrong there comes back on the game's thread.

#include "app/runner.h"
#include "engine/disk_data_folder.h"
#include "engine/game.h"
#include "engine/preferences_store.h"
#include "engine/saved_file.h"
#include "tests/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFile;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> fileNames(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DiskDataFolder, TheOwnerRemovesTheTemporaryFilesOfKilledSaves) {
    TempDir dir;
    for (const char* name : {"preferences.json.tmp-a1B2c3", "GameInfo.dat.tmp-Zz09aB",
                             "preferences.json.tmp-longer-than-ours", "notes.tmp-a-b-c!",
                             "preferences.json.damaged-1"})
        writeFile(dir.path() / name, "x");
    DiskDataFolder folder(dir.path());
    EXPECT_EQ(fileNames(dir.path()),
              (std::vector<std::string>{"notes.tmp-a-b-c!", "preferences.json.damaged-1",
                                        "preferences.json.tmp-longer-than-ours"}));
}

// Two windows, or a runner beside the player: the second game is refused before it touches a
// file, and the first one's save in progress survives it.
TEST(DiskDataFolder, ASecondGameIsRefusedAndTouchesNothing) {
    TempDir dir;
    DiskDataFolder first(dir.path());
    const fs::path inProgress = dir.path() / "preferences.json.tmp-a1B2c3";
    writeFile(inProgress, "the first game's save, half written");
    try {
        DiskDataFolder second(dir.path());
        ADD_FAILURE() << "a second folder was opened";
    } catch (const DataFolderInUse& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + dir.path().string() + "\" is in use"),
                  std::string::npos)
            << e.what();
    }
    std::ostringstream out, err;
    EXPECT_EQ(runRunner({"--data", dir.path().string(), "--frames", "1"}, out, err), 2);
    EXPECT_EQ(err.str(), "tapfall-run: the data folder \"" + dir.path().string() +
                             "\" is in use by another game; one game at a time keeps its saves "
                             "there\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(bytesOf(inProgress), "the first game's save, half written");
    EXPECT_EQ(fileNames(dir.path()), std::vector<std::string>{"preferences.json.tmp-a1B2c3"});
}

// The folder moved away while the game runs, and a new one put at its path: the game goes on in
// the folder it locked, and never writes into the new one, which another game may own.
TEST(DiskDataFolder, AGameKeepsToTheFolderItLocked) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directory(data);
    DiskDataFolder first(data);
    fs::rename(data, dir.path() / "moved");
    fs::create_directory(data);
    DiskDataFolder second(data);
    ASSERT_EQ(first.write("f", "first's"), "");
    ASSERT_EQ(second.write("f", "second's"), "");
    first.finish();
    second.finish();
    EXPECT_EQ(bytesOf(dir.path() / "moved" / "f"), "first's");
    EXPECT_EQ(bytesOf(data / "f"), "second's");
    std::string problem;
    EXPECT_EQ(first.setAside("f", problem), "f.damaged-1");
    EXPECT_EQ(fileNames(dir.path() / "moved"), std::vector<std::string>{"f.damaged-1"});
    EXPECT_EQ(fileNames(data), std::vector<std::string>{"f"});
}

TEST(DiskDataFolder, ReadsFindTheLastWriteTakenBeforeItReachesTheDisk) {
    TempDir dir;
    DiskDataFolder folder(dir.path());
    for (const char* bytes : {"one", "two", "three"})
        ASSERT_EQ(folder.write("f", bytes), "");
    const DataFolder::ReadResult read = folder.read("f");
    EXPECT_EQ(read.status, DataFolder::ReadResult::Status::Found);
    EXPECT_EQ(read.bytes, "three");
    folder.finish();
    EXPECT_EQ(bytesOf(dir.path() / "f"), "three");
    EXPECT_EQ(fileNames(dir.path()), std::vector<std::string>{"f"});
    EXPECT_TRUE(folder.takeProblems().empty());
}

TEST(DiskDataFolder, NamesThatAreNotPlainFileNamesAreRefused) {
    TempDir dir;
    fs::create_directory(dir.path() / "inner");
    DiskDataFolder folder(dir.path() / "inner");
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "../escape", "a/b", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(folder.write(name, "x"), "not a plain file name");
        EXPECT_EQ(folder.read(name).status, DataFolder::ReadResult::Status::Unreadable);
    }
    folder.finish();
    EXPECT_EQ(fileNames(dir.path()), std::vector<std::string>{"inner"});
    EXPECT_TRUE(fileNames(dir.path() / "inner").empty());
}

// A rename that fails on the folder's own thread: the temporary file goes, the old content stays,
// and the problem waits for the game's thread.
TEST(DiskDataFolder, AProblemOfTheDurablePartComesBackFromTakeProblemsOnceARun) {
    TempDir dir;
    fs::create_directories(dir.path() / "taken" / "full");
    DiskDataFolder folder(dir.path());
    ASSERT_EQ(folder.write("taken", "bytes"), "");
    folder.finish();
    const std::vector<std::string> problems = folder.takeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].starts_with("\"" + (dir.path() / "taken").string() + "\" not saved: "))
        << problems[0];
    EXPECT_TRUE(problems[0].ends_with("; the old file is unchanged")) << problems[0];
    EXPECT_TRUE(folder.takeProblems().empty());
    EXPECT_EQ(fileNames(dir.path()), std::vector<std::string>{"taken"});
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken" / "full"));

    // The same failure again is not told again, until a write of the file gets through.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(folder.write("taken", "bytes"), "");
    folder.finish();
    EXPECT_TRUE(folder.takeProblems().empty());
    fs::remove_all(dir.path() / "taken");
    ASSERT_EQ(folder.write("taken", "bytes"), "");
    folder.finish();
    EXPECT_TRUE(folder.takeProblems().empty());
    fs::remove(dir.path() / "taken");
    fs::create_directories(dir.path() / "taken" / "full");
    ASSERT_EQ(folder.write("taken", "bytes"), "");
    folder.finish();
    EXPECT_EQ(folder.takeProblems().size(), 1u);
}

// A store file that exists but cannot be read holds the player's coins: it is never replaced.
// A link planted at its name is not read through either.
TEST(DiskDataFolder, AStoreThatCannotBeReadIsNeverWrittenOver) {
    TempDir dir, elsewhere;
    const fs::path file = dir.path() / PreferencesStore::kFileName;
    const std::string coins = "{\"tapfall-preferences\": 1, \"entries\": {\"PlayerCoins\": 900}}\n";
    struct Case {
        const char* what;
        void (*prepare)(const fs::path& file, const fs::path& elsewhere, const std::string& coins);
    };
    const Case cases[] = {
        {"a link planted at its name",
         [](const fs::path& f, const fs::path& e, const std::string& c) {
             writeFile(e / "target", c);
             fs::create_symlink(e / "target", f);
         }},
        {"no permission to read it",
         [](const fs::path& f, const fs::path&, const std::string& c) {
             writeFile(f, c);
             fs::permissions(f, fs::perms::none);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        c.prepare(file, elsewhere.path(), coins);
        if (::access(file.c_str(), R_OK) == 0 && !fs::is_symlink(file)) {
            fs::remove(file); // the tests run as root, whom no permission stops
            continue;
        }
        Log log;
        LogCapture capture(log);
        {
            DiskDataFolder folder(dir.path());
            PreferencesStore store(folder, log);
            store.setInt("PlayerCoins", 5);
            EXPECT_FALSE(store.save());
            EXPECT_FALSE(store.save());
        }
        ASSERT_EQ(capture.entries().size(), 2u);
        EXPECT_EQ(capture.entries()[0].message.find("preferences store \"" + file.string() +
                                                    "\" cannot be read ("),
                  0u)
            << capture.entries()[0].message;
        EXPECT_EQ(capture.entries()[1].message,
                  "preferences store \"" + file.string() +
                      "\" not saved: it could not be read at start and is kept as it was");
        if (!fs::is_symlink(file))
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(bytesOf(file), coins);
        EXPECT_EQ(fileNames(dir.path()), std::vector<std::string>{PreferencesStore::kFileName});
    }
}

// Under a file size limit of 0, as `ulimit -f 0` sets: exits 0 when a write fails with a
// message and leaves nothing in the folder.
[[noreturn]] void writeUnderNoFileSizeLimit(const fs::path& dir) {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    DiskDataFolder folder(dir);
    const std::string problem = folder.write("GameInfo.dat", "bytes");
    const bool failedAsAnyOther = problem.starts_with("cannot write the temporary file") &&
                                  problem.find("(File too large)") != std::string::npos;
    std::_Exit(failedAsAnyOther && fileNames(dir).empty() ? 0 : 1);
}

TEST(DiskDataFolder, AWriteBeyondTheFileSizeLimitFailsLikeAnyOtherAndLeavesNoTemporaryFile) {
    // Without the signal ignored, the system kills the game with SIGXFSZ in the middle of it.
    TempDir dir;
    EXPECT_EXIT(writeUnderNoFileSizeLimit(dir.path()), ::testing::ExitedWithCode(0), "");
}

// A disk that fills up and has room again: its writes fail while `full`.
class FillingFolder : public DataFolder {
public:
    ReadResult read(const std::string&) override { return {}; }
    std::string write(const std::string&, const std::string&) override {
        return full ? "cannot write the temporary file (No space left on device)" : "";
    }
    std::string setAside(const std::string&, std::string& problem) override {
        problem = "not here";
        return "";
    }
    std::vector<std::string> takeProblems() override { return {}; }
    void finish() override {}

    bool full = false;
};

TEST(SavedFile, ARunOfFailedSavesIsToldOnceAndTheSaveThatEndsItSaysSo) {
    FillingFolder folder;
    Log log;
    LogCapture capture(log);
    SavedFile file(&folder, "GameInfo.dat", "arcade save file", "going on without it", &log);
    const auto saves = [&](int count) {
        for (int i = 0; i < count; ++i)
            (void)file.write("bytes");
    };
    saves(1);
    folder.full = true;
    saves(2222);
    folder.full = false;
    saves(2);
    folder.full = true;
    saves(3);
    std::vector<std::string> lines;
    for (const LogEntry& e : capture.entries())
        lines.push_back(std::string(levelName(e.level)) + " " + e.message);
    const std::string failed = "error arcade save file \"GameInfo.dat\" not saved: cannot write "
                               "the temporary file (No space left on device); the old file is "
                               "unchanged";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         failed, "info arcade save file \"GameInfo.dat\" saved again", failed}));
}

// A platform's folder, as the browser's would be: problems of its writes come back later, and the
// game tells them in its log on its own thread, frame by frame, and waits for the folder at its
// end.
class LateFolder : public DataFolder {
public:
    ReadResult read(const std::string&) override { return {}; }
    std::string write(const std::string& name, const std::string&) override {
        pending.push_back("\"" + name + "\" not saved: the quota is used up");
        return "";
    }
    std::string setAside(const std::string&, std::string& problem) override {
        problem = "not here";
        return "";
    }
    std::vector<std::string> takeProblems() override { return std::exchange(pending, {}); }
    void finish() override { ++finished; }

    std::vector<std::string> pending;
    int finished = 0;
};

TEST(DataFolder, TheGameLogsTheFoldersProblemsInTheNextFrameAndWaitsForItAtTheEnd) {
    auto folder = std::make_shared<LateFolder>();
    std::vector<std::string> log;
    GameOptions options;
    options.contentDirectory = fs::path(TAPFALL_TEST_DATA_DIR) / "coins";
    options.dataFolder = folder;
    options.logSink = [&log](const LogEntry& e) {
        log.push_back(std::to_string(e.frame) + " " + std::string(levelName(e.level)) + " " +
                      e.message);
    };
    Game game(std::move(options));
    ASSERT_TRUE(game.start("Wallet"));
    game.step(1.0 / 60);
    game.store().setInt("PlayerCoins", 5);
    EXPECT_TRUE(game.store().save()); // taken: the problem comes later
    EXPECT_TRUE(log.empty());
    game.step(1.0 / 60);
    EXPECT_EQ(log, std::vector<std::string>{
                       "1 error \"preferences.json\" not saved: the quota is used up"});
    game.store().setInt("PlayerCoins", 6); // left for the end to save
    game.shutdown();
    EXPECT_EQ(folder->finished, 1);
    EXPECT_EQ(log.back(), "1 error \"preferences.json\" not saved: the quota is used up");
    EXPECT_EQ(log.size(), 2u);
}

} // namespace
} // namespace tapfall
