#include "engine/error_guard.h"

#include "engine/game.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"

namespace tapfall {

namespace {
// "Class.field" (or "Class.field[2]") of the field of `who` that holds `reference`; empty when the
// reference is not one of its fields (a copy the script made).
std::string fieldHolding(const Component& who, const void* reference) {
    if (!reference) return {};
    for (const FieldInfo& f : who.classInfo().fields) {
        std::size_t index = SIZE_MAX;
        if (f.holds && f.holds(who, reference, index))
            return who.className() + "." + f.name +
                   (index == SIZE_MAX ? "" : "[" + std::to_string(index) + "]");
    }
    return {};
}
} // namespace

// "Class.step: Kind: what", the line as it always began, and where: the object and the field.
void ErrorGuard::report(const Component& who, std::string_view step, const ScriptError& e) {
    const auto* missing = dynamic_cast<const MissingReferenceError*>(&e);
    const std::string field = fieldHolding(who, missing ? missing->reference : nullptr);
    const std::string& scene = who.game().scenes().activeSceneName();
    log_.error(who.className() + "." + std::string(step) + ": " + e.kind() + ": " + e.what(),
               (scene.empty() ? "" : scene + "/") + who.object().path() +
                   (field.empty() ? "" : ": " + field));
}

} // namespace tapfall
