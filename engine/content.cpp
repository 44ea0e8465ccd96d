#include "engine/content.h"

#include "engine/field_codec.h"
#include "engine/json_tree.h"
#include "engine/registry.h"
#include "engine/spelling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <tuple>
#include <unordered_map>

namespace tapfall {

namespace {

// The limit on templates being read at one moment, not on how many a scene uses: with 32 in
// progress, a 33rd that is not cached yet is refused.
constexpr std::size_t kMaxTemplateDepth = 32;

// The member that names a file's JSON Schema for editors; every file may have it, and nothing
// reads it.
constexpr std::string_view kSchemaKey = "$schema";

std::string readFile(const std::filesystem::path& file, const std::string& shown) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(shown + ": cannot be read");
    if (std::error_code ec; std::filesystem::is_directory(file, ec))
        throw ContentError(shown + ": is a folder, not a file");
    // Room for the whole file at once, rather than growing by doubling through a scene's megabytes.
    std::string room;
    std::error_code unknown;
    if (const auto size = std::filesystem::file_size(file, unknown); !unknown) room.reserve(size);
    std::ostringstream bytes(std::move(room));
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// Scenes and templates, the large files, are read into a JsonTree.
JsonTree readJsonTree(const std::filesystem::path& file, const std::string& shown) {
    const std::string text = readFile(file, shown);
    try {
        return JsonTree(text);
    } catch (const JsonSyntaxError& e) {
        throw ContentError(shown, e.offset, "", std::string("not valid JSON: ") + e.what());
    } catch (const JsonTooDeep& e) {
        throw ContentError(shown, JsonValue::kUnknownOffset, "", e.what());
    }
}

// A key given twice in one object: among the members of `v`, or with `within`, also in any object
// inside it. A designer's copy-and-paste slip that would otherwise quietly keep the last.
std::optional<std::string_view> repeatedKey(const JsonValue& v, bool within) {
    if (v.isObject()) {
        const auto members = v.members();
        // Up to 16 members are compared pair by pair, at most 120 comparisons and no allocation;
        // larger objects are sorted instead. The two ways can name different keys when several
        // repeat: for b, a, b, a the pairwise search reports b, the first in file order, while
        // sorting would report a.
        if (members.size() <= 16) {
            for (std::size_t i = 0; i < members.size(); ++i)
                for (std::size_t j = i + 1; j < members.size(); ++j)
                    if (members[i].key == members[j].key) return members[i].key;
        } else {
            std::vector<std::string_view> keys;
            keys.reserve(members.size());
            for (const JsonMember& m : members)
                keys.push_back(m.key);
            std::sort(keys.begin(), keys.end());
            if (const auto at = std::adjacent_find(keys.begin(), keys.end()); at != keys.end())
                return *at;
        }
        // An object's own keys are checked before anything inside it, so an outer repeat is
        // reported ahead of an inner one.
        if (within)
            for (const JsonMember& m : members)
                if (const auto k = repeatedKey(m.value, true)) return k;
    } else if (v.isArray() && within) {
        for (const JsonValue& e : v.items())
            if (const auto k = repeatedKey(e, true)) return k;
    }
    return std::nullopt;
}

std::string givenTwice(std::string_view key) {
    return "the key \"" + std::string(key) + "\" is given twice";
}

// Refuses a file with a key given twice in any of its objects: for the small files (the scene
// list, skies, materials), whole.
void refuseRepeatedKeys(const JsonValue& root, const std::string& shown) {
    if (const auto k = repeatedKey(root, true)) throw ContentError(shown + ": " + givenTwice(*k));
}

// The members of an object in the order of their keys, as errors name them, into `out`.
const std::vector<const JsonMember*>& sortedMembers(const JsonValue& object,
                                                    std::vector<const JsonMember*>& out) {
    // Clearing keeps the vector's capacity, so a caller that passes the same one again avoids a
    // new allocation. The result is `out` itself and holds pointers into `object`: it lasts until
    // the next call with that vector and no longer than the JSON.
    out.clear();
    for (const JsonMember& m : object.members())
        out.push_back(&m);
    std::stable_sort(out.begin(), out.end(),
                     [](const JsonMember* a, const JsonMember* b) { return a->key < b->key; });
    return out;
}

// The first key of `object` in sorted order for which `unknown` holds: an error names the first
// wrong key in that order.
template <class Unknown>
std::optional<std::string_view> firstUnknownKey(const JsonValue& object, Unknown unknown) {
    // One pass finds the smallest unknown key without sorting. `unknown` is asked only about keys
    // smaller than the best so far: with "zeta" then "alpha" both unknown, "alpha" replaces
    // "zeta".
    std::optional<std::string_view> first;
    for (const JsonMember& m : object.members())
        if ((!first || m.key < *first) && unknown(m.key)) first = m.key;
    return first;
}

template <std::size_t N>
bool among(std::string_view key, const std::array<std::string_view, N>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Lists the class's field names in the order `fields` holds them, for the error that rejects an
// unknown field.
std::string keysOf(const ClassInfo& cls) {
    std::string out;
    for (const auto& f : cls.fields)
        out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "(none)" : out;
}

std::vector<std::string_view> fieldNames(const ClassInfo& cls) {
    std::vector<std::string_view> out{"class"};
    for (const auto& f : cls.fields)
        out.push_back(f.name);
    return out;
}

std::vector<std::string_view> classNames() {
    std::vector<std::string_view> out;
    for (const auto& c : Registry::global().classes())
        out.push_back(c->name);
    return out;
}

template <std::size_t N>
std::vector<std::string_view> listOf(const std::array<std::string_view, N>& keys) {
    return {keys.begin(), keys.end()};
}

// Every {"ref": "id"} inside a value.
void collectRefs(const JsonValue& v, std::set<std::string, std::less<>>& out) {
    if (v.isObject()) {
        if (const JsonValue* id = v.find("ref"); id && id->isString()) out.emplace(id->string());
        if (const JsonValue* target = v.find("target"); target && target->isString())
            out.emplace(target->string()); // a click listener's
        for (const JsonMember& m : v.members())
            collectRefs(m.value, out);
    } else if (v.isArray()) {
        for (const JsonValue& e : v.items())
            collectRefs(e, out);
    }
}

} // namespace

// Reads one file of objects (a scene or a template), checking it whole before anything is
// built from it.
class ContentReader : public DataContext {
public:
    // With `problems`, the content check's reader: mistakes of an object's keys, components and
    // fields are gathered there and reading goes on, and what the loader lets pass but a run
    // would trip on is reported too; a mistake in the file's shape still ends its reading.
    ContentReader(Content& content, std::string file, std::vector<ContentError>* problems = nullptr)
        : content_(content), file_(std::move(file)), problems_(problems) {}

    std::vector<ObjectData> readObjects(const JsonValue& list, const std::string& key) {
        if (!list.isArray()) fail(list, "", "\"" + key + "\" must be an array of objects");
        std::vector<ObjectData> out;
        out.reserve(list.items().size());
        for (std::size_t i = 0; i < list.items().size(); ++i)
            out.push_back(readObject(list.items()[i], "", key + "[" + std::to_string(i) + "]"));
        for (std::size_t i = 0; i < out.size(); ++i)
            readFields(out[i], list.items()[i], "");
        return out;
    }

    // The same two passes as readObjects, for the single root object of a template.
    ObjectData readSingle(const JsonValue& object) {
        ObjectData out = readObject(object, "", "object");
        readFields(out, object, "");
        return out;
    }

    // The content check's look at the whole file once it is read: buttons that nothing listens
    // to, and a panel shown over the whole screen in a scene whose world objects wait for taps.
    void checkWhole() {
        for (const SilentButton& b : silentButtons_)
            if (b.id.empty() || !referenced_.contains(b.id))
                warn(*b.at, b.path,
                     "Button: nothing listens to it (no \"onClick\", no script on its object, and "
                     "nothing refers to it)");
        if (!tappedInWorld_.empty())
            for (const auto& [at, path] : screenPanels_)
                warn(*at, path,
                     "Panel: it covers the whole screen from the start, so taps never reach the "
                     "world objects that wait for them (" +
                         tappedInWorld_ + ")");
    }

    bool isScene(const std::string& name, std::string& why) const override {
        if (!problems_ || content_.sceneIndex(name) >= 0) return true;
        std::vector<std::string_view> names(content_.sceneNames().begin(),
                                            content_.sceneNames().end());
        why = "\"" + name + "\" is not in the scene list" + didYouMean(name, names);
        return false;
    }

    // Gives null for an id the file does not have. The pointer leads into ids_, whose elements
    // stay put when the map grows, so it is good for as long as this reader lives.
    const IdentifiedObject* objectWithId(const std::string& id) const override {
        const auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : &it->second;
    }

    // Called by field decoding to turn a path into a loaded asset. A ContentError becomes null
    // with its text in `why`, which readFields puts in brackets after what it expected; other
    // exceptions pass through. The result is untyped, so the caller must treat it as the type that
    // belongs to `kind`.
    const void* asset(AssetKind kind, const std::string& path, std::string& why) override {
        try {
            switch (kind) {
            case AssetKind::Template:
                return &content_.objectTemplate(path);
            case AssetKind::Sound:
                return &content_.sound(path);
            case AssetKind::Sprite:
                return &content_.sprite(path);
            case AssetKind::Material:
                return &content_.material(path);
            case AssetKind::Sky:
                return &content_.skyMaterial(path);
            }
        } catch (const ContentError& e) {
            why = e.what();
        }
        return nullptr;
    }

private:
    ContentError error(const JsonValue& at, const std::string& objectPath,
                       const std::string& what) const {
        return ContentError(file_, at.offset(), objectPath, what);
    }
    [[noreturn]] void fail(const JsonValue& at, const std::string& objectPath,
                           const std::string& what) const {
        throw error(at, objectPath, what);
    }
    // A mistake after which reading can go on: the loader stops at it, the check notes it.
    void report(const JsonValue& at, const std::string& objectPath, const std::string& what,
                bool atKey = false) {
        if (!problems_) fail(at, objectPath, what);
        problems_->push_back(error(at, objectPath, what));
        problems_->back().atKey = atKey;
    }
    // What the loader lets pass but a designer would want to hear of; only the check says it.
    void warn(const JsonValue& at, const std::string& objectPath, const std::string& what) {
        if (!problems_) return;
        problems_->push_back(error(at, objectPath, what));
        problems_->back().warning = true;
    }
    // The value of an object's key, the key's name first: where a mistake is reported.
    const JsonValue& keyOf(const JsonValue& object, std::string_view key) const {
        for (const JsonMember& m : object.members())
            if (m.key == key) return m.value;
        return object;
    }
    // Each unknown key of `object` (in the order of their names), said by `unknown`, with a
    // guess among the names `candidates` gives. Only a file with a mistake pays for the sort.
    template <class Known, class Unknown, class Candidates>
    void reportUnknownKeys(const JsonValue& object, const std::string& path, Known known,
                           Unknown unknown, Candidates candidates) {
        if (!firstUnknownKey(object, [&known](std::string_view key) { return !known(key); }))
            return;
        std::vector<const JsonMember*> sorted;
        for (const JsonMember* m : sortedMembers(object, sorted))
            if (!known(m->key))
                report(m->value, path, unknown(m->key) + didYouMean(m->key, candidates()), true);
    }
    static std::string unknownKey(std::string_view key) {
        return "unknown key \"" + std::string(key) + "\"";
    }

    template <class T>
    T value(const JsonValue& object, std::string_view key, T fallback, const std::string& path) {
        const JsonValue* found = object.find(key);
        if (!found) return fallback;
        T out{};
        std::string why;
        if (!FieldCodec<T>::read(*found, *this, out, why)) {
            report(*found, path,
                   "\"" + std::string(key) + "\": expected " + FieldCodec<T>::expected() +
                       (why.empty() ? "" : " (" + why + ")"));
            return fallback;
        }
        return out;
    }

    UiRect readRect(const JsonValue& r, const std::string& path) {
        if (!r.isObject()) fail(r, path, "\"rect\": expected an object");
        if (const auto k = repeatedKey(r, true)) report(r, path, "\"rect\": " + givenTwice(*k));
        static constexpr std::array<std::string_view, 6> keys{"anchor", "anchorMin", "anchorMax",
                                                              "pivot",  "position",  "size"};
        reportUnknownKeys(
            r, path, [](std::string_view key) { return among(key, keys); },
            [](std::string_view key) {
                return "\"rect\": " + unknownKey(key) +
                       " (expected anchor, anchorMin, anchorMax, pivot, position, size)";
            },
            [] { return listOf(keys); });
        UiRect out;
        if (r.find("anchor")) out.anchorMin = out.anchorMax = value(r, "anchor", Vec2{}, path);
        out.anchorMin = value(r, "anchorMin", out.anchorMin, path);
        out.anchorMax = value(r, "anchorMax", out.anchorMax, path);
        out.pivot = value(r, "pivot", out.pivot, path);
        out.position = value(r, "position", out.position, path);
        out.size = value(r, "size", out.size, path);
        return out;
    }

    ObjectData readObject(const JsonValue& o, const std::string& parentPath,
                          const std::string& where) {
        if (!o.isObject()) fail(o, parentPath, where + ": expected an object");
        const auto repeated = repeatedKey(o, false);
        if (repeated == "name") fail(o, parentPath, where + ": " + givenTwice(*repeated));
        static constexpr std::array<std::string_view, 12> keys{
            "id",    "name", "tag",        "active",   "position", "rotation",
            "scale", "rect", "components", "children", "template", "overrides"};
        ObjectData out;
        bool copyOfBrokenTemplate = false;
        if (const JsonValue* placedPath = o.find("template")) {
            if (!placedPath->isString())
                fail(*placedPath, parentPath, where + ": \"template\" must be a path");
            if (const ObjectTemplate* placed = placeTemplate(
                    *placedPath, std::string(placedPath->string()), parentPath, where)) {
                out = placed->root;
                out.components.clear();
                out.children.clear();
                // A template whose root is itself a placed copy stands for the template it
                // copies, with its overrides already in `out`.
                out.placed = placed->root.placed ? placed->root.placed : placed;
            } else {
                copyOfBrokenTemplate = true;
            }
        }
        if (!o.find("name") && !out.placed && !copyOfBrokenTemplate)
            fail(o, parentPath, where + ": an object needs a \"name\"");
        out.name = value(o, "name", out.name, parentPath);
        const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        if (repeated) report(keyOf(o, *repeated), path, givenTwice(*repeated));
        reportUnknownKeys(
            o, path, [](std::string_view key) { return among(key, keys); }, unknownKey,
            [] { return listOf(keys); });
        if (out.placed)
            for (const std::string_view k : {"components", "children", "rect"})
                if (o.find(k))
                    report(keyOf(o, k), path,
                           "\"" + std::string(k) +
                               "\" cannot be given for a placed template; edit the template");
        if (const JsonValue* list = o.find("overrides")) checkOverrides(*list, out, path);
        out.id = value(o, "id", std::string(), path);
        out.tag = value(o, "tag", out.tag, path);
        out.active = value(o, "active", out.active, path);
        out.position = value(o, "position", out.position, path);
        if (o.find("rotation")) out.rotation = Quat::fromEuler(value(o, "rotation", Vec3{}, path));
        out.scale = value(o, "scale", out.scale, path);
        if (const JsonValue* r = o.find("rect")) out.rect = readRect(*r, path);

        if (const JsonValue* list = o.find("components")) {
            if (!list->isArray()) fail(*list, path, "\"components\" must be an array");
            for (const JsonValue& c : list->items())
                out.components.push_back({readComponent(c, path), {}});
        }
        out.idIndex = 0;
        if (!out.id.empty()) {
            std::vector<const ClassInfo*> classes;
            for (const auto& c : out.placed ? out.placed->root.components : out.components)
                if (c.cls) classes.push_back(c.cls);
            out.idIndex = ids_.size();
            const IdentifiedObject entry{out.idIndex,
                                         &*classLists_.insert(std::move(classes)).first};
            if (!ids_.emplace(out.id, entry).second)
                report(keyOf(o, "id"), path, "the id \"" + out.id + "\" is used twice");
        }
        const bool parentShown = shown_;
        shown_ = shown_ && out.active;
        if (problems_) {
            noteSilentButton(o, out, path);
            noteCovering(o, out, path);
        }
        if (const JsonValue* list = o.find("children")) {
            if (!list->isArray()) fail(*list, path, "\"children\" must be an array");
            for (std::size_t i = 0; i < list->items().size(); ++i)
                out.children.push_back(
                    readObject(list->items()[i], path, "children[" + std::to_string(i) + "]"));
        }
        shown_ = parentShown;
        return out;
    }

    // A component's class, checked with its keys; nullptr, for the check, when there is no such
    // class (its fields are then passed over).
    const ClassInfo* readComponent(const JsonValue& c, const std::string& path) {
        const JsonValue* className = c.isObject() ? c.find("class") : nullptr;
        if (!className || !className->isString()) fail(c, path, "each component needs a \"class\"");
        const std::string name(className->string());
        const ClassInfo* cls = Registry::global().find(name);
        if (!cls) {
            report(*className, path,
                   "unknown class \"" + name + "\"" + didYouMean(name, classNames()));
            return nullptr;
        }
        reportUnknownKeys(
            c, path, [cls](std::string_view key) { return key == "class" || cls->field(key); },
            [cls](std::string_view key) {
                return cls->name + " has no field \"" + std::string(key) +
                       "\" (its fields: " + keysOf(*cls) + ")";
            },
            [cls] { return fieldNames(*cls); });
        if (const auto k = repeatedKey(c, false))
            report(keyOf(c, *k), path, name + ": " + givenTwice(*k));
        for (const JsonMember& m : c.members())
            if (m.key != "class")
                if (const auto k = repeatedKey(m.value, true))
                    report(m.value, path, name + "." + std::string(m.key) + ": " + givenTwice(*k));
        return cls;
    }

    // The classes a copy's "overrides" name, each once and each a class of the template's
    // object; their fields are read with the other fields.
    void checkOverrides(const JsonValue& list, const ObjectData& out, const std::string& path) {
        if (!out.placed) {
            report(list, path, "\"overrides\" is only for a copy of a template");
            return;
        }
        if (!list.isArray()) fail(list, path, "\"overrides\" must be an array of components");
        std::vector<const ClassInfo*> seen;
        for (const JsonValue& c : list.items()) {
            const ClassInfo* cls = readComponent(c, path);
            if (!cls) continue;
            const JsonValue& at = keyOf(c, "class");
            if (std::find(seen.begin(), seen.end(), cls) != seen.end())
                report(at, path, "\"overrides\": " + cls->name + " is given twice");
            seen.push_back(cls);
            if (!overridable(out, *cls)) {
                std::vector<std::string_view> names;
                std::string theirs;
                for (const ComponentData& t : out.placed->root.components)
                    if (t.cls) {
                        names.push_back(t.cls->name);
                        theirs += (theirs.empty() ? "" : ", ") + t.cls->name;
                    }
                report(at, path,
                       "\"overrides\": the template's object has no " + cls->name +
                           " (its components: " + (theirs.empty() ? "(none)" : theirs) + ")" +
                           didYouMean(cls->name, names));
            }
        }
    }

    static bool overridable(const ObjectData& copy, const ClassInfo& cls) {
        const auto& components = copy.placed->root.components;
        return std::any_of(components.begin(), components.end(),
                           [&cls](const ComponentData& c) { return c.cls == &cls; });
    }

    // The template placed here; nullptr, for the check, when it cannot be read.
    const ObjectTemplate* placeTemplate(const JsonValue& at, const std::string& path,
                                        const std::string& parentPath, const std::string& where) {
        try {
            return &content_.objectTemplate(path);
        } catch (const ContentError& e) {
            report(at, parentPath, where + ": " + e.what());
        }
        return nullptr;
    }

    // Fields are checked and decoded once every id of the file is known, so references may
    // point forward. `json` is the object that `o` was read from; a component's fields are
    // taken in the order of their names.
    void readFields(ObjectData& o, const JsonValue& json, const std::string& parentPath) {
        const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
        if (const JsonValue* list = json.find("components"))
            for (std::size_t i = 0; i < o.components.size(); ++i) {
                ComponentData& c = o.components[i];
                if (!c.cls) continue;
                const JsonValue& entry = list->items()[i];
                c.fields = componentFields(*c.cls, entry, path, false);
                if (problems_) checkRequired(*c.cls, entry, path);
            }
        if (const JsonValue* list = json.find("overrides"); list && o.placed && list->isArray())
            for (const JsonValue& entry : list->items()) {
                const JsonValue* name = entry.find("class");
                const ClassInfo* cls = Registry::global().find(std::string(name->string()));
                if (cls && overridable(o, *cls))
                    addOverrides(o, *cls, componentFields(*cls, entry, path, true));
            }
        if (const JsonValue* list = json.find("children"))
            for (std::size_t i = 0; i < o.children.size(); ++i)
                readFields(o.children[i], list->items()[i], path);
    }

    // The fields of one component's entry, checked and decoded, in the order of their names. A
    // copy's override may only give values that stand on their own: what a reference names is
    // found among the copy's objects, which the scene does not see.
    std::vector<FieldData> componentFields(const ClassInfo& cls, const JsonValue& entry,
                                           const std::string& path, bool override) {
        std::vector<FieldData> out;
        for (const JsonMember* m : sortedMembers(entry, sorted_)) {
            if (m->key == "class") continue;
            FieldData field{cls.field(m->key), {}};
            if (!field.field) continue; // reported with the component's keys
            const std::string named = cls.name + "." + std::string(m->key);
            if (override && !field.field->standalone) {
                report(m->value, path,
                       named + ": a copy cannot override a field that names an object or an "
                               "asset; edit the template");
                continue;
            }
            std::string why;
            if (!field.field->decode(m->value, *this, field.value, why)) {
                report(m->value, path,
                       named + ": expected " + field.field->expected() +
                           (why.empty() ? "" : " (" + why + ")"));
                continue;
            }
            if (problems_) checkValue(cls, *field.field, m->value, path);
            out.push_back(std::move(field));
        }
        return out;
    }

    // Adds a copy's values for `cls` over those a variant template already gives.
    static void addOverrides(ObjectData& o, const ClassInfo& cls, std::vector<FieldData> fields) {
        auto entry = std::find_if(o.overrides.begin(), o.overrides.end(),
                                  [&cls](const ComponentData& c) { return c.cls == &cls; });
        if (entry == o.overrides.end()) {
            o.overrides.push_back({&cls, std::move(fields)});
            return;
        }
        for (FieldData& f : fields) {
            auto at = std::lower_bound(
                entry->fields.begin(), entry->fields.end(), f.field->name,
                [](const FieldData& e, const std::string& name) { return e.field->name < name; });
            if (at != entry->fields.end() && at->field == f.field)
                *at = std::move(f);
            else
                entry->fields.insert(at, std::move(f));
        }
    }

    // The check's look at a field's value beyond its type: every id it refers to, and a scene
    // name that the scene list has.
    void checkValue(const ClassInfo& cls, const FieldInfo& f, const JsonValue& v,
                    const std::string& path) {
        collectRefs(v, referenced_);
        std::string why;
        if (f.namesScene && v.isString() && !isScene(std::string(v.string()), why))
            report(v, path, cls.name + "." + f.name + ": " + why);
    }

    void checkRequired(const ClassInfo& cls, const JsonValue& entry, const std::string& path) {
        for (const FieldInfo& f : cls.fields)
            if (f.required)
                if (const JsonValue* v = entry.find(f.name); !v || v->isNull())
                    report(v ? *v : entry, path,
                           cls.name + "." + f.name +
                               ": not set, and the script needs it to do its job");
    }

    static constexpr std::array<std::string_view, 4> kPassiveUi{"Button", "Panel", "TextLabel",
                                                                "ScreenAnchor"};
    // A shown Panel stretched over the whole canvas, and the first world object (one without a
    // rectangle) with a script that has a pointer step.
    void noteCovering(const JsonValue& o, const ObjectData& out, const std::string& path) {
        const auto& components = out.placed ? out.placed->root.components : out.components;
        const bool panel = std::any_of(components.begin(), components.end(), [](const auto& c) {
            return c.cls && c.cls->name == "Panel";
        });
        const auto fills = [](const UiRect& r) {
            return r.anchorMin.x <= 0 && r.anchorMin.y <= 0 && r.anchorMax.x >= 1 &&
                   r.anchorMax.y >= 1 && r.size.x >= 0 && r.size.y >= 0;
        };
        if (shown_ && panel && out.rect && fills(*out.rect)) screenPanels_.push_back({&o, path});
        if (!out.rect && tappedInWorld_.empty())
            for (const auto& c : components)
                if (c.cls && c.cls->hasPointerStep) {
                    tappedInWorld_ = path + ": " + c.cls->name;
                    break;
                }
    }

    // A Button with no listener in the data and no script on its object is one that nothing
    // listens to, unless something refers to it (a script that adds its listener in code):
    // known once the whole file is read.
    void noteSilentButton(const JsonValue& o, const ObjectData& out, const std::string& path) {
        const JsonValue* list = o.find("components");
        if (!list || out.placed) return;
        bool button = false, script = false;
        const JsonValue* at = list;
        for (std::size_t i = 0; i < out.components.size(); ++i) {
            const ClassInfo* cls = out.components[i].cls;
            if (!cls) return;
            // A script, or an engine component that acts on the pointer (an on-screen axis).
            script = script || !among(cls->name, kPassiveUi);
            if (cls->name == "Button") {
                const JsonValue* onClick = list->items()[i].find("onClick");
                button = !onClick || (onClick->isArray() && onClick->items().empty());
                at = &list->items()[i];
            }
        }
        if (button && !script) silentButtons_.push_back({at, path, out.id});
    }

    Content& content_;
    std::string file_;
    std::vector<ContentError>* problems_;
    // For the check: the ids that something in the file refers to, and the buttons that nothing
    // listens to unless their object's id is among them.
    std::set<std::string, std::less<>> referenced_;
    struct SilentButton {
        const JsonValue* at;
        std::string path, id;
    };
    std::vector<SilentButton> silentButtons_;
    bool shown_ = true; // whether the object being read starts shown, with its parents
    std::vector<std::pair<const JsonValue*, std::string>> screenPanels_;
    std::string tappedInWorld_;
    // The classes on each object with an id, looked up for every reference checked. Each list of
    // classes, which objects mostly share, is kept once: a lookup touches little memory.
    std::unordered_map<std::string, IdentifiedObject> ids_;
    std::vector<const JsonMember*> sorted_; // a component's fields, reused for each
    std::set<std::vector<const ClassInfo*>> classLists_;
};

Content::Content(std::filesystem::path directory, std::filesystem::path builtAssets)
    : directory_(std::move(directory)), builtAssets_(std::move(builtAssets)) {
    const JsonTree doc = readJsonTree(directory_ / "scenes.json", "scenes.json");
    refuseRepeatedKeys(doc.root(), "scenes.json");
    const JsonValue* scenes = doc.root().isObject() ? doc.root().find("scenes") : nullptr;
    if (!scenes || !scenes->isArray() || scenes->items().empty())
        throw ContentError("scenes.json: expected {\"scenes\": [\"FirstScene\", ...]} with at "
                           "least one scene");
    if (const auto k = codec::unknownKey(doc.root(), {"scenes", kSchemaKey}))
        throw ContentError("scenes.json: unknown key \"" + std::string(*k) + "\"");
    for (const JsonValue& name : scenes->items()) {
        if (!name.isString() || name.string().empty())
            throw ContentError("scenes.json: every scene name must be a non-empty string");
        const std::string n(name.string());
        if (n.find('/') != std::string::npos || n.find('\\') != std::string::npos || n == "." ||
            n == "..")
            throw ContentError("scenes.json: the scene name \"" + n + "\" cannot name a file");
        if (sceneIndex(n) >= 0)
            throw ContentError("scenes.json: the scene \"" + n + "\" is listed twice");
        sceneNames_.push_back(n);
    }
}

Content::~Content() = default;

void Content::readAgain() {
    forgotten_.push_back(
        std::make_shared<std::tuple<decltype(scenes_), decltype(templates_), decltype(sounds_),
                                    decltype(sprites_), decltype(materials_)>>(
            std::move(scenes_), std::move(templates_), std::move(sounds_), std::move(sprites_),
            std::move(materials_)));
    scenes_.clear();
    templates_.clear();
    sounds_.clear();
    sprites_.clear();
    materials_.clear();
}

// Exact, case-sensitive match; -1 when there is no such scene.
int Content::sceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sceneNames_.size(); ++i)
        if (sceneNames_[i] == name) return static_cast<int>(i);
    return -1;
}

// Maps a content path to a file, trying the content folder before the built assets. When neither
// has it, the result is the content folder's path, and the failure comes when the caller tries to
// use it.
std::filesystem::path Content::resolve(const std::string& path) const {
    // The file opened is named by the text before a NUL, not by the path checked here.
    if (path.find('\0') != std::string::npos)
        throw ContentError("a path under the content folder cannot hold a NUL character");
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute())
        throw ContentError("\"" + path + "\" must be a relative path under the content folder");
    // Normalising first lets ".." cancel out inside the path: "a/../b" becomes "b" and passes,
    // while "a/../../b" becomes "../b" and is refused.
    for (const auto& part : p.lexically_normal())
        if (part == "..") throw ContentError("\"" + path + "\" must stay under the content folder");
    std::filesystem::path file = directory_ / p.lexically_normal();
    if (!builtAssets_.empty() && !std::filesystem::exists(file)) {
        std::filesystem::path built = builtAssets_ / p.lexically_normal();
        if (std::filesystem::exists(built)) return built;
    }
    return file;
}

ContentError::ContentError(std::string inFile, std::size_t at, std::string onObject,
                           std::string what)
    : std::runtime_error(inFile + (onObject.empty() ? "" : ": object \"" + onObject + "\"") + ": " +
                         what),
      file(std::move(inFile)), objectPath(std::move(onObject)), detail(std::move(what)),
      offset(at) {}

const SceneData& Content::scene(int buildIndex) {
    if (auto it = scenes_.find(buildIndex); it != scenes_.end()) return *it->second;
    return *(scenes_[buildIndex] = readScene(buildIndex, nullptr));
}

std::unique_ptr<SceneData> Content::readScene(int buildIndex, std::vector<ContentError>* problems) {
    const std::string& name = sceneNames_.at(static_cast<std::size_t>(buildIndex));
    const std::string shown = "scenes/" + name + ".json";
    const JsonTree doc = readJsonTree(resolve(shown), shown);
    const JsonValue* objects = doc.root().isObject() ? doc.root().find("objects") : nullptr;
    if (!objects) throw ContentError(shown + ": expected {\"objects\": [...]}");
    if (const auto k = repeatedKey(doc.root(), false))
        throw ContentError(shown + ": " + givenTwice(*k));
    if (const auto k = firstUnknownKey(doc.root(), [](std::string_view key) {
            return key != "objects" && key != "sky" && key != kSchemaKey;
        }))
        throw ContentError(shown + ": unknown key \"" + std::string(*k) + "\"");
    auto data = std::make_unique<SceneData>();
    data->name = name;
    data->path = shown;
    if (const JsonValue* sky = doc.root().find("sky")) {
        if (!sky->isString())
            throw ContentError(shown + ": \"sky\": expected the path of a sky material");
        data->sky = sky->string();
        try {
            skyMaterial(data->sky);
        } catch (const ContentError& e) {
            throw ContentError(shown + ": \"sky\": " + e.what());
        }
    }
    ContentReader reader(*this, shown, problems);
    data->roots = reader.readObjects(*objects, "objects");
    reader.checkWhole();
    return data;
}

const ObjectTemplate& Content::objectTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return *it->second;
    auto t = readTemplate(path, nullptr);
    return *(templates_[path] = std::move(t));
}

std::unique_ptr<ObjectTemplate> Content::readTemplate(const std::string& path,
                                                      std::vector<ContentError>* problems) {
    for (const auto& reading : templatesBeingRead_)
        if (reading == path) {
            std::string chain;
            for (const auto& r : templatesBeingRead_)
                chain += r + " → ";
            throw ContentError("the template " + path + " refers to itself (" + chain + path + ")");
        }
    // Each template read inside another deepens the loader's stack, and the copies built from
    // them the game's object tree.
    if (templatesBeingRead_.size() == kMaxTemplateDepth)
        throw ContentError("the template " + path + " is placed inside more than " +
                           std::to_string(kMaxTemplateDepth) +
                           " templates read one inside another");
    const std::filesystem::path file = resolve(path);
    if (!std::filesystem::exists(file))
        throw ContentError(path + ": cannot be read: no such file" + nearestFile(path));
    templatesBeingRead_.push_back(path);
    struct Pop {
        std::vector<std::string>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{templatesBeingRead_};
    const JsonTree doc = readJsonTree(file, path);
    const JsonValue* object = doc.root().isObject() ? doc.root().find("object") : nullptr;
    if (!object || firstUnknownKey(doc.root(), [](std::string_view key) {
            return key != "object" && key != kSchemaKey;
        }))
        throw ContentError(path + ": expected {\"object\": {...}}");
    if (const auto k = repeatedKey(doc.root(), false))
        throw ContentError(path + ": " + givenTwice(*k));
    auto t = std::make_unique<ObjectTemplate>();
    t->path = path;
    ContentReader reader(*this, path, problems);
    t->root = reader.readSingle(*object);
    reader.checkWhole();
    return t;
}

namespace {
// Whether a file begins with `signature` at `at`.
bool beginsWith(const std::filesystem::path& file, std::size_t at, std::string_view signature) {
    std::ifstream in(file, std::ios::binary);
    std::string head(at + signature.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in && head.compare(at, signature.size(), signature) == 0;
}
} // namespace

std::string Content::nearestFile(const std::string& path) const {
    const std::filesystem::path p(path);
    std::vector<std::string> found;
    for (const auto& top : {directory_, builtAssets_}) {
        std::error_code ec;
        if (top.empty()) continue;
        for (const auto& e : std::filesystem::directory_iterator(top / p.parent_path(), ec))
            found.push_back((p.parent_path() / e.path().filename()).generic_string());
    }
    return didYouMean(path, {found.begin(), found.end()});
}

template <class A>
const A& Content::simpleAsset(std::map<std::string, std::unique_ptr<A>>& cache,
                              const std::string& path, std::string_view kind) {
    if (auto it = cache.find(path); it != cache.end()) return *it->second;
    const std::filesystem::path file = resolve(path);
    if (!std::filesystem::is_regular_file(file))
        throw ContentError(path + ": no such file" + nearestFile(path));
    // The loader leaves the reading of images and sounds to the platform; the check looks at
    // their first bytes, so that a file of another kind is found before the game runs.
    if (checking_ &&
        !(kind == "image" ? beginsWith(file, 0, "\x89PNG\r\n\x1A\n")
                          : beginsWith(file, 0, "RIFF") && beginsWith(file, 8, "WAVE")))
        throw ContentError(path + (kind == "image" ? ": not a PNG image" : ": not a WAV sound"));
    auto a = std::make_unique<A>();
    a->path = path;
    return *(cache[path] = std::move(a));
}

const SoundClip& Content::sound(const std::string& path) {
    return simpleAsset(sounds_, path, "sound");
}

// Only sprites requested so far, in the order of their paths. The cache keeps ownership of them.
std::vector<const Sprite*> Content::sprites() const {
    std::vector<const Sprite*> out;
    out.reserve(sprites_.size());
    for (const auto& [path, sprite] : sprites_)
        out.push_back(sprite.get());
    return out;
}

const Sprite& Content::sprite(const std::string& path) {
    return simpleAsset(sprites_, path, "image");
}

namespace {
// Checks the value before decoding it, so `out` is unchanged when this throws.
void readSkyColor(const std::string& path, std::string_view key, const JsonValue& v, Color& out) {
    std::string why;
    if (!codec::color(v, why))
        throw ContentError(path + ": \"" + std::string(key) + "\": expected " +
                           FieldCodec<Color>::expected() + (why.empty() ? "" : " (" + why + ")"));
    out = codec::readColor(v);
}
} // namespace

// {"color": C} for a solid sky, or {"top": C, "horizon": C}; "exposure" is optional.
SkyMaterial& Content::skyMaterial(const std::string& path) {
    if (auto it = skies_.find(path); it != skies_.end()) return it->second.inUse;
    const JsonTree doc = readJsonTree(resolve(path), path);
    refuseRepeatedKeys(doc.root(), path);
    const JsonValue& root = doc.root();
    if (!root.isObject() ||
        ((root.find("color") != nullptr) == (root.find("top") || root.find("horizon"))))
        throw ContentError(path + ": expected a sky {\"color\": ...} or {\"top\": ..., "
                                  "\"horizon\": ...}");
    SkyMaterial sky;
    sky.path = path;
    std::vector<const JsonMember*> sorted;
    for (const JsonMember* m : sortedMembers(root, sorted)) {
        const std::string_view k = m->key;
        const JsonValue& v = m->value;
        if (k == kSchemaKey) continue;
        if (k == "color") {
            readSkyColor(path, k, v, sky.topColor);
            sky.horizonColor = sky.topColor;
        } else if (k == "top")
            readSkyColor(path, k, v, sky.topColor);
        else if (k == "horizon")
            readSkyColor(path, k, v, sky.horizonColor);
        else if (k == "exposure") {
            if (!v.isNumber() || !(v.number() >= 0) || v.number() > 8)
                throw ContentError(path + ": \"exposure\": expected a number from 0 to 8");
            sky.exposure = codec::toFloat(v);
        } else
            throw ContentError(path + ": unknown key \"" + std::string(k) + "\"");
    }
    auto& entry = skies_[path];
    entry.asRead = sky;
    entry.inUse = sky;
    return entry.inUse;
}

// Assigns into the existing objects instead of replacing them, so references from skyMaterial()
// stay good and show the restored values. No file is read again.
void Content::restoreSkyMaterials() {
    for (auto& [path, entry] : skies_)
        entry.inUse = entry.asRead;
}

const Material& Content::material(const std::string& path) {
    if (auto it = materials_.find(path); it != materials_.end()) return *it->second;
    const JsonTree doc = readJsonTree(resolve(path), path);
    refuseRepeatedKeys(doc.root(), path);
    auto m = std::make_unique<Material>();
    m->path = path;
    if (!doc.root().isObject()) throw ContentError(path + ": expected a material {\"color\": ...}");
    std::vector<const JsonMember*> sorted;
    for (const JsonMember* member : sortedMembers(doc.root(), sorted)) {
        std::string why;
        if (member->key == kSchemaKey) continue;
        if (member->key != "color")
            throw ContentError(path + ": unknown key \"" + std::string(member->key) + "\"");
        if (!codec::color(member->value, why))
            throw ContentError(path + ": \"color\": expected " + FieldCodec<Color>::expected());
        m->color = codec::readColor(member->value);
    }
    return *(materials_[path] = std::move(m));
}

} // namespace tapfall
