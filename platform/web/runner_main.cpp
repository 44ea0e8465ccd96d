// tapfall-run for node (build/web/tapfall-run.js): the headless runner as the native one, its
// files on the disk through node, kept without a thread (platform/web/web_data_folder.h).

#include "app/runner.h"
#include "platform/web/web_data_folder.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tapfall::runRunner(args, std::cout, std::cerr, [](const std::filesystem::path& folder) {
        return std::make_shared<tapfall::WebDataFolder>(folder);
    });
}
