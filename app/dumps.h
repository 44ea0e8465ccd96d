#pragma once
// The dumps a run writes at its end, the same from the runner and the player so that a
// replayed session can be compared with the one recorded: the object tree, and the files
// themselves (JSON indented by two spaces, members sorted by name; docs/runner.md, "The
// dumps").

#include "engine/field_codec.h"

#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace tapfall {

class Game;
class PreferencesStore;

// A dump that cannot be written; the message names the file.
struct CannotWrite : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The engine's ValueWriter building a nlohmann::json value.
class JsonWriter : public ValueWriter {
public:
    void null() override { next() = nullptr; }
    void boolean(bool b) override { next() = b; }
    void integer(std::int64_t i) override { next() = i; }
    void number(double d) override { next() = d; }
    void string(std::string_view s) override { next() = std::string(s); }
    void beginArray() override { open_.push_back(&(next() = nlohmann::json::array())); }
    void beginObject() override { open_.push_back(&(next() = nlohmann::json::object())); }
    void key(std::string_view k) override { key_ = k; }
    void end() override { open_.pop_back(); }
    nlohmann::json take() { return std::move(written_); }

private:
    nlohmann::json& next();

    nlohmann::json written_;
    std::vector<nlohmann::json*> open_;
    std::string key_;
};

// A value as the tree dump writes it, in the scene data's notation.
template <class T>
nlohmann::json dumpedValue(const T& value) {
    JsonWriter w;
    FieldCodec<T>::write(value, w);
    return w.take();
}

// The active scene, the last frame, the sky and every loaded object, written to `out` as the
// objects are visited; treeDump gives the same as a document.
void writeTreeDump(Game& game, std::ostream& out);
nlohmann::json treeDump(Game& game);

// The store's entries, the preferences dump: integers as numbers, strings as strings.
nlohmann::json preferencesJson(const PreferencesStore& store);

// Throw CannotWrite.
void writeJsonFile(const std::filesystem::path& file, const nlohmann::json& doc);
void writeTreeDumpFile(const std::filesystem::path& file, Game& game);

} // namespace tapfall
