// The sprite atlas: every image whole at its place with its edges repeated round it, nothing
// overlapping, what does not fit left out, and the font's band redrawn in place.

#include "platform/sprite_atlas.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace tapfall {
namespace {

// An image whose every pixel says which image and where: (id, x, y, 255).
Image numbered(int id, int width, int height) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.rgba.insert(image.rgba.end(),
                              {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(x),
                               static_cast<std::uint8_t>(y), 255});
    return image;
}

std::vector<std::uint8_t> pixelAt(const SpriteAtlas& atlas, int x, int y) {
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width()) +
                     static_cast<std::size_t>(x)) *
                    4;
    return {atlas.pixels().begin() + static_cast<std::ptrdiff_t>(at),
            atlas.pixels().begin() + static_cast<std::ptrdiff_t>(at + 4)};
}

// Each pixel of the region and of its one-pixel border is the image's nearest pixel.
void expectDrawn(const SpriteAtlas& atlas, const AtlasRegion& r, int id) {
    for (int y = -1; y <= r.height; ++y)
        for (int x = -1; x <= r.width; ++x) {
            const auto nx = static_cast<std::uint8_t>(std::clamp(x, 0, r.width - 1));
            const auto ny = static_cast<std::uint8_t>(std::clamp(y, 0, r.height - 1));
            ASSERT_EQ(pixelAt(atlas, r.x + x, r.y + y),
                      (std::vector<std::uint8_t>{static_cast<std::uint8_t>(id), nx, ny, 255}))
                << "image " << id << " at " << x << ", " << y;
        }
}

TEST(SpriteAtlas, PlacesEveryImageWholeWithItsEdgesRepeated) {
    const std::vector<Image> images = {numbered(1, 1, 1),   numbered(2, 30, 10),
                                       numbered(3, 12, 40), numbered(4, 20, 20),
                                       numbered(5, 25, 5),  numbered(6, 64, 8)};
    std::vector<const Image*> pointers;
    for (const Image& i : images)
        pointers.push_back(&i);
    const Image band = numbered(9, 40, 6);
    const SpriteAtlas atlas(pointers, band, 64 + 2, 512);
    std::vector<AtlasRegion> placed;
    for (std::size_t i = 0; i < images.size(); ++i) {
        ASSERT_TRUE(atlas.region(i)) << i;
        const AtlasRegion r = *atlas.region(i);
        EXPECT_EQ(r.width, images[i].width);
        EXPECT_EQ(r.height, images[i].height);
        expectDrawn(atlas, r, static_cast<int>(i + 1));
        placed.push_back(r);
    }
    placed.push_back(atlas.bandRegion());
    expectDrawn(atlas, atlas.bandRegion(), 9);
    EXPECT_EQ(atlas.bandRegion().y + atlas.bandRegion().height + 1, atlas.height());
    // Borders included, no two places overlap.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const AtlasRegion& a = placed[i];
            const AtlasRegion& b = placed[j];
            const bool apart = a.x + a.width + 1 <= b.x - 1 || b.x + b.width + 1 <= a.x - 1 ||
                               a.y + a.height + 1 <= b.y - 1 || b.y + b.height + 1 <= a.y - 1;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
}

TEST(SpriteAtlas, LeavesOutWhatDoesNotFitAndRedrawsTheBandInPlace) {
    const Image wide = numbered(1, 100, 4), tall = numbered(2, 10, 90), small = numbered(3, 8, 8);
    const Image band = numbered(9, 30, 5);
    const SpriteAtlas atlas({&wide, &tall, &small}, band, 64, 64);
    EXPECT_FALSE(atlas.region(0)); // wider than the atlas
    EXPECT_FALSE(atlas.region(1)); // would take it over the height
    ASSERT_TRUE(atlas.region(2));
    expectDrawn(atlas, *atlas.region(2), 3);
    EXPECT_LE(atlas.height(), 64);

    SpriteAtlas redrawn = atlas;
    redrawn.redrawBand(numbered(8, 30, 5));
    expectDrawn(redrawn, redrawn.bandRegion(), 8);
    // Only the band's rows changed: they are the ones to upload again.
    for (int y = 0; y < atlas.height(); ++y) {
        const bool inBand =
            y >= redrawn.bandFirstRow() && y < redrawn.bandFirstRow() + redrawn.bandRows();
        if (inBand) continue;
        for (int x = 0; x < atlas.width(); ++x)
            ASSERT_EQ(pixelAt(redrawn, x, y), pixelAt(atlas, x, y)) << x << ", " << y;
    }
}

} // namespace
} // namespace tapfall
