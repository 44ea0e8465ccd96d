#pragma once
// The headless runner: plays the game with a fixed frame time and scripted input, prints the
// log, and dumps the store and the object tree. The command line is documented in
// docs/runner.md.

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/scene_object.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tapfall {

// One log message as the runner prints it, "FRAME LEVEL MESSAGE", with a newline inside the
// message written as the two characters \n, and a script error's object and field after it in
// brackets, "(ATE1/Canvas/Coin2: CoinPickup.target)". The player prints its log the same way.
void writeLogLine(std::ostream& out, const LogEntry& entry);

// One step about to run, as --trace prints it: "FRAME trace Class.step \"Object/Path\"".
void writeTraceLine(std::ostream& out, std::int64_t frame, const Component& who,
                    std::string_view step);

// The data folder of a run's data directory, where a platform keeps its files otherwise than
// the desktop does (the runner for node, which has no threads); null for the desktop's own.
using DataFolderMaker = std::function<std::shared_ptr<DataFolder>(const std::filesystem::path&)>;

// Exit status: 0 for a normal run, 2 for bad arguments or content.
int runRunner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const DataFolderMaker& makeDataFolder = {});

} // namespace tapfall
