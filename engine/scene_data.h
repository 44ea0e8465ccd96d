#pragma once
// Scene data once read and checked: the objects of a scene or an object template, with the
// scene-authored values of their components. Building objects from it cannot fail.

#include "engine/math.h"
#include "engine/ui_rect.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tapfall {

struct ClassInfo;
class ObjectTemplate;

struct ComponentData {
    const ClassInfo* cls = nullptr;
    nlohmann::json fields = nlohmann::json::object(); // checked against the class
};

struct ObjectData {
    std::string id; // unique within its file; what references name
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position;
    Vec3 rotation; // Euler angles in degrees
    Vec3 scale = Vec3::one();
    std::optional<UiRect> rect;
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
    // A copy of a template placed here: its components and children come from the
    // template's root, the fields above from the template unless the scene data overrides
    // them. References inside the copy resolve among the copy's own objects.
    const ObjectTemplate* placed = nullptr;
};

struct SceneData {
    std::string name;
    std::string path;
    std::string sky; // the sky material's path; empty for the default sky
    std::vector<ObjectData> roots;
};

} // namespace tapfall
