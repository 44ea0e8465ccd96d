// Reads any bytes as an input file, as the runner reads a recording from a phone. It must
// never crash: the reader accepts the file or refuses it with BadArguments. A file it accepts,
// written back entry by entry as a recorder writes them, reads back to the same entries.

#include "app/input_file.h"
#include "app/options.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tapfall;

// The entries as a recorder would write them: one line each, in frame order.
std::string written(const std::vector<TimedEvent>& entries) {
    std::string text = "[";
    const auto add = [&text](const std::string& entry) {
        text += text.size() > 1 ? ",\n" : "\n";
        text += entry;
    };
    for (const TimedEvent& e : entries) {
        if (e.start) add(entry::start(*e.start));
        if (e.clock) add(entry::clock(e.frame, *e.clock));
        if (e.screen) add(entry::screen(e.frame, *e.screen));
        if (e.reachability) add(entry::reachability(e.frame, *e.reachability));
        if (e.frameTime) add(entry::frameTime(e.frame, *e.frameTime));
        for (const InputEvent& event : e.events)
            add(entry::event(e.frame, event));
    }
    return text + "\n]\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<TimedEvent> entries;
    try {
        entries = readInputText(std::string(reinterpret_cast<const char*>(data), size), "input");
    } catch (const BadArguments&) {
        return 0;
    }
    const std::string once = written(entries);
    try {
        if (written(readInputText(once, "written")) != once) std::abort();
    } catch (const BadArguments&) {
        std::abort(); // a file the recorder writes is refused
    }
    return 0;
}
