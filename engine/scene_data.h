#pragma once
// Scene data once read and checked: the objects of a scene or an object template, with the
// scene-authored values of their components, each decoded once into the form its field keeps.
// Building objects from it cannot fail, and copying a template reads no JSON.

#include "engine/math.h"
#include "engine/ui_rect.h"

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tapfall {

struct ClassInfo;
struct FieldInfo;
class ObjectTemplate;

// A field's value decoded once from scene data, in the form its codec keeps it (the field's
// own type, or for references the place of their object in the file). Small plain values (a
// number, a vector, a colour, a reference) are kept in place; others once, shared by copies.
class FieldValue {
public:
    template <class V>
    void set(V v) {
        if constexpr (kept<V>)
            new (small_) V(v);
        else
            shared_ = std::make_shared<const V>(std::move(v));
    }
    template <class V>
    const V& get() const {
        if constexpr (kept<V>)
            return *std::launder(reinterpret_cast<const V*>(small_));
        else
            return *static_cast<const V*>(shared_.get());
    }

private:
    template <class V>
    static constexpr bool kept = std::is_trivially_copyable_v<V> && sizeof(V) <= 16 &&
                                 alignof(V) <= alignof(std::max_align_t);

    alignas(std::max_align_t) unsigned char small_[16] = {};
    std::shared_ptr<const void> shared_;
};

struct FieldData {
    const FieldInfo* field = nullptr;
    FieldValue value;
};

struct ComponentData {
    const ClassInfo* cls = nullptr;
    std::vector<FieldData> fields; // checked against the class, in the order of their names
};

struct ObjectData {
    std::string id;          // unique within its file; what references name
    std::size_t idIndex = 0; // with an id: its place among the objects of its file with one
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position;
    Quat rotation; // read as Euler angles in degrees
    Vec3 scale = Vec3::one();
    std::optional<UiRect> rect;
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
    // A copy of a template placed here: its components and children come from the
    // template's root, the fields above from the template unless the scene data overrides
    // them. References inside the copy resolve among the copy's own objects.
    const ObjectTemplate* placed = nullptr;
    // A placed copy's own values for fields of the template root's components, one entry per
    // class, applied to every component of that class after the template's values.
    std::vector<ComponentData> overrides;
};

struct SceneData {
    std::string name;
    std::string path;
    std::string sky; // the sky material's path; empty for the default sky
    std::vector<ObjectData> roots;
};

} // namespace tapfall
