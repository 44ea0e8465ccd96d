#pragma once
// The JSON Schemas of the content files, for editors: made from the class registry (every
// class, its fields with their types, defaults and what they take, the operations a button
// may bind), so that an editor completes keys and underlines mistakes as a designer types.
// `tapfall-schema DIR` writes them (the build's "schema" target writes them into schema/ of
// the source tree, where the content files' "$schema" members point); a test holds the files
// there to what the registry makes.

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tapfall {

// By file name: "objects.schema.json" (scenes and templates), "sky.schema.json",
// "material.schema.json", "scenes.schema.json" (the scene list) and "fonts.schema.json".
std::map<std::string, nlohmann::json> contentSchemas();

// A schema as its file holds it.
std::string schemaText(const nlohmann::json& schema);

} // namespace tapfall
