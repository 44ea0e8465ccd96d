/*
 * Keeps each named entry as a plain file under `folder_`. Reading tells a missing name from an
 * unreadable or a found one, while writing and setting aside both end in a rename and call
 * `changed()` only once that has succeeded. An empty string from `write` means success, but from
 * `setAside` it means failure, with the reason in `problem`.
 */
#include "platform/web/web_data_folder.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace tapfall {

WebDataFolder::WebDataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    // A failure is not reported here; without the folder, a later `write` cannot open its
    // temporary file and says so.
    std::filesystem::create_directories(folder_, ec);
}

DataFolder::ReadResult WebDataFolder::read(const std::string& name) {
    ReadResult result;
    std::error_code ec;
    // As the desktop's: a folder, a link or anything else but a file at the name is not read
    // (and so never set aside as damaged).
    const std::filesystem::file_status status = std::filesystem::symlink_status(folder_ / name, ec);
    // Tested first, since a missing name is not a regular file either and would come out as
    // Unreadable.
    if (status.type() == std::filesystem::file_type::not_found) return result;
    if (!std::filesystem::is_regular_file(status)) {
        result.status = ReadResult::Status::Unreadable;
        result.problem = ec                                    ? ec.message()
                         : std::filesystem::is_symlink(status) ? "a symbolic link"
                                                               : "not a regular file";
        return result;
    }
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file still counts as Found: inserting no characters sets the fail state of `bytes`,
    // not of `in`.
    if (!in) {
        result.status = ReadResult::Status::Unreadable;
        result.problem = "it cannot be read";
        return result;
    }
    result.status = ReadResult::Status::Found;
    result.bytes = bytes.str();
    return result;
}

std::string WebDataFolder::write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path temporary = folder_ / (name + ".tmp");
    {
        // The inner block closes the stream before the rename; `trunc` drops what an earlier
        // attempt left under the same name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return "cannot write a temporary file beside it";
    }
    std::error_code ec;
    std::filesystem::rename(temporary, folder_ / name, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return "cannot put the new content in its place (" + ec.message() + ")";
    }
    changed();
    return {};
}

std::string WebDataFolder::setAside(const std::string& name, std::string& problem) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        // Takes the first free number, so earlier copies are kept: if `save.damaged-1` exists,
        // `save` becomes `save.damaged-2`.
        const std::string aside = name + ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(folder_ / aside, ec)) continue;
        std::filesystem::rename(folder_ / name, folder_ / aside, ec);
        if (ec) {
            problem = ec.message();
            return {};
        }
        changed();
        return aside;
    }
}

std::string WebDataFolder::shown(const std::string& name) const {
    return (folder_ / name).string();
}

} // namespace tapfall
