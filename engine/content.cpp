#include "engine/content.h"

#include "engine/field_codec.h"
#include "engine/registry.h"

#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tapfall {

namespace {

nlohmann::json readJsonFile(const std::filesystem::path& file, const std::string& shown) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(shown + ": cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    try {
        return nlohmann::json::parse(bytes.str());
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(shown + ": not valid JSON: " + e.what());
    }
}

std::string keysOf(const ClassInfo& cls) {
    std::string out;
    for (const auto& f : cls.fields)
        out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "(none)" : out;
}

} // namespace

// Reads one file of objects (a scene or a template), checking it whole before anything is
// built from it.
class ContentReader : public DataContext {
public:
    ContentReader(Content& content, std::string file) : content_(content), file_(std::move(file)) {}

    // The component fields' values are moved out of `list` into the objects read.
    std::vector<ObjectData> readObjects(nlohmann::json& list, const std::string& key) {
        if (!list.is_array()) fail("", "\"" + key + "\" must be an array of objects");
        std::vector<ObjectData> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            out.push_back(readObject(list[i], "", key + "[" + std::to_string(i) + "]"));
        for (const auto& o : out)
            checkFields(o, "");
        return out;
    }

    ObjectData readSingle(nlohmann::json& object) {
        ObjectData out = readObject(object, "", "object");
        checkFields(out, "");
        return out;
    }

    const std::vector<const ClassInfo*>* objectClasses(const std::string& id) const override {
        const auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : &it->second;
    }

    bool checkAsset(AssetKind kind, const std::string& path, std::string& why) override {
        try {
            switch (kind) {
            case AssetKind::Template:
                content_.objectTemplate(path);
                break;
            case AssetKind::Sound:
                content_.sound(path);
                break;
            case AssetKind::Sprite:
                content_.sprite(path);
                break;
            case AssetKind::Material:
                content_.material(path);
                break;
            }
            return true;
        } catch (const ContentError& e) {
            why = e.what();
            return false;
        }
    }

private:
    [[noreturn]] void fail(const std::string& objectPath, const std::string& what) const {
        throw ContentError(file_ + (objectPath.empty() ? "" : ": object \"" + objectPath + "\"") +
                           ": " + what);
    }

    template <class T>
    T value(const nlohmann::json& object, const char* key, T fallback, const std::string& path) {
        const auto found = object.find(key);
        if (found == object.end()) return fallback;
        std::string why;
        if (!FieldCodec<T>::check(*found, *this, why))
            fail(path, std::string("\"") + key + "\": expected " + FieldCodec<T>::expected() +
                           (why.empty() ? "" : " (" + why + ")"));
        T out{};
        FieldCodec<T>::read(out, *found, noBuild_);
        return out;
    }

    UiRect readRect(const nlohmann::json& r, const std::string& path) {
        if (!r.is_object()) fail(path, "\"rect\": expected an object");
        static const std::set<std::string> keys{"anchor", "anchorMin", "anchorMax",
                                                "pivot",  "position",  "size"};
        for (const auto& [k, v] : r.items())
            if (!keys.count(k))
                fail(path, "\"rect\": unknown key \"" + k +
                               "\" (expected anchor, anchorMin, anchorMax, pivot, position, size)");
        UiRect out;
        if (r.contains("anchor")) out.anchorMin = out.anchorMax = value(r, "anchor", Vec2{}, path);
        out.anchorMin = value(r, "anchorMin", out.anchorMin, path);
        out.anchorMax = value(r, "anchorMax", out.anchorMax, path);
        out.pivot = value(r, "pivot", out.pivot, path);
        out.position = value(r, "position", out.position, path);
        out.size = value(r, "size", out.size, path);
        return out;
    }

    ObjectData readObject(nlohmann::json& o, const std::string& parentPath,
                          const std::string& where) {
        if (!o.is_object()) fail(parentPath, where + ": expected an object");
        static const std::set<std::string> keys{"id",         "name",     "tag",     "active",
                                                "position",   "rotation", "scale",   "rect",
                                                "components", "children", "template"};
        ObjectData out;
        if (o.contains("template")) {
            std::string path, why;
            if (!codec::assetPath(nlohmann::json{{"template", o["template"]}}, "template", path,
                                  why))
                fail(parentPath, where + ": \"template\" must be a path");
            const ObjectTemplate& placed = placeTemplate(path, parentPath, where);
            out = placed.root;
            out.components.clear();
            out.children.clear();
            // A template whose root is itself a placed copy stands for the template it copies,
            // with its overrides already in `out`.
            out.placed = placed.root.placed ? placed.root.placed : &placed;
        }
        if (!o.contains("name") && !out.placed)
            fail(parentPath, where + ": an object needs a \"name\"");
        out.name = value(o, "name", out.name, parentPath);
        const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        for (const auto& [k, v] : o.items())
            if (!keys.count(k)) fail(path, "unknown key \"" + k + "\"");
        if (out.placed)
            for (const char* k : {"components", "children", "rect"})
                if (o.contains(k))
                    fail(path, std::string("\"") + k +
                                   "\" cannot be given for a placed template; edit the template");
        out.id = value(o, "id", std::string(), path);
        out.tag = value(o, "tag", out.tag, path);
        out.active = value(o, "active", out.active, path);
        out.position = value(o, "position", out.position, path);
        out.rotation = value(o, "rotation", out.rotation, path);
        out.scale = value(o, "scale", out.scale, path);
        if (o.contains("rect")) out.rect = readRect(o["rect"], path);

        if (o.contains("components")) {
            auto& list = o["components"];
            if (!list.is_array()) fail(path, "\"components\" must be an array");
            for (auto& c : list) {
                if (!c.is_object() || !c.contains("class") || !c["class"].is_string())
                    fail(path, "each component needs a \"class\"");
                const std::string name = c["class"].get<std::string>();
                const ClassInfo* cls = Registry::global().find(name);
                if (!cls) fail(path, "unknown class \"" + name + "\"");
                ComponentData data;
                data.cls = cls;
                for (auto& [k, v] : c.items()) {
                    if (k == "class") continue;
                    if (!cls->field(k))
                        fail(path, name + " has no field \"" + k +
                                       "\" (its fields: " + keysOf(*cls) + ")");
                    data.fields[k] = std::move(v);
                }
                out.components.push_back(std::move(data));
            }
        }
        if (!out.id.empty()) {
            if (ids_.count(out.id)) fail(path, "the id \"" + out.id + "\" is used twice");
            auto& classes = ids_[out.id];
            const auto& comps = out.placed ? out.placed->root.components : out.components;
            for (const auto& c : comps)
                classes.push_back(c.cls);
        }
        if (o.contains("children")) {
            auto& list = o["children"];
            if (!list.is_array()) fail(path, "\"children\" must be an array");
            for (std::size_t i = 0; i < list.size(); ++i)
                out.children.push_back(
                    readObject(list[i], path, "children[" + std::to_string(i) + "]"));
        }
        return out;
    }

    const ObjectTemplate& placeTemplate(const std::string& path, const std::string& parentPath,
                                        const std::string& where) {
        try {
            return content_.objectTemplate(path);
        } catch (const ContentError& e) {
            fail(parentPath, where + ": " + e.what());
        }
    }

    // Fields are checked once every id of the file is known, so references may point forward.
    void checkFields(const ObjectData& o, const std::string& parentPath) {
        const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
        for (const auto& c : o.components) {
            for (const auto& [k, v] : c.fields.items()) {
                const FieldInfo& f = *c.cls->field(k);
                std::string why;
                if (!f.check(v, *this, why))
                    fail(path, c.cls->name + "." + k + ": expected " + f.expected() +
                                   (why.empty() ? "" : " (" + why + ")"));
            }
        }
        for (const auto& child : o.children)
            checkFields(child, path);
    }

    // Object-level values (position, name, ...) hold no references and no assets.
    struct NoBuild : BuildContext {
        SceneObject* objectById(const std::string&) const override { return nullptr; }
        const void* asset(AssetKind, const std::string&) const override { return nullptr; }
    } noBuild_;

    Content& content_;
    std::string file_;
    std::unordered_map<std::string, std::vector<const ClassInfo*>> ids_;
};

Content::Content(std::filesystem::path directory) : directory_(std::move(directory)) {
    const nlohmann::json list = readJsonFile(directory_ / "scenes.json", "scenes.json");
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array() ||
        list["scenes"].empty())
        throw ContentError("scenes.json: expected {\"scenes\": [\"FirstScene\", ...]} with at "
                           "least one scene");
    for (const auto& [k, v] : list.items())
        if (k != "scenes") throw ContentError("scenes.json: unknown key \"" + k + "\"");
    for (const auto& name : list["scenes"]) {
        if (!name.is_string() || name.get<std::string>().empty())
            throw ContentError("scenes.json: every scene name must be a non-empty string");
        const std::string n = name.get<std::string>();
        if (n.find('/') != std::string::npos || n.find('\\') != std::string::npos || n == "." ||
            n == "..")
            throw ContentError("scenes.json: the scene name \"" + n + "\" cannot name a file");
        if (sceneIndex(n) >= 0)
            throw ContentError("scenes.json: the scene \"" + n + "\" is listed twice");
        sceneNames_.push_back(n);
    }
}

Content::~Content() = default;

int Content::sceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sceneNames_.size(); ++i)
        if (sceneNames_[i] == name) return static_cast<int>(i);
    return -1;
}

std::filesystem::path Content::resolve(const std::string& path) const {
    // The file opened is named by the text before a NUL, not by the path checked here.
    if (path.find('\0') != std::string::npos)
        throw ContentError("a path under the content folder cannot hold a NUL character");
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute())
        throw ContentError("\"" + path + "\" must be a relative path under the content folder");
    for (const auto& part : p.lexically_normal())
        if (part == "..") throw ContentError("\"" + path + "\" must stay under the content folder");
    return directory_ / p.lexically_normal();
}

const SceneData& Content::scene(int buildIndex) {
    if (auto it = scenes_.find(buildIndex); it != scenes_.end()) return *it->second;
    const std::string& name = sceneNames_.at(static_cast<std::size_t>(buildIndex));
    const std::string shown = "scenes/" + name + ".json";
    nlohmann::json doc = readJsonFile(resolve(shown), shown);
    if (!doc.is_object() || !doc.contains("objects"))
        throw ContentError(shown + ": expected {\"objects\": [...]}");
    for (const auto& [k, v] : doc.items())
        if (k != "objects") throw ContentError(shown + ": unknown key \"" + k + "\"");
    auto data = std::make_unique<SceneData>();
    data->name = name;
    data->path = shown;
    data->roots = ContentReader(*this, shown).readObjects(doc["objects"], "objects");
    return *(scenes_[buildIndex] = std::move(data));
}

const ObjectTemplate& Content::objectTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return *it->second;
    for (const auto& reading : templatesBeingRead_)
        if (reading == path) {
            std::string chain;
            for (const auto& r : templatesBeingRead_)
                chain += r + " → ";
            throw ContentError("the template " + path + " refers to itself (" + chain + path + ")");
        }
    const std::filesystem::path file = resolve(path);
    templatesBeingRead_.push_back(path);
    struct Pop {
        std::vector<std::string>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{templatesBeingRead_};
    nlohmann::json doc = readJsonFile(file, path);
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("object"))
        throw ContentError(path + ": expected {\"object\": {...}}");
    auto t = std::make_unique<ObjectTemplate>();
    t->path = path;
    t->root = ContentReader(*this, path).readSingle(doc["object"]);
    return *(templates_[path] = std::move(t));
}

namespace {
template <class A>
const A& simpleAsset(std::map<std::string, std::unique_ptr<A>>& cache, const std::string& path,
                     const std::filesystem::path& file) {
    if (auto it = cache.find(path); it != cache.end()) return *it->second;
    if (!std::filesystem::is_regular_file(file)) throw ContentError(path + ": no such file");
    auto a = std::make_unique<A>();
    a->path = path;
    return *(cache[path] = std::move(a));
}
} // namespace

const SoundClip& Content::sound(const std::string& path) {
    return simpleAsset(sounds_, path, resolve(path));
}

const Sprite& Content::sprite(const std::string& path) {
    return simpleAsset(sprites_, path, resolve(path));
}

const Material& Content::material(const std::string& path) {
    if (auto it = materials_.find(path); it != materials_.end()) return *it->second;
    const nlohmann::json doc = readJsonFile(resolve(path), path);
    auto m = std::make_unique<Material>();
    m->path = path;
    if (!doc.is_object()) throw ContentError(path + ": expected a material {\"color\": ...}");
    for (const auto& [k, v] : doc.items()) {
        std::string why;
        if (k != "color") throw ContentError(path + ": unknown key \"" + k + "\"");
        if (!codec::color(v, why))
            throw ContentError(path + ": \"color\": expected " + FieldCodec<Color>::expected());
        m->color = codec::readColor(v);
    }
    return *(materials_[path] = std::move(m));
}

} // namespace tapfall
