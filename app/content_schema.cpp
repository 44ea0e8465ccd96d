/*
 * Builds JSON Schema documents in memory and returns them keyed by file name. The schema for
 * scenes and templates is driven by the class registry: componentSchema asks classSchema for a
 * branch per registered class, which asks fieldSchema for a property per field. The other four are
 * written out by hand, with the colour schema taken from its codec. Nothing is cached, so a call
 * sees the registry as it stands at that moment and classes have to be registered before it.
 */
#include "app/content_schema.h"

#include "app/dumps.h"
#include "engine/field_codec.h"
#include "engine/registry.h"

namespace tapfall {

namespace {

using nlohmann::json;

const char* const kDraft = "http://json-schema.org/draft-07/schema#";

// Empty text stands for no constraint and becomes {}, a schema that accepts any value; json::parse
// would throw on it, as it does on malformed text.
json parsed(const std::string& schema) {
    return schema.empty() ? json::object() : json::parse(schema);
}

// A field: its values' schema, what it takes in words, and its code default where the default
// stands on its own (a number, a string, a vector; not a reference).
json fieldSchema(const FieldInfo& f, const Component* fresh) {
    json out = f.schema ? parsed(f.schema()) : json::object();
    out["description"] = "expected " + f.expected() +
                         (f.required ? ". Required: the script needs it to do its job" : "") +
                         (f.namesScene ? ". A scene of the scene list" : "");
    // The default is written out of a freshly created component, so it follows the class's own
    // code and needs no second copy here. Without an instance or a writer the property simply has
    // no default.
    if (fresh && f.standalone && f.write) {
        JsonWriter w;
        f.write(*fresh, w);
        out["default"] = w.take();
    }
    return out;
}

// The fields of one class, for the `then` of its `if "class" is NAME`.
json classSchema(const ClassInfo& cls) {
    const std::unique_ptr<Component> fresh = cls.create();
    json properties{{"class", {{"const", cls.name}}}};
    for (const FieldInfo& f : cls.fields)
        properties[f.name] = fieldSchema(f, fresh.get());
    // additionalProperties looks only at the properties listed beside it, so "class" has to be
    // repeated among them; without it a component would be refused for its own class name.
    return {{"properties", std::move(properties)}, {"additionalProperties", false}};
}

json componentSchema() {
    json names = json::array();
    json byClass = json::array();
    for (const auto& cls : Registry::global().classes()) {
        names.push_back(cls->name);
        // An `if` on a property also holds when that property is absent, but the outer "required"
        // refuses such a component anyway.
        byClass.push_back({{"if", {{"properties", {{"class", {{"const", cls->name}}}}}}},
                           {"then", classSchema(*cls)}});
    }
    // The enum is what catches a misspelled class: no `if` would match it, and allOf alone would
    // let it pass.
    return {{"type", "object"},
            {"required", {"class"}},
            {"properties", {{"class", {{"enum", names}}}}},
            {"allOf", byClass}};
}

// The codec gives its schema as text, which has to be parsed first; nested as it is, it would end
// up as a JSON string.
json vec(int n) {
    return parsed(codec::numbersSchema(n, n));
}

json objectsSchema() {
    const json rect{{"type", "object"},
                    {"properties",
                     {{"anchor", vec(2)},
                      {"anchorMin", vec(2)},
                      {"anchorMax", vec(2)},
                      {"pivot", vec(2)},
                      {"position", vec(2)},
                      {"size", vec(2)}}},
                    {"additionalProperties", false}};
    // Children and components are references into "definitions", which lets an object contain
    // objects to any depth with a finite schema.
    const json object{
        {"type", "object"},
        {"properties",
         {{"id", {{"type", "string"}, {"description", "what references name; unique in the file"}}},
          {"name", {{"type", "string"}}},
          {"tag", {{"type", "string"}, {"default", "Untagged"}}},
          {"active", {{"type", "boolean"}, {"default", true}}},
          {"position", vec(3)},
          {"rotation", vec(3)},
          {"scale", vec(3)},
          {"rect", {{"$ref", "#/definitions/rect"}}},
          {"components", {{"type", "array"}, {"items", {{"$ref", "#/definitions/component"}}}}},
          {"children", {{"type", "array"}, {"items", {{"$ref", "#/definitions/object"}}}}},
          {"template", {{"type", "string"}, {"description", "a copy of this template"}}},
          {"overrides",
           {{"type", "array"},
            {"description", "a copy's own values for fields of the template object's components"},
            {"items", {{"$ref", "#/definitions/component"}}}}}}},
        {"additionalProperties", false}};
    // oneOf asks for exactly one of "objects" (a scene) and "object" (a template), so a file with
    // both or with neither is marked.
    return {
        {"$schema", kDraft},
        {"title", "A scene or an object template of tapfall (docs/scene-format.md)"},
        {"type", "object"},
        {"properties",
         {{"$schema", {{"type", "string"}}},
          {"objects", {{"type", "array"}, {"items", {{"$ref", "#/definitions/object"}}}}},
          {"sky", {{"type", "string"}, {"description", "the path of the scene's sky"}}},
          {"object", {{"$ref", "#/definitions/object"}}}}},
        {"additionalProperties", false},
        {"oneOf", {{{"required", {"objects"}}}, {{"required", {"object"}}}}},
        {"definitions", {{"object", object}, {"rect", rect}, {"component", componentSchema()}}}};
}

} // namespace

std::map<std::string, json> contentSchemas() {
    const json color = parsed(FieldCodec<Color>::schema());
    // With additionalProperties false, the member by which a file points to its schema has to be
    // listed as well, or the file would be marked for it.
    const json schemaMember{{"type", "string"}};
    // In the scene list, C++ escaping leaves the pattern ^[^/\\]+$, which bars slashes and
    // backslashes: "Menu" passes, "levels/Menu" does not.
    return {
        {"objects.schema.json", objectsSchema()},
        {"sky.schema.json",
         {{"$schema", kDraft},
          {"title", "A sky material of tapfall (docs/scene-format.md#the-sky)"},
          {"type", "object"},
          {"properties",
           {{"$schema", schemaMember},
            {"color", color},
            {"top", color},
            {"horizon", color},
            {"exposure", {{"type", "number"}, {"minimum", 0}, {"maximum", 8}, {"default", 1}}}}},
          {"additionalProperties", false}}},
        {"material.schema.json",
         {{"$schema", kDraft},
          {"title", "A material of tapfall"},
          {"type", "object"},
          {"properties", {{"$schema", schemaMember}, {"color", color}}},
          {"additionalProperties", false}}},
        {"fonts.schema.json",
         {{"$schema", kDraft},
          {"title", "The fonts the game's labels are drawn with, the first one found"},
          {"type", "object"},
          {"properties",
           {{"$schema", schemaMember},
            {"fonts", {{"type", "array"}, {"items", {{"type", "string"}}}}}}},
          {"required", {"fonts"}},
          {"additionalProperties", false}}},
        {"scenes.schema.json",
         {{"$schema", kDraft},
          {"title", "The scene list of tapfall: the first scene is where the game opens"},
          {"type", "object"},
          {"properties",
           {{"$schema", schemaMember},
            {"scenes",
             {{"type", "array"},
              {"minItems", 1},
              {"uniqueItems", true},
              {"items", {{"type", "string"}, {"minLength", 1}, {"pattern", "^[^/\\\\]+$"}}}}}}},
          {"required", {"scenes"}},
          {"additionalProperties", false}}},
    };
}

// Members come out sorted by name, so equal schemas give equal text. A string that is not valid
// UTF-8 makes dump throw.
std::string schemaText(const json& schema) {
    return schema.dump(2) + "\n";
}

} // namespace tapfall
