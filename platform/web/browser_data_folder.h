#pragma once
// The data folder in the browser: the files live in a folder of the page's memory (the page
// read it back from IndexedDB before the game started, page/storage.js), and every write or
// set-aside is handed on to IndexedDB at once. A write is taken when it is in memory; its
// durable part is the page's copy to IndexedDB, which goes on after the call returns, so a
// browser killed within that moment keeps the file as it was before.

#include "engine/data_folder.h"

#include <filesystem>

namespace tapfall {

class BrowserDataFolder : public DataFolder {
public:
    explicit BrowserDataFolder(std::filesystem::path folder);

    ReadResult read(const std::string& name) override;
    std::string write(const std::string& name, const std::string& bytes) override;
    std::string setAside(const std::string& name, std::string& problem) override;
    std::vector<std::string> takeProblems() override;
    // The copy to IndexedDB cannot be waited for inside a frame: this starts it again, and
    // the page finishes it.
    void finish() override;

private:
    std::filesystem::path folder_;
};

} // namespace tapfall
