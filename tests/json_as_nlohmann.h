#pragma once
// A text as nlohmann::json::parse reads it and as the content loader's JsonTree reads it, each
// written out with the JSON type of every part, so that 0 and -0 (unsigned and signed) or 1 and
// 1.0 differ: equal strings mean the tree read the text exactly as nlohmann does. For the tree's
// tests and its fuzz target.

#include "engine/json_tree.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tapfall {

inline std::string typed(const nlohmann::json& v) {
    std::string out = std::to_string(static_cast<int>(v.type())) + ":";
    if (v.is_object()) {
        for (const auto& [k, e] : v.items())
            out += k + "=" + typed(e) + ";";
        return "{" + out + "}";
    }
    if (v.is_array()) {
        for (const auto& e : v)
            out += typed(e) + ";";
        return "[" + out + "]";
    }
    return out + v.dump();
}

inline std::string asNlohmannReadsIt(const std::string& text) {
    try {
        return typed(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        return std::string("error: ") + e.what();
    }
}

// The tree's value as nlohmann::json holds one: of repeated keys, the last.
inline nlohmann::json toJson(const JsonValue& v) {
    if (v.isObject()) {
        nlohmann::json out = nlohmann::json::object();
        for (const JsonMember& m : v.members())
            out[std::string(m.key)] = toJson(m.value);
        return out;
    }
    if (v.isArray()) {
        nlohmann::json out = nlohmann::json::array();
        for (const JsonValue& e : v.items())
            out.push_back(toJson(e));
        return out;
    }
    if (v.isString()) return std::string(v.string());
    if (v.isBool()) return v.boolean();
    if (v.isSignedInteger()) return v.signedInteger();
    if (v.isUnsignedInteger()) return v.unsignedInteger();
    if (v.isFloat()) return v.floating();
    return nullptr;
}

inline std::string asTheTreeReadsIt(const std::string& text) {
    try {
        return typed(toJson(JsonTree(text).root()));
    } catch (const JsonSyntaxError& e) {
        return std::string("error: ") + e.what();
    }
}

} // namespace tapfall
