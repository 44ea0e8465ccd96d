// What happened at run time, as the runner says it: a script's error line names the object and
// the field it came from, and --strict makes any error line, and an input event that finds no
// object, end the run with status 1. Input and store files may come through a pipe.

#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tapfall {
namespace {

using testing::TempDir;
using testing::writeFile;

// A button whose controller names no wallet: clicking it ends its step with a missing reference.
class StrictRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(content.path() / "scenes");
        writeFile(content.path() / "scenes.json", R"({"scenes": ["Shop"]})");
        writeFile(content.path() / "scenes/Shop.json",
                  R"({"objects": [{"name": "Canvas", "children": [
            {"id": "add", "name": "AddButton", "rect": {}, "components": [
              {"class": "Button"},
              {"class": "CoinButtonController", "addButton": {"ref": "add"}}]}]}]})");
    }
    testing::RunResult run(const std::string& input, std::vector<std::string> flags) {
        flags.insert(flags.begin(), {"--content", content.path().string(), "--frames", "3"});
        return testing::play(data.path(), input, flags);
    }
    TempDir content{"strict"}, data{"strict-data"};
};

TEST_F(StrictRun, AnErrorLineNamesTheObjectAndTheFieldAndFailsAStrictRun) {
    const std::string click = R"([{"frame": 1, "click": "Canvas/AddButton"}])";
    const std::string line =
        "1 error CoinButtonController.click listener: MissingReferenceError: a CoinsManager "
        "reference that is not set (Shop/Canvas/AddButton: CoinButtonController.coinsManager)\n";
    const auto plain = run(click, {});
    EXPECT_EQ(plain.out, line);
    EXPECT_EQ(plain.status, 0);
    const auto strict = run(click, {"--strict"});
    EXPECT_EQ(strict.out, line);
    EXPECT_EQ(strict.status, 1);
    EXPECT_FALSE(strict.tree.is_null()) << "a strict run still writes its dumps";
}

TEST_F(StrictRun, AnEventThatFindsNoObjectIsAnErrorLineOnlyWhenStrict) {
    const std::string missing = R"([{"frame": 1, "click": "Canvas/Nope"}])";
    const auto plain = run(missing, {});
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(plain.err, "tapfall-run: frame 1: input: no object at \"Canvas/Nope\"\n");
    EXPECT_EQ(plain.status, 0);
    const auto strict = run(missing, {"--strict"});
    EXPECT_EQ(strict.out, "1 error input: no object at \"Canvas/Nope\"\n");
    EXPECT_EQ(strict.err, plain.err);
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(run("[]", {"--strict"}).status, 0);
}

// A call reaches an operation of two arguments of a script that no button can bind, and the
// tree dump shows what it set.
TEST(RunnerReach, ACallShakesTheCameraAndTheDumpShowsTheShake) {
    TempDir data("reach");
    const auto run =
        testing::play(data.path(),
                      R"([{"frame": 2, "call": {"object": "Main Camera", "script": "CameraShake",
              "op": "ShakeCamera", "args": [0.5, 3]}}])",
                      {"--scene", "Arcade", "--frames", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto camera = testing::objectAt(run.tree, "Main Camera");
    ASSERT_FALSE(camera.is_null());
    int shakes = 0;
    for (const auto& d : camera.at("details"))
        if (d.at("class") == "CameraShake") {
            ++shakes;
            EXPECT_EQ(d.at("state").at("shakeAmount"), 0.5);
            EXPECT_GT(d.at("state").at("shakeTimer").get<double>(), 2.9);
        }
    EXPECT_EQ(shakes, 1);
}

// The trace says what each press and release landed on.
TEST(RunnerReach, TheTraceSaysWhereEachTapLanded) {
    TempDir data("taps");
    const auto run = testing::play(data.path(), R"([{"frame": 1, "tap": [292, 1344]},
                                                   {"frame": 2, "tap": [5, 5]}])",
                                   {"--scene", "ATE1", "--frames", "3", "--trace"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string pointer;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" trace pointer ") != std::string::npos) pointer += line + "\n";
    EXPECT_EQ(pointer, "1 trace pointer down [292, 1344]: button \"Canvas/LockCoinButton\"\n"
                       "1 trace pointer up [292, 1344]: click on \"Canvas/LockCoinButton\"\n"
                       "2 trace pointer down [5, 5]: panel \"Canvas/Background\"\n"
                       "2 trace pointer up [5, 5]: nothing\n");
}

// A world object's screen rectangle in the dump is where a tap finds it: the middle of a tap
// target's, on a screen of another shape, presses that target's collider.
TEST(RunnerReach, TappingTheMiddleOfAWorldObjectsScreenRectPressesIt) {
    TempDir data("rect");
    const std::vector<std::string> flags{"--scene", "TapSandbox", "--screen", "720x1560",
                                         "--frames", "2", "--trace"};
    const auto first = testing::play(data.path(), "[]", flags);
    ASSERT_EQ(first.status, 0) << first.err;
    for (const char* target : {"Targets/Red", "Targets/Green"}) {
        const auto rect = testing::objectAt(first.tree, target).at("screenRect");
        const double x = rect[0].get<double>() + rect[2].get<double>() / 2;
        const double y = rect[1].get<double>() + rect[3].get<double>() / 2;
        const auto tapped = testing::play(
            data.path(), "[{\"frame\": 1, \"tap\": [" + std::to_string(x) + ", " +
                             std::to_string(y) + "]}]",
            flags);
        EXPECT_NE(tapped.out.find("collider \"" + std::string(target) + "\""), std::string::npos)
            << target << " at " << x << ", " << y;
    }
}

// What another program writes into a named pipe, as `<(…)` hands it over.
class Pipe {
public:
    Pipe(const std::filesystem::path& at, std::string text) : path_(at) {
        ::mkfifo(path_.c_str(), 0600);
        writer_ = std::thread([this, text = std::move(text)] { writeFile(path_, text); });
    }
    // A run that never opened the pipe leaves the writer waiting for a reader: be one.
    ~Pipe() {
        const int unblock = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (unblock >= 0) ::close(unblock);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::thread writer_;
};

TEST_F(StrictRun, InputAndStoreFilesMayBePipes) {
    TempDir pipes("pipes");
    const Pipe input(pipes.path() / "input", R"([{"frame": 1, "click": "Canvas/Nope"}])");
    const Pipe store(pipes.path() / "store", R"({"PlayerCoins": 1500})");
    const auto piped = testing::runWith({"--content", content.path().string(), "--frames", "2",
                                         "--data", data.path().string(), "--input",
                                         input.path().string(), "--store", store.path().string()});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "tapfall-run: frame 1: input: no object at \"Canvas/Nope\"\n");
    const auto both = testing::runWith({"--input", "-", "--store", "-"});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("cannot both be read from standard input"), std::string::npos);
}

} // namespace
} // namespace tapfall
