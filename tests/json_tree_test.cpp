// The content loader's JSON tree reads every text as nlohmann::json::parse does, whether its own
// reader takes the text or hands it to nlohmann; and the loader, reading from the tree, names the
// same mistakes as before.

#include "engine/content.h"
#include "engine/json_tree.h"
#include "tests/json_as_nlohmann.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace tapfall {
namespace {

TEST(JsonTree, ReadsEveryTextAsNlohmannDoes) {
    const std::string deep = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    const std::string cases[] = {
        R"({"objects": [{"id": "a", "name": "A", "position": [1, 2.5, -3],
            "components": [{"class": "P", "on": true, "off": false, "none": null}]}]})",
        // Repeated keys: the last counts, also between an object and a plain value.
        R"({"a": 1, "b": {"c": 2}, "a": [3], "b": 4, "d": {"e": 5, "e": {"f": 6}}})",
        // -0 is a signed 0 where 0 is unsigned; inside a string it is only text.
        R"([-0, 0, -0.0, -0e1, {"x": -0}, -0])",
        R"(["a-0", "-0 b", "-0,"])",
        // Numbers at the edges of 64 bits and of a double.
        R"([18446744073709551615, 18446744073709551616, -9223372036854775808,
            -9223372036854775809, 1e-400, -1e-400, 4.9e-324, 1.7976931348623157e308])",
        // A byte-order mark, a NUL after the value, escapes and UTF-8.
        "\xEF\xBB\xBF{\"a\": 1}",
        std::string("{\"a\": 1}\0{", 10),
        R"(["\u0000\"\\\/\b\f\n\r\t", "\ud83d\ude00", "é金"])",
        // Exponents, fractions and the edges of whole numbers read as doubles.
        R"([1E2, 1e+2, 1e-2, 0.1, 2.2250738585072014e-308, 9007199254740993, -0.000e-0,
            9223372036854775807, 9223372036854775808, 123456789012345678901234567890,
            0.1000000000000000055511151231257827021181583404541015625, 1e308])",
        // Escapes beside plain text, keys with escapes, and every length of UTF-8.
        R"({"k\u00e9y": "a\u00e9b", "\n": "\u0041\u07ff\uffff\udbff\udfff", "": ""})",
        "[\"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"]",
        // Empty containers and whitespace everywhere it may be.
        " \t\r\n{ \"a\" : [ ] , \"b\" : { } , \"c\" : [ [ ] , { } ] } \n",
        "[true, false, null, [], {}, \"\"]",
        // As deep as the tree goes.
        deep,
        // Not JSON: the message, with its line and column.
        R"({"objects": [{"name": "A",}]})",
        "[1e400]",
        "[-1e309]",
        R"(["\udc00"])",
        R"(["\ud800"])",
        "[\"\xC0\x80\"]",
        "[\"a\tb\"]",
        "[01]",
        "{} x",
        "",
        // Ill-formed UTF-8: overlong, a surrogate, beyond U+10FFFF, cut short, a lone
        // continuation byte.
        "[\"\xE0\x9F\xBF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xF5\x80\x80\x80\"]",
        "[\"\xE2\x82\"]",
        "[\"\x80\"]",
        "\xEF\xBB[1]",
        // Broken escapes and numbers, words and brackets.
        R"(["\x"])",
        R"(["\u12G4"])",
        R"(["\ud800\u0041"])",
        R"(["\ud800\\"])",
        "[-]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[+1]",
        "[-01]",
        "[0x10]",
        "[Infinity]",
        "[NaN]",
        "[tru]",
        "[nul]",
        "[1,]",
        "[1 2]",
        R"({"a" 1})",
        R"({"a": 1,})",
        "{1: 2}",
        "[1}",
        "[",
        "[\"abc",
        "1 \f",
        "\v1",
        "1 0",
        "\"x\" \"y\"",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_EQ(asTheTreeReadsIt(text), asNlohmannReadsIt(text));
    }
}

// Deeper than the limit, whichever parser reads the text (nlohmann goes to any depth): refused,
// never read on to the end of the stack.
TEST(JsonTree, RefusesTextsNestedBeyondTheLimit) {
    for (const std::size_t depth : {kMaxJsonDepth + 1, std::size_t{1500}, std::size_t{20000}}) {
        SCOPED_TRACE(depth);
        const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
        std::string objects;
        for (std::size_t i = 0; i < depth; ++i)
            objects += "{\"a\":";
        objects += "1" + std::string(depth, '}');
        for (const std::string& text : {arrays, objects}) {
            EXPECT_THROW(JsonTree{text}, JsonTooDeep);
            EXPECT_THROW(checkJsonDepth(text), JsonTooDeep);
        }
    }
}

// The check of texts that the JSON library reads itself counts the same levels as the tree,
// and no bracket inside a string.
TEST(JsonTree, TheDepthCheckAgreesWithTheTree) {
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    const std::string inStrings =
        "[\"" + std::string(300, '[') + "\\\"" + std::string(300, '{') + "\", {\"\\\\\": \"[[[\"}]";
    for (const std::string& text : {deepest, inStrings}) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_NO_THROW(JsonTree{text});
        EXPECT_NO_THROW(checkJsonDepth(text));
    }
}

std::string nestedObjects(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

// A scene's repeated keys and several mistakes in one object: a key given twice is refused
// wherever it is, and of several wrong keys the first in sorted order is named.
TEST(JsonTree, TheLoaderNamesTheSameMistakes) {
    const struct {
        std::string scene;
        const char* expected; // the error, or the first root's name and text
    } cases[] = {
        {R"({"objects": [{"name": "A", "zeta": 1, "beta": 2, "Zed": 3}]})",
         "scenes/S.json: object \"A\": unknown key \"Zed\""},
        {R"({"objects": [{"name": "A", "components": [
             {"class": "TextLabel", "texts": "x", "fontSize": "big", "colour": "#FFFFFF"}]}]})",
         "scenes/S.json: object \"A\": TextLabel has no field \"colour\""},
        {R"({"objects": [{"name": "A", "components": [
             {"class": "TextLabel", "text": 5, "fontSize": "big"}]}]})",
         "scenes/S.json: object \"A\": TextLabel.fontSize: expected a number"},
        {R"({"zz": 1, "objects": [], "aa": 2})", "scenes/S.json: unknown key \"aa\""},
        {R"({"objects": [{"name": "A", "components": [{"class": "TextLabel", "text": "only"}]}]})",
         "A only"},
        {R"({"objects": [{"name": "A", "name": "B"}]})",
         "scenes/S.json: objects[0]: the key \"name\" is given twice"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "tag": "x", "tag": "y"}]}]})",
         "scenes/S.json: object \"A/B\": the key \"tag\" is given twice"},
        {R"({"objects": [{"name": "A", "components": [
             {"class": "TextLabel", "text": "first", "text": "last"}]}]})",
         "scenes/S.json: object \"A\": TextLabel: the key \"text\" is given twice"},
        {R"({"objects": [{"name": "A", "rect": {"size": [1, 2], "size": [3, 4]}}]})",
         "scenes/S.json: object \"A\": \"rect\": the key \"size\" is given twice"},
        {R"({"objects": [], "objects": []})", "scenes/S.json: the key \"objects\" is given twice"},
        // The scene that used to take the loader down: objects 20,000 deep.
        {nestedObjects(20000), "scenes/S.json: arrays and objects nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        testing::TempDir dir("json-tree");
        std::filesystem::create_directories(dir.path() / "scenes");
        testing::writeFile(dir.path() / "scenes.json", R"({"scenes": ["S"]})");
        testing::writeFile(dir.path() / "scenes/S.json", c.scene);
        std::string got;
        try {
            Content content(dir.path());
            const ObjectData& root = content.scene(0).roots.at(0);
            got = root.name + " " + root.components.at(0).fields.at(0).value.get<std::string>();
        } catch (const ContentError& e) {
            got = e.what();
        }
        EXPECT_TRUE(got.starts_with(c.expected)) << got;
    }
}

} // namespace
} // namespace tapfall
