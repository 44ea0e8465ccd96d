#pragma once
// How each field type is written in scene data, checked, and read into a component; and,
// for the tree dump, how a current value is written back in the same notation.

#include "engine/assets.h"
#include "engine/registry.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tapfall {

enum class AssetKind { Template, Sound, Sprite, Material, Sky };

// What a field needs from the loader while scene data is checked.
class DataContext {
public:
    virtual ~DataContext() = default;
    // The classes of the components of the object with this id in the same file, or nullptr
    // when no object there has the id.
    virtual const std::vector<const ClassInfo*>* objectClasses(const std::string& id) const = 0;
    // Loads (and for templates, checks) the asset at a content path; false with `why`.
    virtual bool checkAsset(AssetKind kind, const std::string& path, std::string& why) = 0;
};

// What a field needs while objects are built from checked data.
class BuildContext {
public:
    virtual ~BuildContext() = default;
    virtual SceneObject* objectById(const std::string& id) const = 0;
    virtual const void* asset(AssetKind kind, const std::string& path) const = 0;
};

namespace codec {
bool number(const nlohmann::json& v, std::size_t count, std::string& why);
bool isInt32(const nlohmann::json& v);
float toFloat(const nlohmann::json& v);
// A float as the shortest decimal that reads back as the same float (0.9, not
// 0.8999999761581421), for what is written back in the scene data's notation; null when not
// finite.
nlohmann::json fromFloat(float v);
nlohmann::json fromFloats(std::initializer_list<float> values);
bool refId(const nlohmann::json& v, std::string& id, std::string& why);
bool componentOn(const std::string& id, std::type_index type, DataContext& ctx, std::string& why);
Component* findComponent(SceneObject& object, std::type_index type);
bool color(const nlohmann::json& v, std::string& why);
Color readColor(const nlohmann::json& v);
bool assetPath(const nlohmann::json& v, const char* key, std::string& path, std::string& why);
} // namespace codec

template <>
struct FieldCodec<bool> {
    static std::string expected() { return "true or false"; }
    static bool check(const nlohmann::json& v, DataContext&, std::string&) {
        return v.is_boolean();
    }
    static void read(bool& out, const nlohmann::json& v, const BuildContext&) {
        out = v.get<bool>();
    }
    static nlohmann::json write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
    static std::string expected() { return "a whole number from -2147483648 to 2147483647"; }
    static bool check(const nlohmann::json& v, DataContext&, std::string&) {
        return codec::isInt32(v);
    }
    static void read(int& out, const nlohmann::json& v, const BuildContext&) {
        out = static_cast<int>(v.get<std::int64_t>());
    }
    static nlohmann::json write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
    static std::string expected() { return "a number"; }
    static bool check(const nlohmann::json& v, DataContext&, std::string& why) {
        return codec::number(v, 1, why);
    }
    static void read(float& out, const nlohmann::json& v, const BuildContext&) {
        out = codec::toFloat(v);
    }
    static nlohmann::json write(float v) { return codec::fromFloat(v); }
};

template <>
struct FieldCodec<std::string> {
    static std::string expected() { return "a string"; }
    static bool check(const nlohmann::json& v, DataContext&, std::string&) { return v.is_string(); }
    static void read(std::string& out, const nlohmann::json& v, const BuildContext&) {
        out = v.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static std::string expected() { return "an array of 2 numbers"; }
    static bool check(const nlohmann::json& v, DataContext&, std::string& why) {
        return codec::number(v, 2, why);
    }
    static void read(Vec2& out, const nlohmann::json& v, const BuildContext&) {
        out = {codec::toFloat(v[0]), codec::toFloat(v[1])};
    }
    static nlohmann::json write(Vec2 v) { return codec::fromFloats({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static std::string expected() { return "an array of 3 numbers"; }
    static bool check(const nlohmann::json& v, DataContext&, std::string& why) {
        return codec::number(v, 3, why);
    }
    static void read(Vec3& out, const nlohmann::json& v, const BuildContext&) {
        out = {codec::toFloat(v[0]), codec::toFloat(v[1]), codec::toFloat(v[2])};
    }
    static nlohmann::json write(Vec3 v) { return codec::fromFloats({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
    static std::string expected() {
        return "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers from 0 to 1";
    }
    static bool check(const nlohmann::json& v, DataContext&, std::string& why) {
        return codec::color(v, why);
    }
    static void read(Color& out, const nlohmann::json& v, const BuildContext&) {
        out = codec::readColor(v);
    }
    static nlohmann::json write(Color c) { return codec::fromFloats({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string expected() { return "an array of " + FieldCodec<T>::expected(); }
    static bool check(const nlohmann::json& v, DataContext& ctx, std::string& why) {
        if (!v.is_array()) return false;
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::string inner;
            if (!FieldCodec<T>::check(v[i], ctx, inner)) {
                why = "element " + std::to_string(i) + ": expected " + FieldCodec<T>::expected() +
                      (inner.empty() ? "" : " (" + inner + ")");
                return false;
            }
        }
        return true;
    }
    static void read(std::vector<T>& out, const nlohmann::json& v, const BuildContext& ctx) {
        out.clear();
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            FieldCodec<T>::read(out[i], v[i], ctx);
    }
    static nlohmann::json write(const std::vector<T>& v) requires requires(const T& e) {
        FieldCodec<T>::write(e);
    }
    {
        nlohmann::json out = nlohmann::json::array();
        for (const T& e : v)
            out.push_back(FieldCodec<T>::write(e));
        return out;
    }
};

// References to objects, or to the first component of the field's type on an object:
// {"ref": "id"}, or null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string expected() {
        return std::is_same_v<T, SceneObject> ? "an object reference {\"ref\": \"id\"} or null"
                                              : "a reference {\"ref\": \"id\"} to an object with " +
                                                    typeNameOf(typeid(T)) + ", or null";
    }
    static bool check(const nlohmann::json& v, DataContext& ctx, std::string& why) {
        if (v.is_null()) return true;
        std::string id;
        if (!codec::refId(v, id, why)) return false;
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (ctx.objectClasses(id)) return true;
            why = "no object has the id \"" + id + "\"";
            return false;
        } else {
            return codec::componentOn(id, typeid(T), ctx, why);
        }
    }
    static void read(Ref<T>& out, const nlohmann::json& v, const BuildContext& ctx) {
        if (v.is_null()) {
            out = {};
            return;
        }
        SceneObject* target = ctx.objectById(v["ref"].get_ref<const std::string&>());
        if constexpr (std::is_same_v<T, SceneObject>)
            out = target;
        else
            out = static_cast<T*>(codec::findComponent(*target, typeid(T)));
    }
    // Ids belong to the files objects came from: a live reference is written by the path of
    // its object, {"object": "Canvas/Coins"}; null when not set, "destroyed" once its target
    // is gone.
    static nlohmann::json write(const Ref<T>& r) {
        if (const T* target = r.get()) {
            if constexpr (std::is_same_v<T, SceneObject>)
                return {{"object", target->path()}};
            else
                return {{"object", target->object().path()}};
        }
        return r.isSet() ? nlohmann::json("destroyed") : nlohmann::json();
    }
};

template <class A, AssetKind K>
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
    static bool check(const nlohmann::json& v, DataContext& ctx, std::string& why) {
        if (v.is_null()) return true;
        std::string path;
        return codec::assetPath(v, key(), path, why) && ctx.checkAsset(K, path, why);
    }
    static void read(const A*& out, const nlohmann::json& v, const BuildContext& ctx) {
        out = v.is_null() ? nullptr
                          : static_cast<const A*>(ctx.asset(K, v[key()].get<std::string>()));
    }
    static nlohmann::json write(const A* asset) {
        return asset ? nlohmann::json{{key(), asset->path}} : nlohmann::json();
    }
};

template <>
struct FieldCodec<const ObjectTemplate*> : AssetCodec<ObjectTemplate, AssetKind::Template> {};
template <>
struct FieldCodec<const SoundClip*> : AssetCodec<SoundClip, AssetKind::Sound> {};
template <>
struct FieldCodec<const Sprite*> : AssetCodec<Sprite, AssetKind::Sprite> {};
template <>
struct FieldCodec<const Material*> : AssetCodec<Material, AssetKind::Material> {};

// Sky materials are the scene's own and scripts change them, so fields hold them mutable.
template <>
struct FieldCodec<SkyMaterial*> : AssetCodec<SkyMaterial, AssetKind::Sky> {
    static void read(SkyMaterial*& out, const nlohmann::json& v, const BuildContext& ctx) {
        const SkyMaterial* sky = nullptr;
        AssetCodec::read(sky, v, ctx);
        out = const_cast<SkyMaterial*>(sky);
    }
};

} // namespace tapfall
