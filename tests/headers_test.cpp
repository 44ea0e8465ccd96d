// The headers that scripts include keep the JSON libraries out of their compile: no header of the
// engine's face or of a script folder includes nlohmann or simdjson. The JSON stays in .cpp
// files and in app/.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Headers, NoScriptHeaderSeesTheJsonLibraries) {
    const fs::path source = fs::path(TAPFALL_TEST_DATA_DIR) / ".." / "..";
    int headers = 0;
    for (const char* folder :
         {"engine", "coins", "signin", "sandbox", "arcade", "flow", "panels", "movers"}) {
        for (const auto& entry : fs::directory_iterator(source / folder)) {
            if (entry.path().extension() != ".h") continue;
            ++headers;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            for (const char* library : {"<nlohmann/", "<simdjson"})
                EXPECT_EQ(text.str().find(std::string("#include ") + library), std::string::npos)
                    << entry.path().lexically_relative(source).string() << " includes " << library;
        }
    }
    EXPECT_GT(headers, 0) << "no headers found under " << source.string();
}

} // namespace
