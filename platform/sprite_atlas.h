#pragma once
// The 2D drawing's one picture: every sprite image of the loaded scenes on shelves, and a band
// under them for the labels' font, so that sprites, panels and text can be drawn together in
// one draw call. Each image keeps a border of its own edge pixels around it, so that filtering
// at its edges samples what a texture of its own would give there (clamped to its edge), never
// a neighbour. Pure data: the renderer uploads the pixels.

#include <cstdint>
#include <optional>
#include <vector>

namespace tapfall {

// An 8-bit RGBA image, its rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Where an image is in the atlas, in pixels.
struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

class SpriteAtlas {
public:
    // The images on shelves `width` pixels wide, tallest first, then the band. An image that
    // would take the atlas over `maxHeight` (or is wider than it) is left out: its region is
    // empty and it needs a texture of its own.
    SpriteAtlas(const std::vector<const Image*>& images, const Image& band, int width,
                int maxHeight);

    const std::optional<AtlasRegion>& region(std::size_t image) const { return regions_[image]; }
    const AtlasRegion& bandRegion() const { return band_; }
    // Draws a band of the same size again; its rows, border included, are those from
    // bandFirstRow() on, bandRows() of them.
    void redrawBand(const Image& band);
    int bandFirstRow() const { return band_.y - kBorder; }
    int bandRows() const { return band_.height + 2 * kBorder; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    static constexpr int kBorder = 1;
    void draw(const Image& image, const AtlasRegion& at);

    int width_ = 0, height_ = 0;
    std::vector<std::optional<AtlasRegion>> regions_;
    AtlasRegion band_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace tapfall
