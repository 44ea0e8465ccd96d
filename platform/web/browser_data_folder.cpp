#include "platform/web/browser_data_folder.h"

#include "platform/web/browser.h"

#include <emscripten.h>
#include <sstream>

namespace tapfall {

namespace {
// The page's lines about its copies to IndexedDB (one that failed, the first to succeed after),
// one a line.
EM_JS(int, storageProblemsLength, (), {
    Module.tapfallProblemText = Module.tapfallTakeStorageProblems();
    return lengthBytesUTF8(Module.tapfallProblemText) + 1;
});
EM_JS(void, copyStorageProblems, (char* out, int size),
      { stringToUTF8(Module.tapfallProblemText, out, size); });
} // namespace

std::vector<std::string> BrowserDataFolder::takeProblems() {
    const int size = storageProblemsLength();
    std::string text(static_cast<std::size_t>(size), '\0');
    copyStorageProblems(text.data(), size);
    // Drops the terminating zero that the length included: "ab" is measured as 3 and cut back to
    // 2.
    text.resize(static_cast<std::size_t>(size - 1));
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

void BrowserDataFolder::changed() {
    persistSavedFiles();
}

} // namespace tapfall
