// Reads any bytes as a JsonTree and as nlohmann::json::parse, which must agree: the same value
// with the same kinds of numbers, or the same syntax error. A text nested too deep is refused by
// the tree alone, and then only checked not to crash.

#include "engine/json_tree.h"
#include "tests/json_as_nlohmann.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string tree;
    try {
        tree = tapfall::asTheTreeReadsIt(text);
    } catch (const tapfall::JsonTooDeep&) {
        return 0;
    }
    if (tree != tapfall::asNlohmannReadsIt(text)) {
        std::fprintf(stderr, "the tree reads it as\n%s\nnlohmann as\n%s\n", tree.c_str(),
                     tapfall::asNlohmannReadsIt(text).c_str());
        std::abort();
    }
    return 0;
}
