#pragma once
// The data folder of the WebAssembly builds, which have no threads: plain files in a folder,
// each write made whole in a temporary file beside the file and renamed over it, all on the
// game's own thread. The runner for node keeps its files so on the disk; the page keeps them in
// a folder of its memory that it copies to IndexedDB (BrowserDataFolder).

#include "engine/data_folder.h"

#include <filesystem>

namespace tapfall {

class WebDataFolder : public DataFolder {
public:
    explicit WebDataFolder(std::filesystem::path folder);

    ReadResult read(const std::string& name) override;
    std::string write(const std::string& name, const std::string& bytes) override;
    std::string setAside(const std::string& name, std::string& problem) override;
    std::vector<std::string> takeProblems() override { return {}; }
    void finish() override { changed(); }
    std::string shown(const std::string& name) const override;

protected:
    // After every write or set-aside: where the files are kept for good.
    virtual void changed() {}

private:
    std::filesystem::path folder_;
};

} // namespace tapfall
