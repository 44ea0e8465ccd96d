/*
 * Picks a font from a JSON list and turns its outlines into coverage bitmaps packed in one growing
 * image. The constructor leaves a parsed font and an empty atlas, or throws. From then on a glyph
 * request is answered from the cache, or measured, given a place and rasterised there, which sets
 * the changed flag. The parsed font points into the file's bytes, so those must stay untouched for
 * as long as it is used.
 */
#include "platform/font_atlas.h"

#include "engine/json_tree.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace tapfall {

namespace {
std::vector<std::filesystem::path> readFontList(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FontError(file.string() + ": cannot read the list of fonts");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        checkJsonDepth(text); // the limit of every file the game reads
    } catch (const JsonTooDeep& e) {
        throw FontError(file.string() + ": " + e.what());
    }
    // With exceptions off, malformed text yields a discarded value, which is no object and so
    // fails the next test.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("fonts") || !doc["fonts"].is_array())
        throw FontError(file.string() + ": expected {\"fonts\": [\"/path/to/font.ttc\", ...]}");
    std::vector<std::filesystem::path> out;
    for (const auto& entry : doc["fonts"]) {
        if (!entry.is_string()) throw FontError(file.string() + ": font paths must be strings");
        out.emplace_back(entry.get<std::string>());
    }
    return out;
}

// A file that cannot be opened gives an empty vector, which the constructor takes as a reason to
// try the next candidate.
std::vector<unsigned char> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

FontAtlas::FontAtlas(const std::filesystem::path& fontList)
    : font_(std::make_unique<stbtt_fontinfo>()) {
    const std::vector<std::filesystem::path> candidates = readFontList(fontList);
    for (const auto& candidate : candidates) {
        fontData_ = readBytes(candidate);
        if (fontData_.empty()) continue;
        // Finds the first font of a collection as well as a plain font file; a negative offset
        // means the bytes are neither.
        const int offset = stbtt_GetFontOffsetForIndex(fontData_.data(), 0);
        if (offset >= 0 && stbtt_InitFont(font_.get(), fontData_.data(), offset)) {
            file_ = candidate;
            pixels_.assign(static_cast<std::size_t>(kWidth * height_), 0);
            return;
        }
    }
    std::string tried;
    for (const auto& c : candidates)
        tried += (tried.empty() ? "" : ", ") + c.string();
    throw FontError("no font could be loaded (" + fontList.string() +
                    " lists: " + (tried.empty() ? "nothing" : tried) + ")");
}

// Defined here, where stbtt_fontinfo is complete: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
FontAtlas::~FontAtlas() = default;

// The scale maps ascent minus descent to pixelSize: with ascent 1600, descent -400 and size 40 it
// is 0.02, giving 32.
float FontAtlas::ascent(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font_.get(), &ascent, &descent, &gap);
    return static_cast<float>(ascent) *
           stbtt_ScaleForPixelHeight(font_.get(), static_cast<float>(pixelSize));
}

// The returned reference stays valid as more glyphs are added, since map nodes do not move.
const FontAtlas::Glyph& FontAtlas::glyph(char32_t c, int pixelSize) {
    const auto key = std::make_pair(c, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const float scale = stbtt_ScaleForPixelHeight(font_.get(), static_cast<float>(pixelSize));
    const int index = stbtt_FindGlyphIndex(font_.get(), static_cast<int>(c));
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(font_.get(), index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(font_.get(), index, scale, scale, &x0, &y0, &x1, &y1);
    g.left = x0;
    g.top = y0;
    g.width = x1 - x0;
    g.height = y1 - y0;
    // A space has an empty box: it takes no room in the atlas but keeps its advance.
    if (g.width > 0 && g.height > 0 && g.width < kWidth) {
        // Must come before the pixel address below is taken, since placing can reallocate pixels_.
        place(g);
        stbtt_MakeGlyphBitmap(font_.get(),
                              &pixels_[static_cast<std::size_t>(g.atlasY * kWidth + g.atlasX)],
                              g.width, g.height, kWidth, scale, scale, index);
        changed_ = true;
    } else {
        g.width = g.height = 0;
    }
    return glyphs_.emplace(key, g).first->second;
}

// Shelf packing: glyphs go left to right along a row as tall as its tallest glyph; a full
// atlas doubles its height, keeping what it holds where it is.
void FontAtlas::place(Glyph& g) {
    constexpr int kGap = 1; // keeps neighbours out of each other's filtered edges
    // A glyph 23 wide at x 1000 just fits with its gap; one 24 wide starts a new row.
    if (shelfX_ + g.width + kGap > kWidth) {
        shelfY_ += shelfHeight_ + kGap;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + g.height + kGap > height_) {
        height_ *= 2;
        // The width is fixed, so growing only appends zeroed rows and earlier glyphs keep their
        // coordinates.
        pixels_.resize(static_cast<std::size_t>(kWidth * height_), 0);
    }
    g.atlasX = shelfX_;
    g.atlasY = shelfY_;
    shelfX_ += g.width + kGap;
    shelfHeight_ = std::max(shelfHeight_, g.height);
}

} // namespace tapfall
