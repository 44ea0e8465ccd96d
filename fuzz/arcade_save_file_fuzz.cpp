// Reads any bytes as an arcade save file. It must never crash, and a stream it accepts must have
// the one shape the game writes: the game's own file of the record read matches it in every byte
// but the library name, and reads back as the same record.

#include "arcade/save_file.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tapfall;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<GameData> record = save_file::decode(bytes);
    if (!record) return 0;

    const std::string written = save_file::encode(*record);
    const std::string_view ours = written;
    // Before the library name: the header and the library's record type and id. After it: the
    // class record, the values and the end.
    constexpr std::size_t kBefore = 17 + 5;
    constexpr std::size_t kAfter = 117 + 16 + 1;
    if (bytes.size() < kBefore + 1 + kAfter ||
        bytes.substr(0, kBefore) != ours.substr(0, kBefore) ||
        bytes.substr(bytes.size() - kAfter) != ours.substr(ours.size() - kAfter))
        std::abort();
    if (save_file::decode(written) != record) std::abort();
    return 0;
}
