// tapfall: the desktop player (docs/player.md).

#include "app/dumps.h"
#include "app/input_file.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/session_recorder.h"
#include "engine/audio.h"
#include "engine/content.h"
#include "engine/disk_data_folder.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/log.h"
#include "platform/audio.h"
#include "platform/player.h"
#include "platform/player_reload.h"
#include "platform/reachability.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace {

// The end of the recording and the tree dump, once the game is over; 1 when one cannot be
// written.
int writeEndFiles(tapfall::Game& game, const tapfall::PlayerOptions& o,
                  tapfall::SessionFile* recording) {
    using namespace tapfall;
    // Both files are tried even when the first fails, so a lost recording does not also cost the
    // tree dump; either failure gives 1.
    int status = 0;
    if (recording && !recording->finish()) {
        std::cerr << "tapfall: cannot write " << o.record->string() << "\n";
        status = 1;
    }
    try {
        // This reports a failure by throwing where finish() returns false. It is caught here so
        // that play() still gets a status to weigh against the player's own.
        if (o.dumpTree) writeTreeDumpFile(*o.dumpTree, game);
    } catch (const CannotWrite& e) {
        std::cerr << "tapfall: " << e.what() << "\n";
        status = 1;
    }
    return status;
}

// Builds things in the order they depend on each other: game, audio, recording, reloader, window.
// Locals go in reverse, so whatever holds a reference to the game is gone before it. Returns the
// player's status, 2 when the first scene does not load, or 1 when only an end file failed.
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
    // A reachability given on the command line wins; the machine is asked only without one.
    prepareGame(game, shared, shared.reachability ? *shared.reachability : readReachability(),
                std::cerr, "tapfall");
    // Set ahead of the recording, whose constructor copies this size into its start entry.
    game.input().setScreenSize(kReferenceWidth, kReferenceHeight);
    // Before the window opens: a recording that cannot be written is refused now.
    std::optional<SessionFile> recording;
    // Made before game.start, because the recorder copies the store and the save file as they are
    // at this moment, which a replay then begins from.
    if (o.record) recording.emplace(*o.record, game, options.seed, shared.scene);

    PlayerSettings settings;
    settings.windowWidth = o.window.width;
    settings.windowHeight = o.window.height;
    settings.fixedFrameTime = o.dt;
    settings.frames = o.frames;
    settings.screenshot = o.screenshot;
    settings.reportsDrawCalls = o.drawCalls;
    settings.keepsTime = o.watch;
    settings.beforeStep = [&](double dt) {
        if (recording) recording->recordFrame(game, dt);
    };
    // F5 reloads by hand; --watch reloads on every change of a file.
    SceneReloader reloader(game, options.builtAssetsDirectory, o.watch);
    bool reloadAsked = false;
    // The hooks must be in the settings before the player exists, so beforeFrame reaches it
    // through this pointer, null until the player is built.
    Player* shown = nullptr;
    // The key only sets a flag. The next beforeFrame passes it to the reloader and clears it, so
    // two presses between frames ask for one reload.
    settings.reloadKey = [&] { reloadAsked = true; };
    settings.afterStep = [&] { reloader.afterStep(); };
    settings.beforeFrame = [&](std::int64_t frame) {
        reloader.beforeStep(std::chrono::steady_clock::now(), reloadAsked);
        reloadAsked = false;
        if (shown) shown->showMessage(reloader.problem());
        playback.queueFrame(frame, game);
    };
    // The hooks capture locals by reference, so the player is declared after the reloader, the
    // recording and the game, and is destroyed before them.
    Player player(game, settings);
    shown = &player;
    int status = 0;
    // When this fails no frame runs, but the shutdown and the end files below still do; a
    // recording then holds just its start entry.
    const bool started = game.start(shared.scene);
    if (started) {
        while (player.frame()) {
        }
        status = player.status();
    } else {
        std::cerr << "tapfall: the scene could not be loaded (see the error line above)\n";
        status = 2;
    }
    game.shutdown();
    // A failed start has printed its own line already, so this one is for scenes that failed
    // later.
    if (started && game.contentFailed())
        std::cerr << "tapfall: a scene could not be loaded (see the error line above)\n";
    const int written = writeEndFiles(game, o, recording ? &*recording : nullptr);
    // The player's status wins: a start that failed stays 2 even when a file could not be written,
    // which alone would give 1.
    return status != 0 ? status : written;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tapfall;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before any parsing, so that --help works beside a mistaken flag.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << kPlayerUsage;
            return 0;
        }
    try {
        // Parsing sits inside the try with the play itself. BadArguments can also come from
        // opening the recording, and it alone prints the usage.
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
