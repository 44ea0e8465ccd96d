#pragma once
// The data folder of the page: its files in a folder of the page's memory, which the page read
// back from IndexedDB before the game started (page/storage.js). After every change the page
// copies the folder to IndexedDB, which goes on after the call returns: a browser killed within
// that moment keeps the file as it was before. The copy cannot be waited for inside a frame:
// finish() starts it again, and the page completes it.

#include "platform/web/web_data_folder.h"

namespace tapfall {

class BrowserDataFolder final : public WebDataFolder {
public:
    using WebDataFolder::WebDataFolder;
    std::vector<std::string> takeProblems() override;

private:
    void changed() override;
};

} // namespace tapfall
