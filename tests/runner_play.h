#pragma once
// Plays a scenario through the headless runner in-process: one run on a data directory, with
// input events, dumping the store and the object tree at the end.

#include "app/runner.h"
#include "tests/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tapfall::testing {

struct RunResult {
    int status = -1;
    std::string out, err;
    nlohmann::json prefs, tree;
};

// A run with exactly these arguments: its status and what it printed.
inline RunResult runWith(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    RunResult run;
    run.status = runRunner(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline RunResult play(const std::filesystem::path& data, const std::string& input,
                      std::vector<std::string> args) {
    TempDir files("run");
    const std::filesystem::path inputFile = files.path() / "input.json";
    const std::filesystem::path prefsFile = files.path() / "prefs.json";
    const std::filesystem::path treeFile = files.path() / "tree.json";
    writeFile(inputFile, input);
    args.insert(args.end(), {"--data", data.string(), "--input", inputFile.string(), "--dump-prefs",
                             prefsFile.string(), "--dump-tree", treeFile.string()});
    std::ostringstream out, err;
    RunResult run;
    run.status = runRunner(args, out, err);
    run.out = out.str();
    run.err = err.str();
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return in ? nlohmann::json::parse(in) : nlohmann::json();
    };
    run.prefs = read(prefsFile);
    run.tree = read(treeFile);
    return run;
}

// The dumped entry of the object at `path`, or null.
inline nlohmann::json objectAt(const nlohmann::json& tree, const std::string& path) {
    for (const nlohmann::json& o : tree.at("objects"))
        if (o.at("path") == path) return o;
    return nullptr;
}

} // namespace tapfall::testing
