// Recorded sessions: the input file's entries that a recording needs (a frame's own frame
// time, the screen size, the session's start, the clock to the tick), the recorder that writes
// them, and the runner's replay of a session to the same end.

#include "app/dumps.h"
#include "app/input_file.h"
#include "app/options.h"
#include "app/session_recorder.h"
#include "arcade/GameData.h"
#include "arcade/save_file.h"
#include "engine/device.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences_store.h"
#include "engine/ui.h"
#include "tests/runner_play.h"

#include <gtest/gtest.h>
#include <random>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::objectAt;
using testing::TempDir;
using testing::writeFile;

TEST(Replay, AFramesOwnFrameTimeScreenSizeOrNetworkChangesWhatItSees) {
    // The loading screen holds a loaded scene for 0.3 s of game time: two frames of 1.5 s let
    // "ATE1" in by frame 6, where the default 1/60 s still shows the start menu.
    const std::string startAndHold = R"({"frame": 1, "click": "Canvas/MenuPanel/StartButton"})";
    // The "+100" button's centre on a 720 × 1280 screen, where a canvas unit is 2/3 of a pixel.
    const std::string smallScreenTap = R"({"frame": 3, "tap": [195, 896]})";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string entries;
        std::string scene;
        json coins;
    };
    const Case cases[] = {
        {"the file's frame times",
         {"--frames", "7"},
         startAndHold + R"(, {"frame": 3, "dt": 1.5}, {"frame": 4, "dt": 1.5})",
         "ATE1",
         nullptr},
        {"the fixed frame time", {"--frames", "7"}, startAndHold, "StartMenu", nullptr},
        {"a smaller screen from frame 2",
         {"--scene", "ATE1", "--frames", "5"},
         R"({"frame": 2, "screen": [720, 1280]}, )" + smallScreenTap,
         "ATE1",
         100},
        {"the same tap on the default screen",
         {"--scene", "ATE1", "--frames", "5"},
         smallScreenTap,
         "ATE1",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        const testing::RunResult run = testing::play(data.path(), "[" + c.entries + "]", c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.tree.at("scene"), c.scene);
        EXPECT_EQ(run.prefs.contains("PlayerCoins") ? run.prefs["PlayerCoins"] : json(), c.coins);
    }
    // The network from frame 0 on: the start menu reports it as it starts.
    TempDir data;
    const testing::RunResult offline =
        testing::play(data.path(), R"([{"frame": 0, "reachability": "none"}])", {"--frames", "1"});
    EXPECT_EQ(offline.out, "0 info Frame rate set to: 120\n0 info No internet connection\n");
}

TEST(Replay, ARecordedStartStandsInForTheFlagsTheCommandLineLeavesOut) {
    // The sign-in tracker stores the day it first sees, so the stored day shows the clock.
    const std::string recording = R"([
        {"frame": 0, "start": {"scene": "SignIn", "seed": 4, "reachability": "none",
                               "clock": "2026-12-23 23:59:59.9999999", "screen": [720, 1280]}},
        {"frame": 0, "dt": 0.02}, {"frame": 1, "dt": 0.02}, {"frame": 2, "dt": 0.02}
    ])";
    const auto day = [](const char* date) {
        return std::to_string(parseClock("test", std::string(date) + " 00:00:00"));
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string scene;
        std::int64_t lastFrame;
        std::string lastSignIn;
        float screenScale;
    };
    const Case cases[] = {
        // Frame 0 reads the clock as it was at the start, before frame 1 moves it on.
        {"the recording's own", {}, "SignIn", 2, day("2026-12-23"), 2.0f / 3.0f},
        {"the command line's",
         {"--now", "2025-01-01 10:00:00", "--frames", "2", "--screen", "1080x1920"},
         "SignIn",
         1,
         day("2025-01-01"),
         1.0f},
        {"another scene", {"--scene", "ATE1"}, "ATE1", 2, "", 2.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        const testing::RunResult run = testing::play(data.path(), recording, c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.tree.at("scene"), c.scene);
        EXPECT_EQ(run.tree.at("frame"), c.lastFrame);
        EXPECT_EQ(run.prefs.value("LastSignInDate", ""), c.lastSignIn);
        const json canvas = objectAt(run.tree, "Canvas");
        ASSERT_FALSE(canvas.is_null());
        EXPECT_FLOAT_EQ(canvas.at("rect")[2].get<float>(), 1080 * c.screenScale);
    }
}

TEST(Replay, DamagedOrCutShortRecordingsAreRefusedWithStatus2AndSayWhere) {
    struct Case {
        const char* name;
        const char* input;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"cut short",
         "[\n{\"frame\":0,\"dt\":0.016},\n{\"frame\":1,\"dt\":0.0",
         {"cut short", "line 3"}},
        {"a damaged line",
         "[\n{\"frame\":0,\"dt\":0.016},\n{\"frame\":1,\"dt\"0.016},\n{\"frame\":2,\"dt\":0.016}"
         "\n]",
         {"not valid JSON", "line 3"}},
        {"a point beyond the game's numbers",
         R"([{"frame": 0, "down": [1e50, 2]}])",
         {"event 0, \"down\": expected a screen point"}},
        {"a key the game does not know",
         R"([{"frame": 0, "key": "Escape"}])",
         {"event 0, \"key\": expected a key: Left, Right"}},
        {"a number too large for a number",
         R"([{"frame": 0, "dt": 0.008e47701}])",
         {"not valid JSON", "0.008e47701"}},
        // The line is that of the entry, whatever its strings hold.
        {"a frame time of 0",
         "[\n{\"frame\": 0, \"click\": \"Odd[,{\\\"name\"},\n{\"frame\": 5,\n \"dt\": 0}\n]",
         {"event 1, \"dt\"", "more than 0", "(line 3)"}},
        // A frame of hours would run its physics steps for as long.
        {"a frame time of a thousand seconds",
         R"([{"frame": 0, "dt": 1000}])",
         {"event 0, \"dt\"", "at most 60"}},
        {"two frame times for one frame",
         R"([{"frame": 2, "dt": 0.01}, {"frame": 2, "dt": 0.02}])",
         {"frame 2 has more than one \"dt\""}},
        {"two reachabilities for one frame",
         R"([{"frame": 2, "reachability": "lan"}, {"frame": 2, "reachability": "none"}])",
         {"frame 2 has more than one \"reachability\""}},
        {"two screens for one frame",
         R"([{"frame": 2, "screen": [5, 5]}, {"frame": 2, "screen": [6, 6]}])",
         {"frame 2 has more than one \"screen\""}},
        {"a screen without a height",
         R"([{"frame": 2, "screen": [720, 0]}])",
         {"event 0, \"screen\"", "both positive"}},
        {"a start after frame 0",
         R"([{"frame": 1, "start": {}}])",
         {"event 0, \"start\"", "frame 0"}},
        {"two starts",
         R"([{"frame": 0, "start": {}}, {"frame": 0, "start": {"seed": 2}}])",
         {"more than one \"start\""}},
        {"an unknown member of the start",
         R"([{"frame": 0, "start": {"speed": 2}}])",
         {"event 0, \"start\", \"speed\": unknown key"}},
        {"a negative seed", R"([{"frame": 0, "start": {"seed": -1}}])", {"\"start\", \"seed\""}},
        {"an unknown reachability",
         R"([{"frame": 0, "start": {"reachability": "wifi"}}])",
         {"\"start\", \"reachability\"", "none, mobile or lan"}},
        {"a store entry the store cannot keep",
         R"([{"frame": 0, "start": {"store": {"PlayerCoins": [1]}}}])",
         {"event 0, \"start\", \"store\": entry \"PlayerCoins\"", "neither"}},
        {"a store that is not an object",
         R"([{"frame": 0, "start": {"store": [["PlayerCoins", 1]]}}])",
         {"\"start\", \"store\": expected an object"}},
        {"a save file that is not base64",
         R"([{"frame": 0, "start": {"save": "GameInfo.dat"}}])",
         {"\"start\", \"save\": expected the arcade save file in base64"}},
        {"a save file that is no save file",
         R"([{"frame": 0, "start": {"save": "AAEAAAD/////"}}])",
         {"\"start\", \"save\": not an arcade save file"}},
        {"a fingerprint that is not a string",
         R"([{"frame": 0, "start": {"content": 12}}])",
         {"\"start\", \"content\": expected the content's fingerprint"}},
        {"a clock finer than a tick",
         R"([{"frame": 3, "clock": "2026-12-23 08:00:00.12345678"}])",
         {"event 0, \"clock\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir files;
        writeFile(files.path() / "session.json", c.input);
        std::ostringstream out, err;
        EXPECT_EQ(runRunner({"--input", (files.path() / "session.json").string(), "--data",
                             (files.path() / "data").string()},
                            out, err),
                  2);
        for (const std::string& said : c.said)
            EXPECT_NE(err.str().find(said), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST(Replay, ClocksAreWrittenAndReadToTheTick) {
    const std::int64_t second = parseClock("test", "2026-12-23 08:00:00");
    const struct {
        std::int64_t ticks;
        const char* text;
    } cases[] = {
        {second, "2026-12-23 08:00:00"},
        {second + 5'000'000, "2026-12-23 08:00:00.5"},
        {second + 1, "2026-12-23 08:00:00.0000001"},
        {second - 1, "2026-12-23 07:59:59.9999999"},
        {second + 1'234'500, "2026-12-23 08:00:00.12345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatClock(c.ticks), c.text);
        EXPECT_EQ(parseClock("test", c.text), c.ticks);
    }
    EXPECT_EQ(parseClock("test", "2026-12-23 08:00:00.25"), second + 2'500'000);
    for (const char* bad : {"2026-12-23 08:00:00.", "2026-12-23 08:00:00.1a", "2026-12-23 08:00.5",
                            "2026-12-23 08:00:00.12345678"})
        EXPECT_THROW(parseClock("test", bad), BadArguments) << bad;
}

// A session played as the desktop player plays one, with frame times of a real machine and
// input queued as its window hands it over, recorded; then the recording replayed.
struct RecordedSession {
    std::string recording;
    std::string file;          // the same, as the player's recording file has it at the end
    std::string cutAtFrame120; // and as it was when frame 120 began
    json tree, prefs;
};

RecordedSession playAndRecord(const fs::path& data, std::uint64_t seed) {
    RecordedSession session;
    SharedOptions shared;
    shared.seed = seed;
    Game game(gameOptions(shared, data, [](const LogEntry&) {}));
    game.input().setScreenSize(540, 960);
    SessionRecorder recorder(game, seed, "");
    TempDir files;
    SessionFile file(files.path() / "session.json", game, seed, "");
    const auto fileText = [&files] {
        std::ifstream in(files.path() / "session.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_TRUE(game.start());
    std::mt19937 machine(seed);
    std::uniform_real_distribution<double> frameTime(0.004, 0.05);
    // The start button, the "+100" and "pay 500" buttons on a 540 × 960 screen, with a drag
    // in between; then the arcade and its pause button, and a walk on the axes.
    const std::vector<std::pair<std::int64_t, InputEvent>> input = {
        {30, input::Click{"Canvas/MenuPanel/StartButton"}},
        {140, input::PointerDown{{146.1f, 672.3f}}},
        {141, input::PointerMove{{150.7f, 680.01f}}},
        {142, input::PointerUp{{146.2f, 672.4f}}},
        {150, input::Click{"Canvas/Pay500Button"}},
        {160, input::Axis{"Horizontal", 0.123456f}},
        {165, input::Key{"Space"}},
        {170, input::Call{"CoinsManager", "CoinsManager", "AddCoins", 250}},
    };
    for (std::int64_t frame = 0; frame < 240; ++frame) {
        const double dt = frameTime(machine);
        if (frame > 0) game.device().clock.advance(dt);
        if (frame == 100) game.device().clock.set(parseClock("test", "2026-12-24 23:59:59.9"));
        if (frame == 200) game.input().setScreenSize(1080, 1920);
        if (frame == 210) game.device().reachability = Reachability::NotReachable;
        for (const auto& [at, event] : input)
            if (at == frame) game.input().queue(event);
        recorder.recordFrame(game, dt);
        file.recordFrame(game, dt);
        if (frame == 120) session.cutAtFrame120 = fileText();
        game.step(dt);
    }
    game.shutdown();
    session.recording = recorder.text();
    EXPECT_TRUE(file.finish());
    session.file = fileText();
    session.tree = treeDump(game);
    session.prefs = preferencesJson(game.store());
    return session;
}

TEST(Recorder, AReplayOfARecordedSessionEndsAsTheSessionEnded) {
    TempDir recorded;
    const RecordedSession session = playAndRecord(recorded.path(), 9);
    ASSERT_EQ(session.tree.at("frame"), 239);
    // The +100, the 250 called in and two of the hub's timed +10s.
    EXPECT_EQ(session.prefs.value("PlayerCoins", 0), 370);
    TempDir data;
    const testing::RunResult replay = testing::play(data.path(), session.recording, {});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    EXPECT_EQ(replay.tree, session.tree);
    EXPECT_EQ(replay.prefs, session.prefs);
    EXPECT_EQ(session.file, session.recording);

    // A session that ended in a crash left its file open: refused, and once closed by hand,
    // replayed up to the frame it crashed in.
    TempDir cut;
    const testing::RunResult refused = testing::play(cut.path(), session.cutAtFrame120, {});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("cut short"), std::string::npos) << refused.err;
    const testing::RunResult mended = testing::play(cut.path(), session.cutAtFrame120 + "\n]", {});
    ASSERT_EQ(mended.status, 0) << mended.err;
    EXPECT_EQ(mended.tree.at("frame"), 120);
}

std::string fileAt(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "(missing)";
}

TEST(Recorder, AReplayStartsFromTheSavedFilesTheSessionStartedFrom) {
    // A player's data folder with coins and an arcade save file of their own.
    TempDir played;
    GameData record;
    record.setIsMusicOn(true);
    const std::string save = save_file::encode(record);
    writeFile(played.path() / "preferences.json", serializePreferences({{"PlayerCoins", 1234}}));
    writeFile(played.path() / "GameInfo.dat", save);
    std::string recording;
    json prefs;
    {
        SharedOptions shared;
        Game game(gameOptions(shared, played.path(), [](const LogEntry&) {}));
        SessionRecorder recorder(game, 1, "");
        ASSERT_TRUE(game.start());
        for (std::int64_t frame = 0; frame < 200; ++frame) {
            if (frame == 5) game.input().queue(input::Click{"Canvas/MenuPanel/StartButton"});
            if (frame == 190)
                game.input().queue(input::Call{"CoinsManager", "CoinsManager", "AddCoins", 250});
            recorder.recordFrame(game, 1.0 / 60);
            game.step(1.0 / 60);
        }
        game.shutdown();
        recording = recorder.text();
        prefs = preferencesJson(game.store());
    }
    ASSERT_EQ(prefs.value("PlayerCoins", 0), 1484);
    const json start = json::parse(recording).at(0).at("start");
    EXPECT_EQ(start.at("store"), json({{"PlayerCoins", 1234}}));
    EXPECT_EQ(start.at("content"), contentFingerprint(SharedOptions().content));
    EXPECT_EQ(start.at("build"), buildName());

    // Replayed in an empty folder, it starts from the player's files, and says nothing.
    TempDir elsewhere;
    const testing::RunResult replay = testing::play(elsewhere.path(), recording, {});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    EXPECT_EQ(replay.prefs, prefs);
    EXPECT_EQ(fileAt(elsewhere.path() / "GameInfo.dat"), save);

    // --keep-data replays from the folder as it is; so does a recording made before the
    // recordings carried their saved files.
    json old = json::parse(recording);
    for (const char* member : {"store", "save", "content", "build"})
        old[0]["start"].erase(member);
    for (const auto& [input, args] :
         {std::pair{recording, std::vector<std::string>{"--keep-data"}}, {old.dump(), {}}}) {
        TempDir fresh;
        const testing::RunResult kept = testing::play(fresh.path(), input, args);
        ASSERT_EQ(kept.status, 0) << kept.err;
        EXPECT_EQ(kept.prefs.value("PlayerCoins", 0), 250);
        EXPECT_EQ(fileAt(fresh.path() / "GameInfo.dat"), "(missing)");
    }

    // Played on other content and another build: the replay goes on, with one line that says so.
    json other = json::parse(recording);
    other[0]["start"]["content"] = "0123456789abcdef";
    other[0]["start"]["build"] = "tapfall 0.0 1234567";
    TempDir third;
    const testing::RunResult warned = testing::play(third.path(), other.dump(), {});
    ASSERT_EQ(warned.status, 0) << warned.err;
    EXPECT_EQ(warned.prefs, prefs);
    EXPECT_EQ(std::count(warned.err.begin(), warned.err.end(), '\n'), 1) << warned.err;
    for (const char* said : {"warning", "other content (0123456789abcdef, here ",
                             "another build (tapfall 0.0 1234567"})
        EXPECT_NE(warned.err.find(said), std::string::npos) << warned.err;

    // A session begun without a save file, replayed on a folder that has one, keeps it.
    const std::string withoutSave = [&] {
        json r = json::parse(recording);
        r[0]["start"]["save"] = nullptr;
        return r.dump();
    }();
    const testing::RunResult keeps = testing::play(played.path(), withoutSave, {});
    ASSERT_EQ(keeps.status, 0) << keeps.err;
    EXPECT_EQ(fileAt(played.path() / "GameInfo.dat"), save);
    EXPECT_NE(keeps.out.find("0 warning The recording began without an arcade save file"),
              std::string::npos)
        << keeps.out;
}

TEST(Recorder, SavedFilesOnTheirOwnReadBackAsWrittenAndRefuseWhatARecordingRefuses) {
    GameData record;
    record.setShowRate(true);
    for (const SavedState& saved : {SavedState{{{"LastSignInDate", "6391"}, {"PlayerCoins", 1234}},
                                               save_file::encode(record)},
                                    SavedState{{}, std::nullopt}}) {
        const SavedState back = readSavedStateText(savedStateText(saved), "export");
        EXPECT_EQ(back.store, saved.store);
        EXPECT_EQ(back.save, saved.save);
    }
    const std::pair<const char*, const char*> refused[] = {
        {"[]", "export: expected {\"store\""},
        {R"({"save": null})", "export: expected {\"store\""},
        {R"({"store": {}, "save": 5})", "export, \"save\": expected the arcade save file"},
        {R"({"store": {"A": 1.5}})", "export, \"store\": entry \"A\""},
        {R"({"store": {}, "file": "../x"})", "export, \"file\": unknown key"},
    };
    for (const auto& [text, said] : refused) {
        try {
            readSavedStateText(text, "export");
            ADD_FAILURE() << text << " was taken";
        } catch (const BadArguments& e) {
            EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << e.what();
        }
    }
}

TEST(Recorder, ARecordingReadsBackAsTheFramesAndEventsThatWereRecorded) {
    TempDir recorded;
    const RecordedSession session = playAndRecord(recorded.path(), 3);
    TempDir files;
    writeFile(files.path() / "session.json", session.recording);
    InputPlayback playback(readInputFile(files.path() / "session.json"));
    ASSERT_NE(playback.start(), nullptr);
    EXPECT_EQ(playback.start()->scene, "StartMenu");
    EXPECT_EQ(playback.start()->seed, 3u);
    EXPECT_EQ(playback.endFrame(), 240);
    ASSERT_TRUE(playback.start()->screen);
    EXPECT_EQ(playback.start()->screen->x, 540);
    const std::vector<TimedEvent> entries = readInputFile(files.path() / "session.json");
    // The clock is written where it is not what the frame times make of the start: only where
    // it was set. The screen size where it changed.
    std::vector<std::int64_t> clockFrames, screenFrames, reachabilityFrames;
    std::vector<InputEvent> frame141;
    for (const TimedEvent& e : entries) {
        if (e.clock) {
            clockFrames.push_back(e.frame);
            EXPECT_EQ(*e.clock, parseClock("test", "2026-12-24 23:59:59.9"));
        }
        if (e.screen) screenFrames.push_back(e.frame);
        if (e.reachability) reachabilityFrames.push_back(e.frame);
        if (e.frame == 141) frame141.insert(frame141.end(), e.events.begin(), e.events.end());
    }
    EXPECT_EQ(clockFrames, std::vector<std::int64_t>{100});
    EXPECT_EQ(screenFrames, std::vector<std::int64_t>{200});
    EXPECT_EQ(reachabilityFrames, std::vector<std::int64_t>{210});
    ASSERT_EQ(frame141.size(), 1u);
    EXPECT_EQ(std::get<input::PointerMove>(frame141[0]).at.y, 680.01f);
}

TEST(Recorder, ThePlayerRecordsAndDumpsItsTreeWhereItIsTold) {
    const PlayerOptions o =
        parsePlayerArguments({"--record", "session.json", "--dump-tree", "tree.json"});
    EXPECT_EQ(o.record, fs::path("session.json"));
    EXPECT_EQ(o.dumpTree, fs::path("tree.json"));
    EXPECT_FALSE(parsePlayerArguments({}).record);
}

} // namespace
} // namespace tapfall
