#pragma once
// The game's content folder: the scene list, scenes and object templates (JSON), and the
// sound clips, sprites and materials they refer to. Everything is read once, checked whole,
// and kept for the life of the game; bad data is a ContentError naming the file, the object
// path and the field.

#include "engine/assets.h"
#include "engine/scene_data.h"

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tapfall {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

    // The file that a path under the content folder names (in the folder, else among the
    // built assets). Throws ContentError for a path that would leave the folder.
    std::filesystem::path resolve(const std::string& path) const;

private:
    friend class ContentReader;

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
