// Runs without the runner's newer flags print what they printed before those flags came:
// the game's own scenarios, played again and compared with what the runner of that time
// wrote (tests/data/runner_golden). The dumps may gain members; none that was there may
// change or go.

#include "app/runner.h"
#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kGolden = fs::path(TAPFALL_TEST_DATA_DIR) / "runner_golden";

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every member of `before` is in `now` with the same value; objects may have more members.
void expectExtends(const json& before, const json& now, const std::string& where) {
    if (!before.is_object()) {
        EXPECT_EQ(before, now) << where;
        return;
    }
    ASSERT_TRUE(now.is_object()) << where;
    for (const auto& [key, value] : before.items()) {
        ASSERT_TRUE(now.contains(key)) << where << ": \"" << key << "\" is gone";
        if (key == "objects") {
            ASSERT_EQ(value.size(), now[key].size()) << where;
            for (std::size_t i = 0; i < value.size(); ++i)
                expectExtends(value[i], now[key][i], value[i].value("path", where));
        } else {
            expectExtends(value, now[key], where + "." + key);
        }
    }
}

TEST(RunnerUnchanged, ScenariosPrintAndDumpWhatTheyDidBefore) {
    const json cases = json::parse(readText(kGolden / "cases.json"));
    ASSERT_FALSE(cases.empty());
    for (const json& c : cases) {
        const std::string name = c.at("name");
        SCOPED_TRACE(name);
        testing::TempDir data;
        std::vector<std::string> args{"--content", TAPFALL_TEST_DATA_DIR "/../../content"};
        for (const json& a : c.at("args"))
            args.push_back(a);
        const testing::RunResult run =
            testing::play(data.path() / "data", c.at("input").dump(), args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, readText(kGolden / (name + ".out")));
        EXPECT_EQ(run.err, readText(kGolden / (name + ".err")));
        EXPECT_EQ(run.prefs, json::parse(readText(kGolden / (name + ".prefs.json"))));
        expectExtends(json::parse(readText(kGolden / (name + ".tree.json"))), run.tree, "tree");
    }
}

} // namespace
} // namespace tapfall
