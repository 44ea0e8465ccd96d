// The runner's tools for designers and testers: the set, place and several-argument call
// events, --store, --trace and what the tree dump says of components. What the docs show of
// them is played by docs_runs_test.cpp; here are the mistakes, the edges and the notation.

#include "app/dumps.h"
#include "app/runner.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/math.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "tests/game_fixture.h"
#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// This works only while TAPFALL_TEST_DATA_DIR is a string literal, since it is joined to the
// relative path at compile time. The tests that need the game's own scenes pass it as --content;
// the trace test writes a small content directory of its own.
const std::string kContent = TAPFALL_TEST_DATA_DIR "/../../content";

using Plain = testing::RunResult;
using testing::runWith;

// Each case is a single event in a run of its own, so one refusal cannot hide another. The message
// is matched as a fragment, which leaves the text around it free to change.
TEST(RunnerEvents, MistakesInSetPlaceAndCallEndTheRunBeforeItStarts) {
    struct Case {
        const char* event;
        const char* says;
    };
    // A value is read as scene data is, which refuses nesting that deep; so is the whole file,
    // before anything is built or written back from it.
    const auto deep = [](std::size_t levels) {
        // Builds balanced empty arrays, so deep(2) gives "[[]]". The text is well-formed JSON at
        // any depth, and only the nesting can be the reason for a refusal.
        return std::string(levels, '[') + std::string(levels, ']');
    };
    // Kept as a named string because the case table holds bare pointers: it must stay alive and
    // unchanged until the loop below is done. The 300 levels are a little past the limit of 256,
    // and the closing "}}" ends the set and the event.
    const std::string deepSet =
        R"({"frame": 1, "set": {"object": "GameManager", "script": "GameManager", "field": )"
        R"("currentScore", "value": )" +
        deep(300) + "}}";
    // One event for each place where a free value can stand: the value of a set, the position and
    // the rotation of a place, and the arg and the args of a call. The order matters only in that
    // the table below takes them by index, 0 to 4.
    const std::string veryDeep[] = {
        R"({"frame": 1, "set": {"object": "GameManager", "script": "GameManager", "field": )"
        R"("currentScore", "value": )" +
            deep(60000) + "}}",
        R"({"frame": 1, "place": {"object": "Player", "position": )" + deep(60000) + "}}",
        R"({"frame": 1, "place": {"object": "Player", "position": [0, 0, 0], "rotation": )" +
            deep(60000) + "}}",
        R"({"frame": 1, "call": {"object": "W", "script": "CoinsManager", "op": "AddCoins", )"
        R"("arg": )" +
            deep(60000) + "}}",
        R"({"frame": 1, "call": {"object": "W", "script": "CoinsManager", "op": "AddCoins", )"
        R"("args": [)" +
            deep(60000) + "]}}",
    };
    // Several cases sit at an edge. CrossFade is refused with a lone "arg" and also with one value
    // in "args", as it takes two. Elements are counted from 0, so in ["Open", 1] the number is
    // element 1. A width of 2147483648 is one more than an int holds, and frame
    // 9223372036854775807 is the largest 64-bit integer, far above 2^53 - 1.
    const Case cases[] = {
        {R"({"frame": 1, "call": {"object": "Pipe/Mouth", "script": "AnimationController", "op": "CrossFade", "arg": "PipeAnim"}})",
         "AnimationController.CrossFade takes 2 arguments: give \"args\""},
        {R"({"frame": 1, "call": {"object": "Pipe/Mouth", "script": "AnimationController", "op": "CrossFade", "args": ["PipeAnim"]}})",
         "\"args\" must be an array of 2 values for AnimationController.CrossFade"},
        {R"({"frame": 1, "call": {"object": "Pipe/Mouth", "script": "AnimationController", "op": "SetBool", "args": ["Open", 1]}})",
         "\"args\" element 1: \"arg\" must be true or false"},
        {R"({"frame": 1, "call": {"object": "W", "script": "CoinsManager", "op": "AddCoins", "arg": 1, "args": [1]}})",
         "give \"arg\" or \"args\", not both"},
        {R"({"frame": 1, "call": {"object": "W", "script": "TextLabel", "op": "AddCoins"}})",
         "\"TextLabel\" is not a script class"},
        {R"({"frame": 1, "set": {"object": "GameManager", "script": "GameManager", "field": "currentScore", "value": 2.5}})",
         "GameManager.currentScore: expected a whole number from -2147483648 to 2147483647"},
        {R"({"frame": 1, "set": {"object": "GameManager", "script": "GameManager", "field": "score", "value": 2}})",
         "GameManager has no field \"score\""},
        {R"({"frame": 1, "set": {"object": "W", "script": "CoinsManager", "field": "coinsText", "value": null}})",
         "CoinsManager.coinsText names objects or assets of a scene, which \"set\" cannot give"},
        {R"({"frame": 1, "set": {"object": "W", "script": "Camera", "field": "fieldOfView", "value": 40}})",
         "\"Camera\" is not a script class"},
        {R"({"frame": 1, "set": {"object": "W", "script": "CoinsManager", "field": "tagToDestroy"}})",
         "expected {\"object\": PATH, \"script\": CLASS, \"field\": NAME, \"value\": VALUE}"},
        {R"({"frame": 1, "place": {"object": "Player", "position": [1, 2]}})",
         "\"place\", \"position\": expected [x, y, z]"},
        {deepSet.c_str(), "arrays and objects nested deeper than 256 levels"},
        {veryDeep[0].c_str(), "arrays and objects nested deeper than 256 levels"},
        {veryDeep[1].c_str(), "arrays and objects nested deeper than 256 levels"},
        {veryDeep[2].c_str(), "arrays and objects nested deeper than 256 levels"},
        {veryDeep[3].c_str(), "arrays and objects nested deeper than 256 levels"},
        {veryDeep[4].c_str(), "arrays and objects nested deeper than 256 levels"},
        // A screen a script could not count in an int, and a frame past the frames a run counts.
        {R"({"frame": 1, "screen": [2147483648, 1920]})",
         "\"screen\": expected a screen size [width, height], both positive and below "
         "2147483648"},
        {R"({"frame": 0, "start": {"screen": [1080, 3.4028234663852886e38]}})",
         "both positive and below 2147483648"},
        {R"({"frame": 9223372036854775807, "dt": 0.016})",
         "needs \"frame\": a frame number from 0 to 2^53 - 1"},
        {R"({"frame": 1, "place": {"object": "Player", "position": [1, 2, 3], "turn": [0, 0, 0]}})",
         "unknown key \"turn\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // A new data directory per case, so nothing a run might store can reach the next one.
        testing::TempDir data;
        // The input is a list of events, so the single event is put in brackets here.
        const testing::RunResult run =
            testing::play(data.path(), std::string("[") + c.event + "]", {"--frames", "2"});
        // Status 2 stands for input that was refused, unlike the 1 of a strict run that met
        // errors. The empty output shows that no step got as far as printing a line.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// Without --strict the events that find nothing are only reported: the run goes on and still ends
// with status 0.
TEST(RunnerEvents, SetAndPlaceActInTheInputStepAndReportWhatIsMissing) {
    // A set and a place with a rotation; then events on an object that is not there, or that
    // lacks the script.
    testing::TempDir data;
    const testing::RunResult run = testing::play(data.path(), R"([
        {"frame": 2, "set": {"object": "Sky", "script": "SkyboxSwitcher", "field": "switchInterval", "value": 3}},
        {"frame": 2, "place": {"object": "Menu", "position": [1, 2, 3], "rotation": [0, 90, 0]}},
        {"frame": 3, "set": {"object": "Nope", "script": "SkyboxSwitcher", "field": "switchInterval", "value": 3}},
        {"frame": 3, "set": {"object": "Menu", "script": "SkyboxSwitcher", "field": "switchInterval", "value": 3}},
        {"frame": 3, "place": {"object": "Nope", "position": [0, 0, 0]}}
    ])",
                                                 {"--content", kContent, "--frames", "4"});
    // The dumps are read below, so a failed run stops the test here and shows its messages.
    ASSERT_EQ(run.status, 0) << run.err;
    const json sky = testing::objectAt(run.tree, "Sky");
    ASSERT_FALSE(sky.is_null());
    // JSON numbers compare by value, so 3 and 3.0 would both pass: this checks that the field was
    // set, not how it is written.
    EXPECT_EQ(sky.at("details")[0].at("fields").at("switchInterval"), 3.0);
    const json menu = testing::objectAt(run.tree, "Menu");
    EXPECT_EQ(menu.at("position"), json::parse("[1.0, 2.0, 3.0]"));
    // Element 1 is the turn about y. It is compared within a thousandth of a degree, as an angle
    // may come back with rounding.
    EXPECT_NEAR(menu.at("rotation")[1].get<double>(), 90, 1e-3);
    // The whole text is compared, so it also proves that the two events of frame 2 reported
    // nothing. The set and the place on "Nope" give the same line, and the order is that of the
    // input.
    EXPECT_EQ(run.err, "tapfall-run: frame 3: input: no object at \"Nope\"\n"
                       "tapfall-run: frame 3: input: the object at \"Menu\" has no SkyboxSwitcher\n"
                       "tapfall-run: frame 3: input: no object at \"Nope\"\n");
}

// Two runs share one data directory. The first gets --store, the second does not, so what the
// second holds can only come from what the first saved.
TEST(RunnerStore, EntriesFromAFileReplaceTheStoreAndAreSavedForTheNextRun) {
    testing::TempDir files;
    const fs::path store = files.path() / "start.json";
    // Covers a plain number, a string of digits that must stay a string, and a key outside ASCII
    // with the smallest int, -2147483648, which is still accepted.
    testing::writeFile(store, R"({"PlayerCoins": 1500, "LastSignInDate": "639024192000000000",
                                  "签到": -2147483648})");
    testing::TempDir data;
    // An entry from before the run. UIState is missing from the expected entries, so a store that
    // merged the file instead of replacing what was there would fail.
    testing::writeFile(data.path() / "preferences.json",
                       R"({"tapfall-preferences": 1, "entries": {"UIState": 1}})");
    const testing::RunResult first = testing::play(
        data.path(), "[]",
        {"--content", kContent, "--scene", "ATE1", "--frames", "2", "--store", store.string()});
    ASSERT_EQ(first.status, 0) << first.err;
    // Each inner pair starts with a string, which makes nlohmann build an object here and not an
    // array of arrays.
    const json expected{
        {"PlayerCoins", 1500}, {"LastSignInDate", "639024192000000000"}, {"签到", -2147483648}};
    EXPECT_EQ(first.prefs, expected);
    // The label shows the amount from the file, so the entries must be in place before the scene's
    // scripts read the store.
    EXPECT_EQ(testing::objectAt(first.tree, "Canvas/CoinsText").at("text"), "1500");
    const testing::RunResult again = testing::play(
        data.path(), "[]", {"--content", kContent, "--scene", "ATE1", "--frames", "1"});
    EXPECT_EQ(again.prefs, expected);
}

TEST(RunnerStore, ABadFileIsRefusedNamingTheEntry) {
    struct Case {
        const char* text; // nullptr: no file
        const char* says;
    };
    // Here the depth is not what the message speaks of: the entry is refused because its value is
    // an array.
    const std::string deepStore =
        "{\"PlayerCoins\": " + std::string(60000, '[') + std::string(60000, ']') + "}";
    // The two whole numbers lie one step outside the int range, at 2147483648 and -2147483649. The
    // key given twice needs a check of its own, because a JSON object keeps a single value per key
    // and the repeat would go unnoticed.
    const Case cases[] = {
        {nullptr, "cannot read the file"},
        {"{\"PlayerCoins\": 15", "not valid JSON"},
        {"[1, 2]", "expected an object of entries"},
        {R"({"PlayerCoins": 2.5})",
         "entry \"PlayerCoins\": 2.5 is neither a whole number nor a string, the two kinds of "
         "value the store keeps"},
        {R"({"PlayerCoins": 2147483648})",
         "entry \"PlayerCoins\": 2147483648 is outside the store's whole numbers"},
        {R"({"PlayerCoins": -2147483649})", "is outside the store's whole numbers"},
        {R"({"A": 1, "Music": true})", "entry \"Music\": true is neither"},
        {R"({"Name": null})", "entry \"Name\": null is neither"},
        // The store a run starts with is exactly the file's: a key twice is a mistake.
        {R"({"PlayerCoins": 1500, "签到": 1, "PlayerCoins": 1})",
         "entry \"PlayerCoins\" is given twice"},
        {deepStore.c_str(), "entry \"PlayerCoins\": an array is neither"},
        {R"({"A": 1, "Music": {"on": true}})", "entry \"Music\": an object is neither"},
    };
    for (const Case& c : cases) {
        // Labelled by the message, since the text is null in the first case and over 120000
        // characters long in another.
        SCOPED_TRACE(c.says);
        testing::TempDir files;
        const fs::path store = files.path() / "start.json";
        if (c.text) testing::writeFile(store, c.text);
        // The data directory lies inside this case's own temporary directory, so a
        // preferences.json found there afterwards can only have been written by this run.
        const Plain run = runWith({"--data", (files.path() / "data").string(), "--store",
                                   store.string(), "--frames", "1"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The line must open with the flag and the path of the file; the reason is looked for
        // separately.
        EXPECT_TRUE(run.err.starts_with("tapfall-run: --store " + store.string() + ": "))
            << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // A refused file must not leave a saved store behind, not even one with the entries that
        // were valid.
        EXPECT_FALSE(fs::exists(files.path() / "data" / "preferences.json"));
    }
}

TEST(RunnerTrace, NamesEveryStepInTheFrameOrderAndAScriptErrorFollowsItsStep) {
    // The wallet of a scene without its label: its start step fails with an error line, which
    // comes right after the step's trace line.
    testing::TempDir content;
    fs::create_directories(content.path() / "scenes");
    testing::writeFile(content.path() / "scenes.json", R"({"scenes": ["Bare"]})");
    testing::writeFile(
        content.path() / "scenes" / "Bare.json",
        R"({"objects": [{"name": "Wallet", "components": [{"class": "CoinsManager"}]}]})");
    const Plain run = runWith({"--content", content.path().string(), "--frames", "2", "--trace",
                               "--data", (content.path() / "data").string()});
    // A script error alone does not change the status; it takes --strict for that.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string startLine = "0 trace CoinsManager.onStart \"Wallet\"\n";
    const auto start = run.out.find(startLine);
    ASSERT_NE(start, std::string::npos) << run.out;
    // Matching from the very start of the output fixes the order create, enable, start, and leaves
    // no room for a line between the start step and its error. The wording of the error is left
    // open.
    EXPECT_TRUE(run.out.starts_with("0 trace CoinsManager.onCreate \"Wallet\"\n"
                                    "0 trace CoinsManager.onEnable \"Wallet\"\n" +
                                    startLine + "0 error "))
        << run.out;
}

class DumpNotation : public testing::GameTest {};

TEST_F(DumpNotation, ReferencesAreWrittenByPathAndAsGoneOnceDestroyed) {
    start();
    SceneObject& parent = game->createObject("Parent");
    SceneObject& child = game->createObject("Child", &parent);
    // The same reference is dumped before and after its object is destroyed.
    const Ref<SceneObject> ref = &child;
    EXPECT_EQ(dumpedValue(ref), json({{"object", "Parent/Child"}}));
    // A reference that was never set is written as null, which keeps it apart from one whose
    // object is gone.
    EXPECT_EQ(dumpedValue(Ref<SceneObject>()), json());
    game->destroy(child);
    // The reference is read only after a full frame, so nothing is said here of what it shows
    // between the destroy call and the end of the frame.
    frame();
    EXPECT_EQ(dumpedValue(ref), json("destroyed"));
    // Widened to a double, 0.9f is about 0.89999998, which is not equal to 0.9. The dump must
    // therefore pick the short decimal that stands for the float.
    EXPECT_EQ(dumpedValue(0.9f), json(0.9));
    // Compared as text, because -0.0 and 0.0 are equal as numbers and the sign would slip through.
    EXPECT_EQ(dumpedValue(-0.0f).dump(), "0.0");
    EXPECT_EQ(dumpedValue(Color{1, 0.5f, 0, 0.25f}), json::parse("[1.0, 0.5, 0.0, 0.25]"));
}

TEST_F(DumpNotation, TheTreeIsWrittenAsItGoesInTheDocumentsOwnForm) {
    // Written object by object, it must read byte for byte as the whole document would: nested
    // objects, texts with line breaks and quotes, and a scene of no objects at all.
    start();
    SceneObject& parent = game->createObject("Parent");
    SceneObject& child = game->createObject("Child \"两\"", &parent);
    child.addComponent<TextLabel>().text = "one\ntwo\t\"three\"";
    game->createObject("Last");
    frame();
    // Reads the game anew at each call, so it serves both the full scene and the emptied one.
    const auto streamed = [this] {
        std::ostringstream out;
        writeTreeDump(*game, out);
        return out.str();
    };
    // treeDump builds the whole document and is the reference; the streamed text must match its
    // two-space indent exactly.
    EXPECT_EQ(streamed(), treeDump(*game).dump(2));
    for (SceneObject* root : game->roots())
        game->destroy(*root);
    frame();
    EXPECT_EQ(streamed(), treeDump(*game).dump(2));
    // Equality alone would also hold if objects were left in both dumps, so this checks that the
    // scene really is empty and that the empty list stays on one line.
    EXPECT_NE(streamed().find("\"objects\": []"), std::string::npos);
}

} // namespace
} // namespace tapfall
