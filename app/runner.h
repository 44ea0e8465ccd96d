#pragma once
// The headless runner: plays the game with a fixed frame time and scripted input, prints the
// log, and dumps the store and the object tree. The command line is documented in
// docs/runner.md.

#include "engine/log.h"

#include <ostream>
#include <string>
#include <vector>

namespace tapfall {

// One log message as the runner prints it, "FRAME LEVEL MESSAGE", with a newline inside the
// message written as the two characters \n. The player prints its log the same way.
void writeLogLine(std::ostream& out, const LogEntry& entry);

// Exit status: 0 for a normal run, 2 for bad arguments or content.
int runRunner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tapfall
