#pragma once
// The labels' font: the first file of content/fonts.json that loads, its glyphs rasterised
// on first use (stb_truetype) into one 8-bit atlas that grows taller as it fills. The
// renderer uploads the atlas whenever it changed.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct stbtt_fontinfo;

namespace tapfall {

struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FontAtlas {
public:
    // Tries the files the list names, in order. Throws FontError when the list cannot be read
    // or none of its files is a font.
    explicit FontAtlas(const std::filesystem::path& fontList);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    struct Glyph {
        float advance = 0;          // pixels to the next pen position
        int left = 0, top = 0;      // the bitmap's corner from the pen on the baseline, y down
        int width = 0, height = 0;  // the bitmap's size
        int atlasX = 0, atlasY = 0; // where it is in the atlas
    };
    // The glyph of a character at a size in pixels (the height from descent to ascent).
    const Glyph& glyph(char32_t c, int pixelSize);
    // From the top of a line to its baseline, at that size.
    float ascent(int pixelSize) const;

    const std::filesystem::path& file() const { return file_; }
    int width() const { return kWidth; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // True once since the atlas last changed.
    bool takeChanged() { return std::exchange(changed_, false); }

private:
    static constexpr int kWidth = 1024;
    void place(Glyph& g);

    std::filesystem::path file_;
    std::vector<unsigned char> fontData_;
    std::unique_ptr<stbtt_fontinfo> font_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int height_ = 256;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0; // the row being filled
    bool changed_ = true;
};

} // namespace tapfall
