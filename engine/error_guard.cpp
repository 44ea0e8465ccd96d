/*
 * Turns a caught script error into one log line, such as "Door.start: IndexError: index 3 is out
 * of range for 2 elements".
 */
#include "engine/error_guard.h"

#include "engine/log.h"
#include "engine/scene_object.h"

namespace tapfall {

void ErrorGuard::report(const Component& who, std::string_view step, const ScriptError& e) {
    log_.error(who.className() + "." + std::string(step) + ": " + e.kind() + ": " + e.what());
}

} // namespace tapfall
