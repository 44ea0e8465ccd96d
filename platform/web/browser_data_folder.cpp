#include "platform/web/browser_data_folder.h"

#include "platform/web/browser.h"

#include <emscripten.h>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tapfall {

namespace {
// The page's lines about copies to IndexedDB that failed, one a line.
EM_JS(int, storageProblemsLength, (), {
    Module.tapfallProblemText = Module.tapfallTakeStorageProblems();
    return lengthBytesUTF8(Module.tapfallProblemText) + 1;
});
EM_JS(void, copyStorageProblems, (char* out, int size),
      { stringToUTF8(Module.tapfallProblemText, out, size); });
} // namespace

BrowserDataFolder::BrowserDataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
}

DataFolder::ReadResult BrowserDataFolder::read(const std::string& name) {
    ReadResult result;
    std::error_code ec;
    if (!std::filesystem::exists(folder_ / name, ec)) return result;
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        result.status = ReadResult::Status::Unreadable;
        result.problem = "it cannot be read";
        return result;
    }
    result.status = ReadResult::Status::Found;
    result.bytes = bytes.str();
    return result;
}

std::string BrowserDataFolder::write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path temporary = folder_ / (name + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return "cannot write a temporary file beside it";
    }
    std::error_code ec;
    std::filesystem::rename(temporary, folder_ / name, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return "cannot put the new content in its place (" + ec.message() + ")";
    }
    persistSavedFiles();
    return {};
}

std::string BrowserDataFolder::setAside(const std::string& name, std::string& problem) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string aside = name + ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(folder_ / aside, ec)) continue;
        std::filesystem::rename(folder_ / name, folder_ / aside, ec);
        if (ec) {
            problem = ec.message();
            return {};
        }
        persistSavedFiles();
        return aside;
    }
}

std::vector<std::string> BrowserDataFolder::takeProblems() {
    const int size = storageProblemsLength();
    std::string text(static_cast<std::size_t>(size), '\0');
    copyStorageProblems(text.data(), size);
    text.resize(static_cast<std::size_t>(size - 1));
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

void BrowserDataFolder::finish() {
    persistSavedFiles();
}

} // namespace tapfall
