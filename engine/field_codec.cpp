/*
 * Checks the shape of JSON values, decodes them, and writes floats and schema text back out for
 * the field codecs. Checking comes first: number, isInt32 and color decide whether a value is
 * acceptable, and toFloat and readColor then convert it without testing it again. References are
 * looked up twice, by class list while data is read and by live component once objects are built.
 * Both lookups go through the global class registry, so a component type must be registered there
 * before a reference to it can be accepted.
 */
#include "engine/field_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tapfall::codec {

namespace {
// Whether a JSON number reads into a float as itself rather than as infinity.
bool fitsFloat(const JsonValue& v, std::string& why) {
    // Compared as a double, before any narrowing: 1e39 is an ordinary double but lies past the
    // largest float.
    if (std::abs(v.number()) <= std::numeric_limits<float>::max()) return true;
    why = "too large: at most ±3.4e38";
    return false;
}
} // namespace

// A count of 1 means a bare number, not an array of one. A value of the wrong shape leaves `why`
// untouched, so the caller has only the codec's expected() text to report.
bool number(const JsonValue& v, std::size_t count, std::string& why) {
    if (count == 1) return v.isNumber() && fitsFloat(v, why);
    if (!v.isArray() || v.items().size() != count) return false;
    for (const JsonValue& e : v.items()) {
        if (!e.isNumber()) {
            why = "every element must be a number";
            return false;
        }
        if (!fitsFloat(e, why)) return false;
    }
    return true;
}

// Each form is compared in its own signedness before any cast to int, so 4294967295 is refused
// rather than wrapping to -1.
bool isInt32(const JsonValue& v) {
    if (v.isUnsignedInteger())
        return v.unsignedInteger() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (v.isSignedInteger())
        return v.signedInteger() >= std::numeric_limits<int>::min() &&
               v.signedInteger() <= std::numeric_limits<int>::max();
    return false;
}

float toFloat(const JsonValue& v) {
    return static_cast<float>(v.number());
}

void writeFloat(float v, ValueWriter& w) {
    if (!std::isfinite(v)) {
        w.null();
        return;
    }
    if (v == 0) v = 0; // no "-0.0"
    // The fewest significant digits that read back to the same float (nine always do). Written
    // with printf rather than to_chars, which not every C++ library has for floats yet.
    char text[32];
    // For 0.9f the first pass prints "0.9", which reads back equal, and the loop stops there.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    // Parsed as a double from the short text; widening `v` itself would bring back the digits the
    // loop dropped.
    w.number(std::strtod(text, nullptr));
}

void writeFloats(std::initializer_list<float> values, ValueWriter& w) {
    w.beginArray();
    for (const float v : values)
        writeFloat(v, w);
    w.end();
}

bool refId(const JsonValue& v, std::string& id, std::string& why) {
    const JsonValue* ref = v.isObject() && v.members().size() == 1 ? v.find("ref") : nullptr;
    if (!ref || !ref->isString()) {
        why = "write a reference as {\"ref\": \"id\"}";
        return false;
    }
    id = ref->string();
    return true;
}

// Works from the class lists because the objects need not be built yet. An unregistered type
// matches no class, so it ends in the same "has no" message.
const IdentifiedObject* componentOn(const std::string& id, std::type_index type, DataContext& ctx,
                                    std::string& why) {
    const IdentifiedObject* object = ctx.objectWithId(id);
    if (!object) {
        why = "no object has the id \"" + id + "\"";
        return nullptr;
    }
    const ClassInfo* wanted = Registry::global().find(type);
    for (const ClassInfo* c : *object->classes)
        if (wanted ? Registry::isA(*c, *wanted) : false) return object;
    why = "the object \"" + id + "\" has no " + typeNameOf(type);
    return nullptr;
}

// When several components match, the first in the object's order wins; null when none does.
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
bool hexColor(std::string_view s) {
    // The length is tested first, so s[0] is never read from an empty string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (hexDigit(s[i]) < 0) return false;
    return true;
}
} // namespace

bool color(const JsonValue& v, std::string& why) {
    if (v.isString()) return hexColor(v.string());
    if (!v.isArray() || (v.items().size() != 3 && v.items().size() != 4)) return false;
    for (const JsonValue& e : v.items())
        if (!e.isNumber() || e.number() < 0 || e.number() > 1) {
            why = "every element must be a number from 0 to 1";
            return false;
        }
    return true;
}

// Needs a value that color() accepted: the digits and the element count are taken as given here.
// "#FF8000" gives 255/255, 128/255 and 0/255, with alpha 1 because there is no fourth pair.
Color readColor(const JsonValue& v) {
    if (v.isString()) {
        const std::string_view s = v.string();
        auto channel = [&](std::size_t at) {
            return static_cast<float>(hexDigit(s[at]) * 16 + hexDigit(s[at + 1])) / 255.0f;
        };
        return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    }
    const auto e = v.items();
    return {toFloat(e[0]), toFloat(e[1]), toFloat(e[2]), e.size() == 4 ? toFloat(e[3]) : 1.0f};
}

bool assetPath(const JsonValue& v, const char* key, std::string& path, std::string& why) {
    const JsonValue* p = v.isObject() && v.members().size() == 1 ? v.find(key) : nullptr;
    if (!p || !p->isString()) {
        why = std::string("write it as {\"") + key + "\": \"path\"}";
        return false;
    }
    path = p->string();
    return true;
}

std::optional<std::string_view> unknownKey(const JsonValue& object,
                                           std::initializer_list<std::string_view> keys) {
    // One pass keeps the smallest unknown key, so nothing is sorted: with "zoom" then "alpha"
    // unknown, "alpha" replaces "zoom". The result is a view, not a copy of the key.
    std::optional<std::string_view> first;
    for (const JsonMember& m : object.members())
        if ((!first || m.key < *first) && std::find(keys.begin(), keys.end(), m.key) == keys.end())
            first = m.key;
    return first;
}

std::string numbersSchema(int least, int most, bool fractions) {
    return std::string(R"({"type": "array", "items": {"type": "number")") +
           (fractions ? R"(, "minimum": 0, "maximum": 1)" : "") +
           "}, \"minItems\": " + std::to_string(least) + ", \"maxItems\": " + std::to_string(most) +
           "}";
}

// Refusing additional properties mirrors the single-member test in refId and assetPath; null is
// allowed because the codecs read it as no target.
std::string pathSchema(std::string_view key) {
    const std::string k(key);
    return R"({"anyOf": [{"type": "object", "properties": {")" + k +
           R"(": {"type": "string"}}, "required": [")" + k +
           R"("], "additionalProperties": false}, {"type": "null"}]})";
}

} // namespace tapfall::codec
