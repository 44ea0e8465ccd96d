/*
 * Takes a label from bytes to placed lines in separate steps: decoding to code points, greedy line
 * breaking with widths from the caller, and a start offset per line. The breaker keeps one open
 * line and its latest break point; on overflow it closes the line there and carries the remainder
 * over.
 */
#include "platform/text_layout.h"

namespace tapfall {

std::u32string decodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80         ? 1
                           : lead >> 5 == 0x6  ? 2
                           : lead >> 4 == 0xE  ? 3
                           : lead >> 3 == 0x1E ? 4
                                               : 0;
        // Stepping a single byte lets a good character after a stray or cut-off lead still be
        // read.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out += kReplacement;
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for C3 A9 it is 0x1F, leaving 3, and the next
        // byte makes that 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80, for one, decodes to 0, below the 0x80 a two-byte form must reach, and ends as two
        // replacement characters.
        if (!valid || c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            out += kReplacement;
            ++i;
            continue;
        }
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

namespace {
// Chinese, Japanese and Korean characters and their punctuation: a line may break on either
// side of one.
bool isWide(char32_t c) {
    return c >= 0x2E80;
}
} // namespace

std::vector<TextLine> breakLines(std::u32string_view text, float maxWidth,
                                 const std::function<float(char32_t)>& advance) {
    std::vector<TextLine> lines;
    auto widthOf = [&](std::u32string_view s) {
        float w = 0;
        for (char32_t c : s)
            w += advance(c);
        return w;
    };
    auto finish = [&](std::u32string line) {
        // Trailing spaces go before measuring, or they would shift centred and right-aligned
        // lines.
        while (!line.empty() && line.back() == U' ')
            line.pop_back();
        const float w = widthOf(line);
        lines.push_back({std::move(line), w});
    };
    constexpr std::size_t kNone = std::u32string::npos;
    // A break may come before c: at a space (which is dropped) or beside a wide character.
    auto breakBefore = [](const std::u32string& line, char32_t c) {
        return !line.empty() && (c == U' ' || isWide(c) || isWide(line.back())) ? line.size()
                                                                                : kNone;
    };
    std::u32string line;
    float width = 0;
    std::size_t lastBreak = kNone;
    for (char32_t c : text) {
        if (c == U'\n') {
            finish(std::move(line));
            line.clear();
            width = 0;
            lastBreak = kNone;
            continue;
        }
        std::size_t here = breakBefore(line, c);
        // A space never overflows, as finish trims it. Requiring a non-empty line gives a glyph
        // wider than maxWidth a line of its own instead of looping out empty ones.
        if (!line.empty() && c != U' ' && width + advance(c) > maxWidth) {
            // The latest break wins, and a word is cut only when there is none. With width 5 and
            // advances of 1, "ab cdef" overflows at "e": the break at 2 closes "ab", and " cd"
            // loses its space and goes on as "cdef".
            const std::size_t at = here != kNone        ? here
                                   : lastBreak != kNone ? lastBreak
                                                        : line.size();
            std::u32string rest = line.substr(at);
            if (!rest.empty() && rest.front() == U' ') rest.erase(0, 1);
            line.resize(at);
            finish(std::move(line));
            line = std::move(rest);
            width = widthOf(line);
            // The old index pointed into the closed line, and the remainder holds no earlier
            // break.
            lastBreak = kNone;
            here = breakBefore(line, c);
        }
        if (here != kNone) lastBreak = here;
        line += c;
        width += advance(c);
    }
    // Runs even for an empty line, so empty text gives one line and a final "\n" adds an empty
    // one.
    finish(std::move(line));
    return lines;
}

float lineStart(TextAlignment alignment, float boxWidth, float lineWidth) {
    switch (alignment) {
    case TextAlignment::Left:
        return 0;
    case TextAlignment::Center:
        // Negative for a line wider than its box, which then sticks out equally on both sides: 120
        // in 100 starts at -10.
        return (boxWidth - lineWidth) / 2;
    case TextAlignment::Right:
        return boxWidth - lineWidth;
    }
    return 0;
}

} // namespace tapfall
