#pragma once
// The game's content folder: the scene list, scenes and object templates (JSON), and the
// sound clips, sprites and materials they refer to. Everything is read once, checked whole,
// and kept for the life of the game; bad data is a ContentError naming the file, the object
// path and the field.

#include "engine/assets.h"
#include "engine/scene_data.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tapfall {

// The message reads as the loader's error lines have it; the parts are kept too, for the content
// check, which writes "FILE:LINE:COLUMN: OBJECT-PATH: what".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A mistake in `file` at byte `offset` (JsonValue::kUnknownOffset where not known), on the
    // object at `objectPath` (empty for the file's own keys).
    ContentError(std::string file, std::size_t offset, std::string objectPath, std::string detail);

    std::string file, objectPath, detail; // empty where only the message is known
    std::size_t offset = UINT32_MAX;
    bool warning = false; // only the content check gives warnings: they do not stop a load
    bool atKey = false;   // the mistake is the key of the value at `offset`, not the value
};

class Content {
public:
    // Reads the scene list, "scenes.json": {"scenes": ["StartMenu", "ATE1", ...]}; each
    // scene's data is in "scenes/NAME.json". Throws ContentError.
    // The game's own art and sounds are made by the build into `builtAssets`: a path that the
    // content folder does not have is looked up there.
    explicit Content(std::filesystem::path directory, std::filesystem::path builtAssets = {});
    ~Content();

    const std::filesystem::path& directory() const { return directory_; }
    const std::vector<std::string>& sceneNames() const { return sceneNames_; }
    int sceneIndex(std::string_view name) const; // -1 when not listed

    // Read and checked on first use; throws ContentError.
    const SceneData& scene(int buildIndex);
    const ObjectTemplate& objectTemplate(const std::string& path);
    const SoundClip& sound(const std::string& path);
    const Sprite& sprite(const std::string& path);
    // Every sprite read so far: those of the scenes read and of the templates they can copy.
    std::vector<const Sprite*> sprites() const;
    const Material& material(const std::string& path);
    // Sky materials are changed by scripts while a scene runs (a reference to one stays valid
    // for the life of the game); restoreSkyMaterials gives them back their look as read.
    SkyMaterial& skyMaterial(const std::string& path);
    void restoreSkyMaterials();

    // Forgets every scene, template, sound, sprite and material read, so that the next use
    // reads its file again: how a player shows an edit. What was read stays alive for the life
    // of the content, since the running scene's objects and scripts still point at it.
    void readAgain();

    // The file that a path under the content folder names (in the folder, else among the
    // built assets). Throws ContentError for a path that would leave the folder.
    std::filesystem::path resolve(const std::string& path) const;

    // The content check (content_check.cpp): every scene of the list and every template, sky
    // and material file of the folder, read whole, with every mistake found, in the order of
    // the files and then of the text. Reads nothing into this Content's caches of scenes.
    std::vector<ContentError> check();
    // "FILE:LINE:COLUMN: OBJECT-PATH: what" (the path left out for a file's own keys), with
    // "warning: " before the what of a warning; FILE is under the content folder `directory`.
    static std::string describe(const ContentError& problem,
                                const std::filesystem::path& directory);

private:
    friend class ContentReader;

    std::unique_ptr<SceneData> readScene(int buildIndex, std::vector<ContentError>* problems);
    std::unique_ptr<ObjectTemplate> readTemplate(const std::string& path,
                                                 std::vector<ContentError>* problems);
    template <class A>
    const A& simpleAsset(std::map<std::string, std::unique_ptr<A>>& cache, const std::string& path,
                         std::string_view kind);
    // "; did you mean \"PATH\"?" for a file of the same folder and kind as `path`, or "".
    std::string nearestFile(const std::string& path) const;

    bool checking_ = false; // the check looks into sprite and sound files too
    std::vector<std::shared_ptr<void>> forgotten_; // what readAgain() set aside

    std::filesystem::path directory_, builtAssets_;
    std::vector<std::string> sceneNames_;
    std::map<int, std::unique_ptr<SceneData>> scenes_;
    std::map<std::string, std::unique_ptr<ObjectTemplate>> templates_;
    std::vector<std::string> templatesBeingRead_; // to refuse a template inside itself
    std::map<std::string, std::unique_ptr<SoundClip>> sounds_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<Material>> materials_;
    struct SkyEntry {
        SkyMaterial asRead, inUse;
    };
    std::map<std::string, SkyEntry> skies_; // std::map: entries never move
};

} // namespace tapfall
