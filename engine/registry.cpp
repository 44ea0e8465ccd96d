/*
 * Keeps the classes that registration hands over and answers lookups by name or by C++ type.
 * Registration fills the one global registry; callers then find a class, pick a field or operation
 * from it, and pass scene values through the field's decode step, where the range check comes
 * before the reading.
 */
#include "engine/registry.h"

#include "engine/game.h"
#include "engine/json_tree.h"

#include <cmath>
#include <map>
#include <utility>

namespace tapfall {

const char* argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Int:
        return "a whole number";
    case ArgKind::Float:
        return "a number";
    case ArgKind::String:
        return "a string";
    case ArgKind::Bool:
        return "true or false";
    }
    return "";
}

namespace {

// 1000000 rather than 1e+06 for the ends of a range.
std::string rangeEnd(double end) {
    // The 1e15 limit keeps the cast within 64 bits. A fraction goes to the last line, which prints
    // six decimals: 0.5 becomes "0.500000".
    if (std::abs(end) < 1e15 && end == std::trunc(end))
        return std::to_string(static_cast<std::int64_t>(end));
    return std::to_string(end);
}

bool allWithin(const JsonValue& v, FieldRange range) {
    if (v.isNumber()) return v.number() >= range.least && v.number() <= range.most;
    if (!v.isArray()) return true; // the field's own reading refuses what it cannot take
    // Nested arrays are searched to any depth, and an empty array passes.
    for (const JsonValue& item : v.items())
        if (!allWithin(item, range)) return false;
    return true;
}

} // namespace

bool numbersWithin(const JsonValue& v, FieldRange range, std::string& why) {
    if (allWithin(v, range)) return true;
    // An infinite lower end is left out of the message: kCounts gives "each number at most 10000".
    why = std::isinf(range.least)
              ? "each number at most " + rangeEnd(range.most)
              : "each number from " + rangeEnd(range.least) + " to " + rangeEnd(range.most);
    return false;
}

bool FieldInfo::decode(const JsonValue& v, DataContext& ctx, FieldValue& out,
                       std::string& why) const {
    // A value out of range never reaches read(), so `why` keeps the range message.
    return (!range || numbersWithin(v, *range, why)) && read(v, ctx, out, why);
}

const FieldInfo* ClassInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view opName) const {
    for (const auto& o : ops)
        if (o.name == opName) return &o;
    return nullptr;
}

Registry& Registry::global() {
    // Built on first use, so static initializers in other source files can register in any order.
    static Registry registry;
    return registry;
}

void Registry::add(std::unique_ptr<ClassInfo> info) {
    // The raw pointer must be taken before the move empties `info`. It stays valid when the vector
    // grows, because the ClassInfo itself does not move.
    byType_[info->type] = info.get();
    classes_.push_back(std::move(info));
}

const ClassInfo* Registry::find(std::string_view name) const {
    for (const auto& c : classes_)
        if (c->name == name) return c.get();
    return nullptr;
}

const ClassInfo* Registry::find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

bool Registry::isA(const ClassInfo& derived, const ClassInfo& base) {
    // Finding out makes an instance of `derived`, and the loader asks for every reference to a
    // component that it checks, so each answer is kept.
    static std::map<std::pair<const ClassInfo*, const ClassInfo*>, bool> known;
    const std::pair key{&derived, &base};
    if (const auto it = known.find(key); it != known.end()) return it->second;
    // The order of the pair matters: (A, B) and (B, A) are separate answers.
    return known[key] = base.isInstance(*derived.create());
}

std::string typeNameOf(std::type_index type) {
    if (type == typeid(SceneObject)) return "SceneObject";
    if (type == typeid(Component)) return "Component";
    if (type == typeid(Script)) return "Script";
    const ClassInfo* info = Registry::global().find(type);
    // An unregistered type gets the compiler's own spelling, which varies between platforms.
    return info ? info->name : type.name();
}

} // namespace tapfall
