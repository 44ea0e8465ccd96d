#pragma once
// Text as labels show it: UTF-8 read into code points, broken into lines that fit the
// label's width (at spaces, and between Chinese characters, which need none), and placed by
// the label's alignment. Free of fonts and GL: the glyph widths come in as a function.

#include "engine/ui.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tapfall {

// Malformed bytes each become U+FFFD, the replacement character.
std::u32string decodeUtf8(std::string_view text);

struct TextLine {
    std::u32string text;
    float width = 0;
};

// Lines no wider than `maxWidth` where a break allows it; "\n" always starts a new line. A
// word wider than the whole line is broken where it overflows.
std::vector<TextLine> breakLines(std::u32string_view text, float maxWidth,
                                 const std::function<float(char32_t)>& advance);

// Where a line of that width starts in a box of `boxWidth`.
float lineStart(TextAlignment alignment, float boxWidth, float lineWidth);

} // namespace tapfall
