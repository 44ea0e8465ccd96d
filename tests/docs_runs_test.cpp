// The runs the designers' pages show, run as written. In docs/runner.md and
// docs/scene-format.md, every ```sh block is played line by line in a fresh folder, with the
// files of the page's "```json FILE" blocks written there first, and what it prints must be
// the ```text block that follows it. The lines may use what the pages use of a shell: the
// runner, echo with > into a file, mkdir -p, cat, grep [-E] [-v], and head -N and tail -N
// after |.

#include "app/input_file.h"
#include "app/runner.h"
#include "tests/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tapfall {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(TAPFALL_TEST_DATA_DIR) / ".." / ".." / "docs";

// Words, with quotes taken off, and the operators |, && and > as words of their own.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = line.find(c, i + 1);
            word += line.substr(i + 1, end - i - 1);
            inWord = true;
            i = end;
        } else if (c == ' ') {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) out.push_back(word);
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string joined(const std::vector<std::string>& ls, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < ls.size(); ++i)
        out += ls[i] + "\n";
    return out;
}

// One command of a pipeline, given what the one before printed.
std::string runCommand(const std::vector<std::string>& cmd, const std::string& input) {
    const std::string& name = cmd.at(0);
    const std::vector<std::string> args(cmd.begin() + 1, cmd.end());
    if (name == "build/dev/tapfall-run" || name == "./build/dev/tapfall-run") {
        std::ostringstream out, err;
        EXPECT_EQ(runRunner(args, out, err), 0) << err.str();
        return out.str();
    }
    if (name == "echo") {
        std::string out;
        for (const std::string& a : args)
            out += (out.empty() ? "" : " ") + a;
        return out + "\n";
    }
    if (name == "mkdir" && args.size() == 2 && args[0] == "-p") {
        fs::create_directories(args[1]);
        return "";
    }
    if (name == "cat" && args.size() == 1) {
        std::ifstream in(args[0], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> in = lines(input);
    if (name == "grep") {
        // grep [-E] [-v] PATTERN [FILE]
        std::vector<std::string> rest;
        bool invert = false;
        for (const std::string& a : args) {
            if (a == "-v")
                invert = true;
            else if (a != "-E")
                rest.push_back(a);
        }
        if (rest.size() == 2) in = lines(runCommand({"cat", rest[1]}, ""));
        const std::regex pattern(rest.at(0));
        std::string out;
        for (const std::string& l : in)
            if (std::regex_search(l, pattern) != invert) out += l + "\n";
        return out;
    }
    if ((name == "head" || name == "tail") && args.size() == 1 && args[0].starts_with("-")) {
        const std::size_t n = std::stoul(args[0].substr(1));
        if (name == "head") return joined(in, 0, n);
        return joined(in, in.size() > n ? in.size() - n : 0, in.size());
    }
    ADD_FAILURE() << "a command the pages should not use: " << name;
    return "";
}

// A line of a ```sh block: pipelines joined by &&, each perhaps ending in > FILE.
std::string runLine(const std::string& line) {
    std::string printed;
    std::vector<std::string> cmd;
    std::string piped;
    const auto finish = [&](const std::string& op, const std::string& next) {
        piped = runCommand(cmd, piped);
        cmd.clear();
        if (op == ">") {
            std::ofstream(next, std::ios::binary) << piped;
            piped.clear();
        } else if (op != "|") {
            printed += piped;
            piped.clear();
        }
    };
    const std::vector<std::string> ws = words(line);
    for (std::size_t i = 0; i < ws.size(); ++i) {
        if (ws[i] == "|" || ws[i] == "&&") {
            finish(ws[i], "");
        } else if (ws[i] == ">") {
            finish(">", ws.at(i + 1));
            ++i;
        } else {
            cmd.push_back(ws[i]);
        }
    }
    if (!cmd.empty()) finish("", "");
    return printed;
}

void runPage(const fs::path& page) {
    std::ifstream in(page);
    ASSERT_TRUE(in) << page;
    std::vector<std::string> doc;
    for (std::string line; std::getline(in, line);)
        doc.push_back(line);

    testing::TempDir dir("docs-runs");
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    int runs = 0;
    std::string printed;
    bool awaiting = false; // a ```sh block ran and its ```text block may follow
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (!doc[i].starts_with("```")) continue;
        const std::string fence = doc[i].substr(3);
        std::size_t end = i + 1;
        while (end < doc.size() && doc[end] != "```")
            ++end;
        const std::string body = joined(doc, i + 1, end);
        if (fence.starts_with("json ") && fence.find('.') != std::string::npos) {
            const fs::path file = fence.substr(5);
            if (file.has_parent_path()) fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << body;
        } else if (fence == "sh") {
            SCOPED_TRACE(page.filename().string() + " line " + std::to_string(i + 1));
            printed.clear();
            std::string line;
            for (std::size_t l = i + 1; l < end; ++l) {
                line += doc[l];
                if (line.ends_with("\\")) {
                    line.pop_back();
                    continue;
                }
                printed += runLine(line);
                line.clear();
            }
            ++runs;
            awaiting = true;
            i = end;
            continue;
        } else if (fence == "text" && awaiting) {
            EXPECT_EQ(printed, body) << page.filename().string() << " line " << i + 1;
        }
        awaiting = false;
        i = end;
    }
    fs::current_path(before);
    EXPECT_GT(runs, 0) << page;
}

TEST(DocsRuns, RunnerPage) {
    runPage(kDocs / "runner.md");
}

// The events the input file's table shows, one to a row, are read as they stand.
TEST(DocsRuns, RunnerPageEventsAreValid) {
    std::ifstream in(kDocs / "runner.md");
    testing::TempDir dir("docs-events");
    int events = 0;
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find("`{\"frame\": ");
        if (!line.starts_with("| `") || start == std::string::npos) continue;
        const auto end = line.find('`', start + 1);
        const std::string event = line.substr(start + 1, end - start - 1);
        SCOPED_TRACE(event);
        testing::writeFile(dir.path() / "input.json", "[" + event + "]");
        EXPECT_NO_THROW(readInputFile(dir.path() / "input.json"));
        ++events;
    }
    EXPECT_GE(events, 13);
}

TEST(DocsRuns, SceneFormatPage) {
    runPage(kDocs / "scene-format.md");
}

} // namespace
} // namespace tapfall
