// Labels' text: UTF-8 read into characters, lines broken to fit, and placed by alignment.

#include "platform/text_layout.h"

#include <gtest/gtest.h>

namespace tapfall {
namespace {

// Each byte that cannot be part of a valid sequence becomes its own U+FFFD, and decoding resumes
// at the very next byte. So the three bytes ED A0 80 give three replacements, while in E9 'z' the
// z survives.
TEST(PlayerText, ReadsUtf8AndReplacesWhatIsMalformed) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // A \x escape swallows every hex digit after it, so the character that follows one here must
    // not be 0-9 or a-f.
    const Case cases[] = {
        {"latin", "Pay 500", U"Pay 500"},
        {"chinese", "金币", U"金币"},
        {"four bytes", "\xF0\x9F\x98\x80!", U"\U0001F600!"},
        {"a lone continuation byte", "a\x80z", U"a\uFFFDz"},
        {"cut short at the end", "ab\xE9\x87", U"ab\uFFFD\uFFFD"},
        {"a lead byte without its continuation", "\xE9z", U"\uFFFDz"},
        {"an overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected);
    }
}

// Every character 10 units wide.
std::vector<std::u32string> linesOf(std::u32string_view text, float width) {
    std::vector<std::u32string> out;
    for (const TextLine& line : breakLines(text, width, [](char32_t) { return 10.0f; })) {
        // The width has to match the text returned, so a space dropped at a break must not be
        // counted in it.
        EXPECT_FLOAT_EQ(line.width, 10.0f * static_cast<float>(line.text.size()));
        out.push_back(line.text);
    }
    return out;
}

TEST(PlayerText, BreaksLinesAtSpacesAndBetweenChineseCharacters) {
    using Lines = std::vector<std::u32string>;
    EXPECT_EQ(linesOf(U"Pay 500", 100), Lines{U"Pay 500"});
    EXPECT_EQ(linesOf(U"Pay 500", 70), Lines{U"Pay 500"}); // exactly fits
    // "one two" takes 70 and "three" would bring it to 130; the space at the break belongs to
    // neither line.
    EXPECT_EQ(linesOf(U"one two three", 80), (Lines{U"one two", U"three"}));
    EXPECT_EQ(linesOf(U"金币不足无法扣除", 30), (Lines{U"金币不", U"足无法", U"扣除"}));
    EXPECT_EQ(linesOf(U"支付 Pay 10000", 60), (Lines{U"支付 Pay", U"10000"}));
    // "签到Si" would fill the 40 units, but a Latin word that fits on a line of its own moves down
    // whole.
    EXPECT_EQ(linesOf(U"签到Sign", 40), (Lines{U"签到", U"Sign"}));
    // A word longer than the line is cut where it overflows.
    EXPECT_EQ(linesOf(U"abcdefgh", 30), (Lines{U"abc", U"def", U"gh"}));
    EXPECT_EQ(linesOf(U"a\n\nb", 100), (Lines{U"a", U"", U"b"}));
}

TEST(PlayerText, StartsEachLineByTheAlignment) {
    // The line leaves 200 of the 300 units free: none, half or all of that goes before it.
    EXPECT_FLOAT_EQ(lineStart(TextAlignment::Left, 300, 100), 0);
    EXPECT_FLOAT_EQ(lineStart(TextAlignment::Center, 300, 100), 100);
    EXPECT_FLOAT_EQ(lineStart(TextAlignment::Right, 300, 100), 200);
}

} // namespace
} // namespace tapfall
