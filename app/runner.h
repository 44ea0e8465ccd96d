#pragma once
// The headless runner: plays the game with a fixed frame time and scripted input, prints the
// log, and dumps the store and the object tree. The command line is documented in
// docs/runner.md.

#include "engine/log.h"
#include "engine/scene_object.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tapfall {

// One log message as the runner prints it, "FRAME LEVEL MESSAGE", with a newline inside the
// message written as the two characters \n. The player prints its log the same way.
void writeLogLine(std::ostream& out, const LogEntry& entry);

// One step about to run, as --trace prints it: "FRAME trace Class.step \"Object/Path\"".
void writeTraceLine(std::ostream& out, std::int64_t frame, const Component& who,
                    std::string_view step);

// Exit status: 0 for a normal run, 2 for bad arguments or content.
int runRunner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tapfall
