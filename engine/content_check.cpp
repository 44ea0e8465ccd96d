// The content check: the loader's reader run over every file of the content folder in the mode
// that gathers every mistake, and the lines that name them.

#include "engine/content.h"
#include "engine/json_tree.h"
#include "engine/spelling.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tapfall {

namespace {
// A plain prefix test, so callers pass the folder with its closing slash: without it, "skies"
// would also match "skies2/a.json".
bool under(const std::string& path, std::string_view folder) {
    return path.starts_with(folder);
}
} // namespace

// Goes through the listed scenes first, in list order, then the folder's other JSON files by
// sorted path. Mistakes are gathered per file, so one bad file does not stop the rest.
std::vector<ContentError> Content::check() {
    checking_ = true;
    std::vector<ContentError> problems;
    // One file: what the reader gathered, and the mistake that ended its reading, if any, in the
    // order of the text.
    const auto checkFile = [&problems](const std::string& file, const auto& read) {
        // Marks where this file's problems begin, so that the sort below leaves those of earlier
        // files in place.
        const std::size_t first = problems.size();
        try {
            read();
        } catch (const ContentError& e) {
            if (!e.file.empty()) {
                problems.push_back(e);
            } else {
                // A message of the file's own shape names the file first.
                std::string what = e.what();
                // describe() puts the file name in front itself, so it is cut here: "skies/a.json:
                // bad value" is kept as "bad value".
                if (what.starts_with(file + ": ")) what.erase(0, file.size() + 2);
                problems.emplace_back(file, JsonValue::kUnknownOffset, "", what);
            }
        }
        // Unknown offsets go last: offsets unknown, 40, 12 become 12, 40, unknown. Two unknown
        // ones compare as equal, and the stable sort keeps them in the order found.
        std::stable_sort(problems.begin() + static_cast<std::ptrdiff_t>(first), problems.end(),
                         [](const ContentError& a, const ContentError& b) {
                             return a.offset != JsonValue::kUnknownOffset &&
                                    (b.offset == JsonValue::kUnknownOffset || a.offset < b.offset);
                         });
    };
    for (std::size_t i = 0; i < sceneNames_.size(); ++i)
        checkFile("scenes/" + sceneNames_[i] + ".json",
                  [&] { readScene(static_cast<int>(i), &problems); });

    std::vector<std::string> files;
    // With the error code, a folder that cannot be opened or advanced through ends the walk
    // instead of throwing.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(directory_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(directory_).generic_string());
    // Directory iteration has no set order; sorting makes the report the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<std::string_view> listed;
    for (const std::string& name : sceneNames_)
        listed.push_back(name);
    for (const std::string& file : files) {
        if (under(file, "templates/"))
            checkFile(file, [&] { readTemplate(file, &problems); });
        else if (under(file, "skies/"))
            checkFile(file, [&] { skyMaterial(file); });
        else if (under(file, "materials/"))
            checkFile(file, [&] { material(file); });
        else if (under(file, "scenes/")) {
            const std::string name = std::filesystem::path(file).stem().string();
            // Listed scenes were already read by the first loop. An unlisted one is not read and
            // only earns a warning.
            if (sceneIndex(name) < 0) {
                problems.emplace_back(file, JsonValue::kUnknownOffset, "",
                                      "the scene \"" + name + "\" is not in scenes.json" +
                                          didYouMean(name, listed));
                problems.back().warning = true;
            }
        }
    }
    checking_ = false;
    return problems;
}

namespace {
// The start of the key whose value begins at `value`: back over the colon, the spaces and the
// quoted key.
std::size_t keyBefore(std::string_view text, std::size_t value) {
    std::size_t i = std::min(value, text.size());
    const auto back = [&](auto skip) {
        while (i > 0 && skip(text[i - 1]))
            --i;
    };
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    back(space);
    // No colon before the value means it has no key, as with an array element, so the value's own
    // position is returned.
    if (i == 0 || text[i - 1] != ':') return value;
    --i;
    back(space);
    if (i == 0 || text[i - 1] != '"') return value;
    --i;
    // Stops just after the opening quote, passing over quotes escaped with a backslash. For {"a":
    // 5} the value is at 6, i ends at 2 and the result is 1.
    while (i > 0 && !(text[i - 1] == '"' && (i < 2 || text[i - 2] != '\\')))
        --i;
    return i > 0 ? i - 1 : value;
}
} // namespace

std::string Content::describe(const ContentError& problem, const std::filesystem::path& directory) {
    TextPosition at;
    if (problem.offset != JsonValue::kUnknownOffset) {
        // Binary mode keeps line endings untranslated, so that byte offsets still match the text.
        std::ifstream in(directory / problem.file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        at = positionIn(text, problem.atKey ? keyBefore(text, problem.offset) : problem.offset);
    }
    return problem.file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
           (problem.objectPath.empty() ? "" : problem.objectPath + ": ") +
           (problem.warning ? "warning: " : "") + problem.detail;
}

} // namespace tapfall
