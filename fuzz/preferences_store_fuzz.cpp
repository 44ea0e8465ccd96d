// Opens a preferences store on any bytes. It must never crash; a file it rejects gives exactly one
// error line and an empty store; a file it accepts must read back the same after a save.

#include "engine/disk_data_folder.h"
#include "engine/preferences_store.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A directory of its own for each input, removed before the next one: in memory where the
// system offers a folder there, so that the data folder's syncs cost nothing.
fs::path scratchDirectory() {
    std::error_code ec;
    static const fs::path directory =
        (fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("tapfall-prefs-fuzz-" + std::to_string(::getpid()));
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path directory = scratchDirectory();
    fs::create_directories(directory);
    const fs::path file = directory / tapfall::PreferencesStore::kFileName;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    tapfall::Log log;
    int errors = 0;
    log.setSink([&errors](const tapfall::LogEntry& entry) {
        if (entry.level == tapfall::LogLevel::Error) ++errors;
    });
    {
        tapfall::DiskDataFolder folder(directory);
        tapfall::PreferencesStore store(folder, log);
        if (errors == 0) {
            const auto entries = store.entries();
            if (!store.save()) std::abort();
            folder.finish();
            tapfall::PreferencesStore reloaded(folder, log);
            if (errors != 0 || reloaded.entries() != entries) std::abort();
        } else if (errors != 1 || !store.entries().empty()) {
            std::abort();
        }
    }

    std::error_code ignored;
    fs::remove_all(directory, ignored); // with the set-aside file of a rejected input
    return 0;
}
