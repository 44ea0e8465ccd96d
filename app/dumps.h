#pragma once
// The dumps a run writes at its end, the same from the runner and the player so that a
// replayed session can be compared with the one recorded: the object tree, and the files
// themselves (JSON indented by two spaces, members sorted by name; docs/runner.md, "The
// dumps").

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tapfall {

class Game;

// A dump that cannot be written; the message names the file.
struct CannotWrite : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The active scene, the last frame, the sky and every loaded object.
nlohmann::json treeDump(Game& game);

// Throws CannotWrite.
void writeJsonFile(const std::filesystem::path& file, const nlohmann::json& doc);

} // namespace tapfall
