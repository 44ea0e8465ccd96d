// tapfall: the desktop player (docs/player.md).

#include "app/input_file.h"
#include "app/options.h"
#include "app/runner.h"
#include "engine/disk_data_folder.h"
#include "engine/engine.h"
#include "platform/audio.h"
#include "platform/player.h"
#include "platform/reachability.h"

#include <cstdlib>
#include <iostream>

namespace {

int play(const tapfall::PlayerOptions& o) {
    using namespace tapfall;
    const SharedOptions& shared = o.shared;
    InputPlayback playback(shared.input ? readInputFile(*shared.input) : std::vector<TimedEvent>{});
    const GameOptions options =
        gameOptions(shared, userDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                    [](const LogEntry& e) { writeLogLine(std::cerr, e); });
    Game game(options);
    if (options.dataDirectory.empty())
        game.log().warning("No home folder: the coins are kept only until the game ends");
    // Declared after the game, so that it goes first: it reads the game's content and log.
    const std::unique_ptr<AudioSink> audio = openAudio(game.content(), game.log());
    game.setAudioSink(audio.get());
    prepareGame(game, shared, shared.reachability ? *shared.reachability : readReachability(),
                std::cerr, "tapfall");
    game.input().setScreenSize(kReferenceWidth, kReferenceHeight);

    PlayerSettings settings;
    settings.windowWidth = o.window.width;
    settings.windowHeight = o.window.height;
    settings.fixedFrameTime = o.dt;
    settings.frames = o.frames;
    settings.screenshot = o.screenshot;
    settings.beforeFrame = [&](std::int64_t frame) { playback.queueFrame(frame, game); };
    Player player(game, settings);
    if (!game.start(shared.scene)) {
        std::cerr << "tapfall: the scene could not be loaded (see the error line above)\n";
        return 2;
    }
    while (player.frame()) {
    }
    game.shutdown();
    if (game.contentFailed())
        std::cerr << "tapfall: a scene could not be loaded (see the error line above)\n";
    return player.status();
}

} // namespace

int main(int argc, char** argv) {
    using namespace tapfall;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << kPlayerUsage;
            return 0;
        }
    try {
        return play(parsePlayerArguments(args));
    } catch (const BadArguments& e) {
        std::cerr << "tapfall: " << e.what() << "\n" << kPlayerUsage;
    } catch (const ContentError& e) {
        std::cerr << "tapfall: bad content: " << e.what() << "\n";
    } catch (const PlatformError& e) {
        std::cerr << "tapfall: " << e.what() << "\n";
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "tapfall: " << e.what() << "\n";
    } catch (const DataFolderInUse& e) {
        std::cerr << "tapfall: " << e.what() << "\n";
    }
    return 2;
}
