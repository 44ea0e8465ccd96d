#pragma once
// A content folder of the benchmarks' own, written under the system temporary directory and
// removed afterwards: a scene list and the scenes' JSON files.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tapfall::bench {

class ScratchContent {
public:
    // `scenes` pairs each scene's name with its file's text, in build order.
    explicit ScratchContent(const std::vector<std::pair<std::string, std::string>>& scenes) {
        path_ = std::filesystem::temp_directory_path() /
                ("tapfall-bench-" + std::to_string(::getpid()) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(path_ / "scenes");
        std::string list = "{\"scenes\": [";
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            list += (i ? ", \"" : "\"") + scenes[i].first + "\"";
            write("scenes/" + scenes[i].first + ".json", scenes[i].second);
        }
        write("scenes.json", list + "]}\n");
    }
    ~ScratchContent() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream out(path_ / relative, std::ios::binary);
        out << text;
        if (!out) throw std::runtime_error("cannot write the benchmark content " + relative);
    }

    std::filesystem::path path_;
};

// Options for a game on that content, and nothing else.
template <class Options>
Options optionsFor(const ScratchContent& content) {
    Options o;
    o.contentDirectory = content.path();
    return o;
}

// The smallest content: one scene with no objects.
inline const std::vector<std::pair<std::string, std::string>>& emptySceneOnly() {
    static const std::vector<std::pair<std::string, std::string>> scenes{
        {"Empty", "{\"objects\": []}\n"}};
    return scenes;
}

} // namespace tapfall::bench
