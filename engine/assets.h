#pragma once
// Assets that scene data refers to by path: object templates, sound clips, sprites and
// materials. They are loaded once per game and live as long as it does.

#include "engine/math.h"
#include "engine/scene_data.h"
#include "engine/sky.h"

#include <string>
#include <vector>

namespace tapfall {

// A stored scene-object blueprint from which copies are made.
class ObjectTemplate {
public:
    std::string path; // under the content folder, as scene data names it
    ObjectData root;
};

struct SoundClip {
    std::string path;
};

struct Sprite {
    std::string path;
};

struct Material {
    std::string path;
    Color color;
};

} // namespace tapfall
