// What happened at run time, as the runner says it: a script's error line names the object and
// the field it came from, and --strict makes any error line, and an input event that finds no
// object, end the run with status 1.

#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tapfall
