// tapfall-schema DIR: writes the content files' JSON Schemas into DIR (app/content_schema.h).

#include "app/content_schema.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tapfall-schema DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const auto& [name, schema] : tapfall::contentSchemas()) {
        // An existing file is replaced. Binary mode keeps line ends the same on every platform.
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << tapfall::schemaText(schema);
        // The stream stays failed once opening it has failed, so this one test covers opening and
        // writing. Files already written stay.
        if (!out) {
            std::cerr << "tapfall-schema: cannot write " << (dir / name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
