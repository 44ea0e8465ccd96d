// The designers' pages keep up with the code: every class the scene loader accepts, and every
// one of its fields, has an entry in docs/scene-format.md or docs/scripts/.

#include "app/runner.h"
#include "engine/registry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tapfall {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(TAPFALL_TEST_DATA_DIR) / ".." / ".." / "docs";

std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int headingLevel(const std::string& line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == '#')
        ++n;
    return n > 0 && n < line.size() && line[n] == ' ' ? static_cast<int>(n) : 0;
}

bool namesWord(const std::string& text, const std::string& word) {
    const std::regex pattern("(^|[^A-Za-z0-9_])" + word + "([^A-Za-z0-9_]|$)");
    return std::regex_search(text, pattern);
}

// What the pages say about a class: the sections whose heading names it, down to the next
// heading of the same level or above, and the rows of a "| class | field |" table that begin
// with its name, with the rows after them that leave the class cell empty.
std::string entryOf(const std::string& cls, const std::vector<std::vector<std::string>>& pages) {
    std::string entry;
    for (const auto& lines : pages) {
        int inSection = 0;
        bool inRows = false;
        for (const std::string& line : lines) {
            if (const int level = headingLevel(line)) {
                if (inSection && level <= inSection) inSection = 0;
                if (!inSection && namesWord(line, cls)) inSection = level;
            }
            if (line.starts_with("| " + cls + " |"))
                inRows = true;
            else if (!line.starts_with("| |"))
                inRows = false;
            if (inSection || inRows) entry += line + "\n";
        }
    }
    return entry;
}

TEST(Docs, EveryRegisteredClassAndFieldHasAnEntry) {
    std::vector<std::vector<std::string>> pages{readLines(kDocs / "scene-format.md")};
    for (const auto& file : fs::directory_iterator(kDocs / "scripts"))
        pages.push_back(readLines(file.path()));
    ASSERT_GT(pages.front().size(), 100u);

    // Registered by the tests themselves, for the tests.
    const std::set<std::string> testOnly{"FieldProbe", "OpProbe", "ProbeScript", "ReportProbe",
                                         "Report2DProbe"};
    int checked = 0;
    for (const auto& cls : Registry::global().classes()) {
        if (testOnly.contains(cls->name)) continue;
        ++checked;
        const std::string entry = entryOf(cls->name, pages);
        EXPECT_FALSE(entry.empty()) << cls->name << " has no entry in docs/";
        if (entry.empty()) continue;
        for (const FieldInfo& f : cls->fields)
            EXPECT_NE(entry.find("`" + f.name + "`"), std::string::npos)
                << cls->name << "." << f.name << " has no entry in docs/";
    }
    EXPECT_GT(checked, 80);
}

// A field the registry marks as required, which the content check wants set, says
// "(required" in its row of the pages, and a row that says so names a field marked required.
TEST(Docs, RequiredFieldsAreThoseThePagesCallRequired) {
    std::vector<std::vector<std::string>> pages;
    for (const auto& file : fs::directory_iterator(kDocs / "scripts"))
        pages.push_back(readLines(file.path()));
    int required = 0;
    for (const auto& cls : Registry::global().classes()) {
        std::vector<std::string> rows;
        std::istringstream entry(entryOf(cls->name, pages));
        for (std::string line; std::getline(entry, line);)
            if (line.starts_with("| ")) rows.push_back(line);
        for (const FieldInfo& f : cls->fields) {
            std::string row;
            for (const std::string& line : rows)
                if (line.find("`" + f.name + "`") != std::string::npos) row += line;
            if (row.empty()) continue; // the test above reports it
            required += f.required;
            EXPECT_EQ(row.find("(required") != std::string::npos, f.required)
                << cls->name << "." << f.name << ": " << row;
        }
    }
    EXPECT_GT(required, 40);
}

// The runner's usage block in runner.md names the flags that --help names, and no others.
TEST(Docs, TheRunnersUsageBlockHasEveryFlag) {
    const auto flagsIn = [](const std::string& text) {
        std::set<std::string> flags;
        const std::regex flag("--[a-z][a-z-]*");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), flag);
             it != std::sregex_iterator(); ++it)
            flags.insert(it->str());
        return flags;
    };
    std::string block;
    bool in = false;
    for (const std::string& line : readLines(kDocs / "runner.md")) {
        if (in && line == "```") break;
        if (in) block += line + "\n";
        if (line.starts_with("tapfall-run [")) {
            in = true;
            block += line + "\n";
        }
    }
    std::ostringstream help, err;
    ASSERT_EQ(runRunner({"--help"}, help, err), 0);
    std::set<std::string> printed = flagsIn(help.str());
    printed.insert("--help"); // said in the table, not in the usage
    std::set<std::string> documented = flagsIn(block);
    documented.insert("--help");
    EXPECT_EQ(documented, printed);
}

// A designer finds an example of each of the engine's own components in the scene format's
// page, in a block that a test loads (scene_data_test.cpp).
TEST(Docs, EveryEngineComponentHasAnExampleInTheSceneFormat) {
    std::string page;
    for (const std::string& line : readLines(kDocs / "scene-format.md"))
        page += line + "\n";
    for (const auto& cls : Registry::global().classes()) {
        if (cls->isScript) continue;
        EXPECT_NE(page.find("{\"class\": \"" + cls->name + "\""), std::string::npos)
            << cls->name << " has no example in scene-format.md";
    }
}

// The state a script shows in the tree dump is listed in runner.md's table of it.
TEST(Docs, EveryScriptsCodeOnlyStateHasAnEntry) {
    const std::vector<std::string> runner = readLines(kDocs / "runner.md");
    int shown = 0;
    for (const auto& cls : Registry::global().classes())
        for (const StateInfo& s : cls->state) {
            ++shown;
            const bool listed = std::any_of(runner.begin(), runner.end(), [&](const auto& line) {
                return line.starts_with("| " + cls->name + " | ") &&
                       line.find("`" + s.name + "`") != std::string::npos;
            });
            EXPECT_TRUE(listed) << cls->name << "." << s.name << " has no entry in runner.md";
        }
    EXPECT_GT(shown, 0);
}

} // namespace
} // namespace tapfall
