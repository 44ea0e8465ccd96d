#pragma once
// A test script with one field of every type scene data can give, for the loader's tests and
// its fuzz target.

#include "engine/assets.h"
#include "engine/field_codec.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"

#include <string>
#include <vector>

namespace tapfall {

// One field of every type scene data can give, each with a code default that differs from
// what a zeroed field would hold.
class FieldProbe : public Script {
public:
    int count = 7;
    float speed = 1.5f;
    bool visible = true;
    std::string title = "untitled";
    Vec2 offset{1, 2};
    Vec3 spawnPoint{4, 5, 6};
    Color tint{0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<int> levels{1, 2, 3};
    std::vector<Ref<SceneObject>> targets;
    Ref<SceneObject> target;
    Ref<TextLabel> label;
    Ref<FieldProbe> partner;
    const ObjectTemplate* prefab = nullptr;
    const SoundClip* clip = nullptr;
    const Sprite* icon = nullptr;
    const Material* material = nullptr;

    static void describe(ClassBuilder<FieldProbe>& c) {
        c.field("count", &FieldProbe::count);
        c.field("speed", &FieldProbe::speed);
        c.field("visible", &FieldProbe::visible);
        c.field("title", &FieldProbe::title);
        c.field("offset", &FieldProbe::offset);
        c.field("spawnPoint", &FieldProbe::spawnPoint);
        c.field("tint", &FieldProbe::tint);
        c.field("levels", &FieldProbe::levels);
        c.field("targets", &FieldProbe::targets);
        c.field("target", &FieldProbe::target);
        c.field("label", &FieldProbe::label);
        c.field("partner", &FieldProbe::partner);
        c.field("prefab", &FieldProbe::prefab);
        c.field("clip", &FieldProbe::clip);
        c.field("icon", &FieldProbe::icon);
        c.field("material", &FieldProbe::material);
    }
};

} // namespace tapfall
