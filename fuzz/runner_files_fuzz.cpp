// Reads any bytes as the runner's --store file. It may not crash: a file is either read or
// refused with the runner's own BadArguments. (The input file has a target of its own.)

#include "app/options.h"
#include "app/store_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path file =
        fs::temp_directory_path() / ("tapfall-runner-files-fuzz-" + std::to_string(::getpid()));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        (void)tapfall::readStoreFile(file);
    } catch (const tapfall::BadArguments&) {
    }
    return 0;
}
