#include "engine/sky.h"

namespace tapfall {

namespace {
float mix(float a, float b, float w) {
    return a + (b - a) * w;
}
Color mix(Color a, Color b, float w) {
    return {mix(a.r, b.r, w), mix(a.g, b.g, w), mix(a.b, b.b, w), mix(a.a, b.a, w)};
}
} // namespace

void SkyMaterial::blend(const SkyMaterial& from, const SkyMaterial& to, float weight) {
    // Read both ends before writing: `from` is often this material.
    const Color top = mix(from.topColor, to.topColor, weight);
    const Color horizon = mix(from.horizonColor, to.horizonColor, weight);
    const float e = mix(from.exposure, to.exposure, weight);
    topColor = top;
    horizonColor = horizon;
    exposure = e;
}

void Environment::refreshLighting() {
    // The light that falls from the whole sky, weighted towards its top, and a little below
    // full strength so that lit colours keep their own hue.
    const SkyMaterial& s = *sky_;
    auto channel = [&](float top, float horizon) {
        return (0.6f * top + 0.4f * horizon) * s.exposure * 0.8f;
    };
    ambient_ = {channel(s.topColor.r, s.horizonColor.r), channel(s.topColor.g, s.horizonColor.g),
                channel(s.topColor.b, s.horizonColor.b), 1};
}

} // namespace tapfall
