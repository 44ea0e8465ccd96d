/*
 * Packs images into one RGBA picture in two passes: the constructor first settles the regions and
 * the final height, then allocates the pixels and copies the images in. The band comes last, under
 * the shelves, so redrawBand() can rewrite it in place without moving a region.
 */
#include "platform/sprite_atlas.h"

#include <algorithm>
#include <numeric>

namespace tapfall {

SpriteAtlas::SpriteAtlas(const std::vector<const Image*>& images, const Image& band, int width,
                         int maxHeight)
    : width_(width), regions_(images.size()) {
    const int cell = 2 * kBorder;
    const int bandHeight = band.height + cell;
    std::vector<std::size_t> order(images.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Only the placing goes by height; regions_ keeps the caller's order. The first image placed
    // on a shelf is its tallest.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return images[a]->height > images[b]->height;
    });
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i : order) {
        const int w = images[i]->width + cell, h = images[i]->height + cell;
        // At width 64, images of 30×20, 30×10 and 30×8 take cells 32 wide: two fill the first
        // shelf, and the third wraps to y 22, its region at (1, 23).
        if (x + w > width_) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // Holds back the band's room. The loop goes on after a skipped image, as a smaller one may
        // still fit.
        if (w > width_ || y + h + bandHeight > maxHeight) continue;
        regions_[i] = AtlasRegion{x + kBorder, y + kBorder, images[i]->width, images[i]->height};
        x += w;
        shelf = std::max(shelf, h);
    }
    band_ = {kBorder, y + shelf + kBorder, band.width, band.height};
    height_ = band_.y + band_.height + kBorder;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    for (std::size_t i = 0; i < images.size(); ++i)
        if (regions_[i]) draw(*images[i], *regions_[i]);
    draw(band, band_);
}

void SpriteAtlas::redrawBand(const Image& band) {
    draw(band, band_);
}

// The image at its place, its edge pixels repeated once all round: each row copied whole, then
// its end pixels repeated, rather than pixel by pixel.
void SpriteAtlas::draw(const Image& image, const AtlasRegion& at) {
    const auto rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int row = -kBorder; row < image.height + kBorder; ++row) {
        // Row -1 reads row 0, and the row past the end reads the last one, which fills the top and
        // bottom borders.
        const int from = std::clamp(row, 0, image.height - 1);
        const std::uint8_t* source = &image.rgba[static_cast<std::size_t>(from) * rowBytes];
        std::uint8_t* line =
            &pixels_[(static_cast<std::size_t>(at.y + row) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(at.x)) *
                     4];
        std::copy_n(source, rowBytes, line);
        for (int i = 1; i <= kBorder; ++i) {
            std::copy_n(source, 4, line - 4 * i);
            std::copy_n(source + rowBytes - 4, 4, line + rowBytes + 4 * (i - 1));
        }
    }
}

} // namespace tapfall
