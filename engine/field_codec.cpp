#include "engine/field_codec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tapfall::codec {

namespace {
// Whether a JSON number reads into a float as itself rather than as infinity.
bool fitsFloat(const nlohmann::json& v, std::string& why) {
    if (std::abs(v.get<double>()) <= std::numeric_limits<float>::max()) return true;
    why = "too large: at most ±3.4e38";
    return false;
}
} // namespace

bool number(const nlohmann::json& v, std::size_t count, std::string& why) {
    if (count == 1) return v.is_number() && fitsFloat(v, why);
    if (!v.is_array() || v.size() != count) return false;
    for (const auto& e : v) {
        if (!e.is_number()) {
            why = "every element must be a number";
            return false;
        }
        if (!fitsFloat(e, why)) return false;
    }
    return true;
}

bool isInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
    }
    return false;
}

float toFloat(const nlohmann::json& v) {
    return static_cast<float>(v.get<double>());
}

nlohmann::json fromFloat(float v) {
    if (!std::isfinite(v)) return nullptr;
    if (v == 0) v = 0; // no "-0.0"
    // The fewest significant digits that read back to the same float (nine always do). Written
    // with printf rather than to_chars, which not every C++ library has for floats yet.
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return std::strtod(text, nullptr);
}

nlohmann::json fromFloats(std::initializer_list<float> values) {
    nlohmann::json out = nlohmann::json::array();
    for (const float v : values)
        out.push_back(fromFloat(v));
    return out;
}

bool refId(const nlohmann::json& v, std::string& id, std::string& why) {
    const auto ref = v.is_object() && v.size() == 1 ? v.find("ref") : v.end();
    if (ref == v.end() || !ref->is_string()) {
        why = "write a reference as {\"ref\": \"id\"}";
        return false;
    }
    id = ref->get<std::string>();
    return true;
}

bool componentOn(const std::string& id, std::type_index type, DataContext& ctx, std::string& why) {
    const auto* classes = ctx.objectClasses(id);
    if (!classes) {
        why = "no object has the id \"" + id + "\"";
        return false;
    }
    const ClassInfo* wanted = Registry::global().find(type);
    for (const ClassInfo* c : *classes)
        if (wanted ? Registry::isA(*c, *wanted) : false) return true;
    why = "the object \"" + id + "\" has no " + typeNameOf(type);
    return false;
}

Component* findComponent(SceneObject& object, std::type_index type) {
    const ClassInfo* wanted = Registry::global().find(type);
    for (const auto& c : object.components())
        if (wanted && wanted->isInstance(*c)) return c.get();
    return nullptr;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool hexColor(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (hexDigit(s[i]) < 0) return false;
    return true;
}
} // namespace

bool color(const nlohmann::json& v, std::string& why) {
    if (v.is_string()) return hexColor(v.get<std::string>());
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    for (const auto& e : v)
        if (!e.is_number() || e.get<double>() < 0 || e.get<double>() > 1) {
            why = "every element must be a number from 0 to 1";
            return false;
        }
    return true;
}

Color readColor(const nlohmann::json& v) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        auto channel = [&](std::size_t at) {
            return static_cast<float>(hexDigit(s[at]) * 16 + hexDigit(s[at + 1])) / 255.0f;
        };
        return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    }
    return {toFloat(v[0]), toFloat(v[1]), toFloat(v[2]), v.size() == 4 ? toFloat(v[3]) : 1.0f};
}

bool assetPath(const nlohmann::json& v, const char* key, std::string& path, std::string& why) {
    if (!v.is_object() || v.size() != 1 || !v.contains(key) || !v[key].is_string()) {
        why = std::string("write it as {\"") + key + "\": \"path\"}";
        return false;
    }
    path = v[key].get<std::string>();
    return true;
}

} // namespace tapfall::codec
