#pragma once
// The runner's dump of the object tree (--dump-tree, docs/runner.md "The dumps"): every loaded
// object with its place, its flags and what its components hold, written as JSON.

#include "engine/game.h"

#include <nlohmann/json.hpp>

namespace tapfall {

// The whole dump: the active scene, the last frame, the sky in use and every loaded object,
// each parent before its children.
nlohmann::json dumpTree(Game& game);

} // namespace tapfall
