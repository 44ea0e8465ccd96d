#pragma once
// The sky: the material that draws the scene's sky, and the environment (ambient) light that
// follows it. Sky materials are the scene's own: scripts change them while the scene runs,
// and every scene load gives them back their look from the content folder.

#include "engine/math.h"

#include <string>

namespace tapfall {

// A vertical gradient from the horizon up to the top of the sky; a solid sky has both
// colours the same. The blend and the ambient light use every property below.
struct SkyMaterial {
    std::string path;
    Color topColor{0.35f, 0.55f, 0.85f, 1};
    Color horizonColor{0.75f, 0.85f, 0.95f, 1};
    float exposure = 1; // brightness of both colours, as drawn and as lit

    // Every colour and number property becomes the interpolation between `from` and `to` at
    // `weight` (0: `from`, 1: `to`). `from` or `to` may be this material itself.
    void blend(const SkyMaterial& from, const SkyMaterial& to, float weight);
};

// The scene's surroundings as the renderer draws them.
class Environment {
public:
    Environment() : sky_(&defaultSky_) { refreshLighting(); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // The sky material in use; a scene without a sky of its own draws the default sky.
    SkyMaterial& sky() const { return *sky_; }
    void setSky(SkyMaterial* sky) { sky_ = sky ? sky : &defaultSky_; }
    // The ambient light is computed from the sky only when asked, as on the phones.
    void refreshLighting();
    Color ambientLight() const { return ambient_; }

private:
    SkyMaterial defaultSky_;
    SkyMaterial* sky_;
    Color ambient_;
};

} // namespace tapfall
