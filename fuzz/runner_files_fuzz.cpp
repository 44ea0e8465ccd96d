// Reads any bytes as the runner's input file and as its --store file. Neither may crash: a
// file is either read or refused with the runner's own BadArguments.

#include "app/input_file.h"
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
        (void)tapfall::readInputFile(file);
    } catch (const tapfall::BadArguments&) {
    }
    try {
        (void)tapfall::readStoreFile(file);
    } catch (const tapfall::BadArguments&) {
    }
    return 0;
}
