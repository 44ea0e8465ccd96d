#include "app/runner.h"

#include "app/input_file.h"
#include "app/options.h"
#include "engine/audio.h"
#include "engine/disk_data_folder.h"
#include "engine/engine.h"
#include "engine/render.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

namespace tapfall {

namespace {

using nlohmann::json;

constexpr const char* kUsage =
    "usage: tapfall-run [--content DIR] [--data DIR] [--scene NAME] [--frames N | --seconds S]\n"
    "                   [--dt S] [--now \"YYYY-MM-DD HH:MM:SS\"] [--seed N] [--screen WxH]\n"
    "                   [--reachability none|mobile|lan] [--input FILE]\n"
    "                   [--dump-prefs FILE] [--dump-tree FILE]\n";

struct Options {
    SharedOptions shared;
    std::int64_t frames = 600;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    float screenWidth = kReferenceWidth, screenHeight = kReferenceHeight;
    std::optional<std::filesystem::path> dumpPrefs, dumpTree;
};

Options parseArguments(const std::vector<std::string>& args) {
    Options o;
    bool framesGiven = false;
    ArgumentReader reader(args);
    while (!reader.done()) {
        const std::string& flag = reader.flag();
        if (reader.readShared(flag, o.shared)) continue;
        if (flag == "--frames") {
            o.frames = parseWholeNumber(flag, reader.value(flag));
            if (o.frames < 0) throw BadArguments("--frames: must not be negative");
            framesGiven = true;
        } else if (flag == "--seconds")
            o.seconds = parsePositive(flag, reader.value(flag));
        else if (flag == "--dt")
            o.dt = parseFrameTime(flag, reader.value(flag));
        else if (flag == "--screen") {
            const Size size = parseSize(flag, reader.value(flag));
            o.screenWidth = static_cast<float>(size.width);
            o.screenHeight = static_cast<float>(size.height);
        } else if (flag == "--dump-prefs")
            o.dumpPrefs = reader.value(flag);
        else if (flag == "--dump-tree")
            o.dumpTree = reader.value(flag);
        else
            throw BadArguments("unknown argument \"" + flag + "\"");
    }
    if (framesGiven && o.seconds) throw BadArguments("give --frames or --seconds, not both");
    if (o.seconds) {
        // Beyond 2^53 frames a double no longer counts them one by one.
        constexpr double kMaxFrames = 9007199254740992.0;
        const double frames = std::ceil(*o.seconds / o.dt - 1e-9);
        if (!(frames <= kMaxFrames))
            throw BadArguments("--seconds: more frames than a run can count (at most 2^53)");
        o.frames = static_cast<std::int64_t>(frames);
    }
    return o;
}

// ---- output ----------------------------------------------------------------------------

json vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

void dumpObject(const SceneObject& o, const Canvas& screen, json& out) {
    json entry{{"path", o.path()},
               {"tag", o.tag()},
               {"active", o.activeSelf()},
               {"activeInHierarchy", o.activeInHierarchy()},
               {"position", vec(o.position())},
               {"localScale", vec(o.localScale())},
               {"keptAlive", o.keptAlive()}};
    json components = json::array();
    for (const auto& c : o.components())
        components.push_back(c->className());
    entry["components"] = components;
    if (o.rect()) {
        const Rect r = screen.rectOf(o);
        entry["rect"] = json::array({r.x, r.y, r.width, r.height});
    }
    if (const auto* label = o.getComponent<TextLabel>()) entry["text"] = label->text;
    if (const auto* button = o.getComponent<Button>()) entry["interactable"] = button->interactable;
    if (const auto* renderer = o.getComponent<Renderer>())
        entry["renderer"] = json{{"enabled", renderer->enabled}};
    if (const auto* player = o.getComponent<SoundPlayer>()) {
        json sounds = json::array();
        for (const SoundPlayer::Played& p : player->played())
            sounds.push_back(json{{"frame", p.frame}, {"clip", p.clip}, {"oneShot", p.oneShot}});
        entry["sounds"] = sounds;
    }
    out.push_back(std::move(entry));
    for (const SceneObject* c : o.children())
        dumpObject(*c, screen, out);
}

struct CannotWrite : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void writeJsonFile(const std::filesystem::path& file, const json& doc) {
    std::ofstream out(file, std::ios::binary);
    out << doc.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    if (!out) throw CannotWrite("cannot write " + file.string());
}

// A data directory of the run's own when none is given, removed at the end.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() /
                ("tapfall-run-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

void writeLogLine(std::ostream& out, const LogEntry& entry) {
    out << entry.frame << ' ' << levelName(entry.level) << ' ';
    for (char c : entry.message) {
        if (c == '\n')
            out << "\\n";
        else
            out << c;
    }
    out << '\n';
}

int runRunner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const DataFolderMaker& makeDataFolder) {
    try {
        for (const auto& a : args)
            if (a == "--help" || a == "-h") {
                out << kUsage;
                return 0;
            }
        const Options o = parseArguments(args);
        const SharedOptions& shared = o.shared;
        InputPlayback playback(shared.input ? readInputFile(*shared.input)
                                            : std::vector<TimedEvent>{});

        std::optional<TemporaryDirectory> scratch;
        if (!shared.data) scratch.emplace();
        GameOptions options =
            gameOptions(shared, scratch ? scratch->path() : std::filesystem::path(),
                        [&out](const LogEntry& e) { writeLogLine(out, e); });
        if (makeDataFolder) options.dataFolder = makeDataFolder(options.dataDirectory);
        Game game(std::move(options));
        prepareGame(game, shared, Reachability::ViaLocalAreaNetwork, err, "tapfall-run");
        game.input().setScreenSize(o.screenWidth, o.screenHeight);

        int status = 0;
        if (!game.start(shared.scene)) {
            err << "tapfall-run: the scene could not be loaded (see the error line above)\n";
            status = 2;
        }
        for (std::int64_t frame = 0; status == 0 && frame < o.frames; ++frame) {
            if (frame > 0) game.device().clock.advance(o.dt);
            playback.queueFrame(frame, game);
            game.step(o.dt);
            if (game.contentFailed()) {
                err << "tapfall-run: a scene could not be loaded (see the error line above)\n";
                status = 2;
            }
            if (game.device().quitRequested()) break;
        }
        game.shutdown();
        out.flush();
        if (o.dumpPrefs) writeJsonFile(*o.dumpPrefs, game.store().toJson());
        if (o.dumpTree) {
            json objects = json::array();
            for (const SceneObject* root : game.roots())
                dumpObject(*root, game.input().canvas(), objects);
            const SkyMaterial& sky = game.environment().sky();
            const auto color = [](Color c) { return json::array({c.r, c.g, c.b, c.a}); };
            writeJsonFile(*o.dumpTree, json{{"scene", game.scenes().activeSceneName()},
                                            {"frame", game.time().frameCount},
                                            {"sky",
                                             {{"path", sky.path},
                                              {"top", color(sky.topColor)},
                                              {"horizon", color(sky.horizonColor)},
                                              {"exposure", sky.exposure}}},
                                            {"objects", objects}});
        }
        return status;
    } catch (const BadArguments& e) {
        err << "tapfall-run: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const CannotWrite& e) {
        err << "tapfall-run: " << e.what() << "\n";
        return 2;
    } catch (const ContentError& e) {
        err << "tapfall-run: bad content: " << e.what() << "\n";
        return 2;
    } catch (const std::filesystem::filesystem_error& e) {
        err << "tapfall-run: " << e.what() << "\n";
        return 2;
    } catch (const DataFolderInUse& e) {
        err << "tapfall-run: " << e.what() << "\n";
        return 2;
    }
}

} // namespace tapfall
