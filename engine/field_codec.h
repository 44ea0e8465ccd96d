#pragma once
// How each field type is written in scene data, checked and decoded (once, when the content is
// read), and written into a component; and, for the tree dump, how a current value is written
// back in the same notation. A codec reads from the content's JSON tree and writes through a
// ValueWriter, so nothing here sees the JSON library.
//
// A codec has expected(), read(value, context, out, why), which checks and decodes in one, and
// write(value, writer) where the type has a notation to write back. Values that name objects
// of the file keep the object's place among the file's objects with an id (`Stored`) and are
// resolved into the field by `resolve` when the objects are built.

#include "engine/assets.h"
#include "engine/json_tree.h"
#include "engine/registry.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tapfall {

enum class AssetKind { Template, Sound, Sprite, Material, Sky };

// An object with an id in the file being read: its place among the file's objects with an id,
// and the classes of its components.
struct IdentifiedObject {
    std::size_t index = 0;
    const std::vector<const ClassInfo*>* classes = nullptr;
};

// What a field needs from the loader while scene data is checked and decoded.
class DataContext {
public:
    virtual ~DataContext() = default;
    // The object with this id in the same file, or nullptr when no object there has the id.
    virtual const IdentifiedObject* objectWithId(const std::string& id) const = 0;
    // Loads (and for templates, checks) the asset at a content path; nullptr with `why`.
    virtual const void* asset(AssetKind kind, const std::string& path, std::string& why) = 0;
    // Whether `name` is a scene of the scene list, for values that name one; the loader takes
    // any name (a scene change to one not listed is an error line then), the content check
    // only those listed, with `why` saying so.
    virtual bool isScene(const std::string& name, std::string& why) const {
        (void)name;
        (void)why;
        return true;
    }
};

// What a field needs while objects are built from decoded data: the objects of its file by
// their place among those with an id.
class BuildContext {
public:
    virtual ~BuildContext() = default;
    virtual SceneObject* objectAt(std::size_t index) const = 0;
};

// The stored form of a reference that names no object (null).
inline constexpr std::size_t kNoObject = std::numeric_limits<std::size_t>::max();

namespace codec {
bool number(const JsonValue& v, std::size_t count, std::string& why);
bool isInt32(const JsonValue& v);
float toFloat(const JsonValue& v);
// A float as the shortest decimal that reads back as the same float (0.9, not
// 0.8999999761581421), for what is written back in the scene data's notation; null when not
// finite.
void writeFloat(float v, ValueWriter& w);
void writeFloats(std::initializer_list<float> values, ValueWriter& w);
bool refId(const JsonValue& v, std::string& id, std::string& why);
// The object `id` when it has a component of `type`; nullptr with `why`.
const IdentifiedObject* componentOn(const std::string& id, std::type_index type, DataContext& ctx,
                                    std::string& why);
Component* findComponent(SceneObject& object, std::type_index type);
bool color(const JsonValue& v, std::string& why);
Color readColor(const JsonValue& v);
bool assetPath(const JsonValue& v, const char* key, std::string& path, std::string& why);
// The first key of `object`, in sorted order, that is not among `keys`.
std::optional<std::string_view> unknownKey(const JsonValue& object,
                                           std::initializer_list<std::string_view> keys);
// The JSON Schemas of the editors' schema files (tapfall-schema): an array of `least` to `most`
// numbers (from 0 to 1 with `fractions`), and {"KEY": "text"} or null, as references and asset
// paths are written.
std::string numbersSchema(int least, int most, bool fractions = false);
std::string pathSchema(std::string_view key);

template <class F>
concept KeptAsStored = requires {
    typename FieldCodec<F>::Stored;
};
template <class F>
struct StoredType {
    using type = F;
};
template <KeptAsStored F>
struct StoredType<F> {
    using type = typename FieldCodec<F>::Stored;
};
} // namespace codec

// The form in which decoded values of a field type are kept: the type itself unless its codec
// names another.
template <class F>
using StoredOf = typename codec::StoredType<F>::type;

template <class F>
struct FieldOps {
    static bool read(const JsonValue& v, DataContext& ctx, FieldValue& out, std::string& why) {
        StoredOf<F> stored{};
        if (!FieldCodec<F>::read(v, ctx, stored, why)) return false;
        out.set(std::move(stored));
        return true;
    }
    static void resolve(F& out, const StoredOf<F>& stored, const BuildContext& ctx) {
        if constexpr (codec::KeptAsStored<F>)
            FieldCodec<F>::resolve(out, stored, ctx);
        else
            out = stored;
    }
    static void assign(F& out, const FieldValue& v, const BuildContext& ctx) {
        resolve(out, v.get<StoredOf<F>>(), ctx);
    }
};

template <>
struct FieldCodec<bool> {
    static std::string expected() { return "true or false"; }
    static std::string schema() { return R"({"type": "boolean"})"; }
    static bool read(const JsonValue& v, DataContext&, bool& out, std::string&) {
        if (!v.isBool()) return false;
        out = v.boolean();
        return true;
    }
    static void write(bool v, ValueWriter& w) { w.boolean(v); }
};

template <>
struct FieldCodec<int> {
    static std::string expected() { return "a whole number from -2147483648 to 2147483647"; }
    static std::string schema() {
        return R"({"type": "integer", "minimum": -2147483648, "maximum": 2147483647})";
    }
    static bool read(const JsonValue& v, DataContext&, int& out, std::string&) {
        if (!codec::isInt32(v)) return false;
        out = static_cast<int>(v.number());
        return true;
    }
    static void write(int v, ValueWriter& w) { w.integer(v); }
};

template <>
struct FieldCodec<float> {
    static std::string expected() { return "a number"; }
    static std::string schema() { return R"({"type": "number"})"; }
    static bool read(const JsonValue& v, DataContext&, float& out, std::string& why) {
        if (!codec::number(v, 1, why)) return false;
        out = codec::toFloat(v);
        return true;
    }
    static void write(float v, ValueWriter& w) { codec::writeFloat(v, w); }
};

template <>
struct FieldCodec<std::string> {
    static std::string expected() { return "a string"; }
    static std::string schema() { return R"({"type": "string"})"; }
    static bool read(const JsonValue& v, DataContext&, std::string& out, std::string&) {
        if (!v.isString()) return false;
        out = v.string();
        return true;
    }
    static void write(const std::string& v, ValueWriter& w) { w.string(v); }
};

template <>
struct FieldCodec<Vec2> {
    static std::string expected() { return "an array of 2 numbers"; }
    static std::string schema() { return codec::numbersSchema(2, 2); }
    static bool read(const JsonValue& v, DataContext&, Vec2& out, std::string& why) {
        if (!codec::number(v, 2, why)) return false;
        out = {codec::toFloat(v.items()[0]), codec::toFloat(v.items()[1])};
        return true;
    }
    static void write(Vec2 v, ValueWriter& w) { codec::writeFloats({v.x, v.y}, w); }
};

template <>
struct FieldCodec<Vec3> {
    static std::string expected() { return "an array of 3 numbers"; }
    static std::string schema() { return codec::numbersSchema(3, 3); }
    static bool read(const JsonValue& v, DataContext&, Vec3& out, std::string& why) {
        if (!codec::number(v, 3, why)) return false;
        out = {codec::toFloat(v.items()[0]), codec::toFloat(v.items()[1]),
               codec::toFloat(v.items()[2])};
        return true;
    }
    static void write(Vec3 v, ValueWriter& w) { codec::writeFloats({v.x, v.y, v.z}, w); }
};

template <>
struct FieldCodec<Color> {
    static std::string expected() {
        return "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers from 0 to 1";
    }
    static std::string schema() {
        return R"({"anyOf": [{"type": "string", "pattern": "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}, )" +
               codec::numbersSchema(3, 4, true) + "]}";
    }
    static bool read(const JsonValue& v, DataContext&, Color& out, std::string& why) {
        if (!codec::color(v, why)) return false;
        out = codec::readColor(v);
        return true;
    }
    static void write(Color c, ValueWriter& w) { codec::writeFloats({c.r, c.g, c.b, c.a}, w); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    using Stored = std::vector<StoredOf<T>>;
    static std::string expected() { return "an array of " + FieldCodec<T>::expected(); }
    static std::string schema() requires requires { FieldCodec<T>::schema(); }
    { return R"({"type": "array", "items": )" + FieldCodec<T>::schema() + "}"; }
    static bool read(const JsonValue& v, DataContext& ctx, Stored& out, std::string& why) {
        if (!v.isArray()) return false;
        out.clear();
        out.reserve(v.items().size());
        for (std::size_t i = 0; i < v.items().size(); ++i) {
            std::string inner;
            StoredOf<T> e{};
            if (!FieldCodec<T>::read(v.items()[i], ctx, e, inner)) {
                why = "element " + std::to_string(i) + ": expected " + FieldCodec<T>::expected() +
                      (inner.empty() ? "" : " (" + inner + ")");
                return false;
            }
            out.push_back(std::move(e));
        }
        return true;
    }
    static void resolve(std::vector<T>& out, const Stored& stored, const BuildContext& ctx) {
        if constexpr (codec::KeptAsStored<T>) {
            out.clear();
            out.resize(stored.size());
            for (std::size_t i = 0; i < stored.size(); ++i)
                FieldOps<T>::resolve(out[i], stored[i], ctx);
        } else {
            out = stored;
        }
    }
    static void write(const std::vector<T>& v, ValueWriter& w) requires requires(const T& e) {
        FieldCodec<T>::write(e, w);
    }
    {
        w.beginArray();
        for (const T& e : v)
            FieldCodec<T>::write(e, w);
        w.end();
    }
};

// References to objects, or to the first component of the field's type on an object:
// {"ref": "id"}, or null for none. Kept as the place of the object among the file's objects
// with an id, kNoObject for null.
template <class T>
struct FieldCodec<Ref<T>> {
    using Stored = std::size_t;
    static std::string expected() {
        return std::is_same_v<T, SceneObject> ? "an object reference {\"ref\": \"id\"} or null"
                                              : "a reference {\"ref\": \"id\"} to an object with " +
                                                    typeNameOf(typeid(T)) + ", or null";
    }
    static std::string schema() { return codec::pathSchema("ref"); }
    static bool read(const JsonValue& v, DataContext& ctx, Stored& out, std::string& why) {
        out = kNoObject;
        if (v.isNull()) return true;
        std::string id;
        if (!codec::refId(v, id, why)) return false;
        const IdentifiedObject* target = nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            target = ctx.objectWithId(id);
            if (!target) why = "no object has the id \"" + id + "\"";
        } else {
            target = codec::componentOn(id, typeid(T), ctx, why);
        }
        if (!target) return false;
        out = target->index;
        return true;
    }
    static void resolve(Ref<T>& out, Stored stored, const BuildContext& ctx) {
        if (stored == kNoObject) {
            out = {};
            return;
        }
        SceneObject* target = ctx.objectAt(stored);
        if constexpr (std::is_same_v<T, SceneObject>)
            out = target;
        else
            out = static_cast<T*>(codec::findComponent(*target, typeid(T)));
    }
    // Ids belong to the files objects came from: a live reference is written by the path of
    // its object, {"object": "Canvas/Coins"}; null when not set, "destroyed" once its target
    // is gone.
    static void write(const Ref<T>& r, ValueWriter& w) {
        if (const T* target = r.get()) {
            w.beginObject();
            w.key("object");
            if constexpr (std::is_same_v<T, SceneObject>)
                w.string(target->path());
            else
                w.string(target->object().path());
            w.end();
        } else if (r.isSet()) {
            w.string("destroyed");
        } else {
            w.null();
        }
    }
};

// Assets, loaded when the data is read: `P` is the field's pointer to one.
template <class P, AssetKind K>
struct AssetCodec {
    static constexpr const char* key() {
        switch (K) {
        case AssetKind::Template:
            return "template";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Sprite:
            return "sprite";
        case AssetKind::Material:
            return "material";
        case AssetKind::Sky:
            return "sky";
        }
        return "";
    }
    static std::string expected() {
        return std::string("{\"") + key() + "\": \"path under the content folder\"} or null";
    }
    static std::string schema() { return codec::pathSchema(key()); }
    static bool read(const JsonValue& v, DataContext& ctx, P& out, std::string& why) {
        out = nullptr;
        if (v.isNull()) return true;
        std::string path;
        if (!codec::assetPath(v, key(), path, why)) return false;
        const void* asset = ctx.asset(K, path, why);
        // Sky materials are the scene's own and scripts change them: their fields hold them
        // mutable.
        out = static_cast<P>(const_cast<void*>(asset));
        return asset != nullptr;
    }
    static void write(const P& asset, ValueWriter& w) {
        if (asset) {
            w.beginObject();
            w.key(key());
            w.string(asset->path);
            w.end();
        } else {
            w.null();
        }
    }
};

template <>
struct FieldCodec<const ObjectTemplate*> : AssetCodec<const ObjectTemplate*, AssetKind::Template> {
};
template <>
struct FieldCodec<const SoundClip*> : AssetCodec<const SoundClip*, AssetKind::Sound> {};
template <>
struct FieldCodec<const Sprite*> : AssetCodec<const Sprite*, AssetKind::Sprite> {};
template <>
struct FieldCodec<const Material*> : AssetCodec<const Material*, AssetKind::Material> {};
template <>
struct FieldCodec<SkyMaterial*> : AssetCodec<SkyMaterial*, AssetKind::Sky> {};

} // namespace tapfall
