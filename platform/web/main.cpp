// tapfall in the browser: the game in the page's canvas, one frame for each of the browser's
// animation frames. The page hands over the address's query as flags (?scene=Arcade is
// --scene Arcade), read as the desktop player reads its command line. With ?record=NAME the
// session is recorded, as the desktop player's --record does: the page offers the recording so
// far as a download under that name, and downloads the whole of it when the game ends.

#include "app/input_file.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/session_recorder.h"
#include "engine/audio.h"
#include "engine/content.h"
#include "engine/device.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/log.h"
#include "platform/audio.h"
#include "platform/player.h"
#include "platform/web/browser.h"
#include "platform/web/browser_data_folder.h"
#include "platform/web/inspection.h"

#include <cmath>
#include <emscripten.h>
#include <iostream>

namespace {

using namespace tapfall;

// Where the page keeps the saved files: a folder that it reads back from the browser's
// storage before the game starts.
constexpr const char* kDataFolder = "/data";
// The display's rate, which the browser's animation frames keep.
constexpr int kDisplayRate = 60;

// What lives from one animation frame to the next: the browser calls frame() long after
// main() has returned, so all of it is on the heap.
struct Session {
    explicit Session(PlayerOptions o)
        : options(std::move(o)),
          playback(options.shared.input ? readInputFile(*options.shared.input)
                                        : std::vector<TimedEvent>{}) {}
    PlayerOptions options;
    InputPlayback playback;
    std::unique_ptr<Game> game;
    std::unique_ptr<AudioSink> audio; // goes before the game: it reads its content and log
    std::unique_ptr<Player> player;
    std::unique_ptr<SessionRecorder> recorder; // with ?record= only
    int swapInterval = 0;                      // animation frames per game frame, once set
};

// The recording of the session being played, for the page's download button.
const SessionRecorder* recording = nullptr;

// The game's target frame rate as a whole number of the display's frames.
void keepFrameRate(Session& s) {
    const int rate = s.game->device().targetFrameRate;
    const int interval =
        rate > 0 ? std::max(1, static_cast<int>(std::lround(double(kDisplayRate) / rate))) : 1;
    if (interval == s.swapInterval) return;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
    s.swapInterval = interval;
}

void frame(void* arg) {
    auto* s = static_cast<Session*>(arg);
    const double start = emscripten_get_now();
    const bool goesOn = s->player->frame();
    recordFrame(emscripten_get_now() - start);
    if (goesOn) {
        keepFrameRate(*s);
        return;
    }
    emscripten_cancel_main_loop();
    inspectGame(nullptr);
    s->game->shutdown();
    if (s->recorder) {
        recording = nullptr;
        downloadRecording(s->options.record->filename().string(), s->recorder->text());
    }
    const bool failed = s->player->status() == 2;
    s->player.reset();
    s->audio.reset();
    s->game.reset();
    delete s;
    if (failed)
        showStartFailure("A scene could not be loaded (the console has the error line).");
    else
        showGameEnded();
}

// Start-up runs in three steps, each a task of the browser's own, so that no one of them holds
// the page for long: the game and its sounds; the window, GL and the atlases; the first scene and
// the frames. Each step hands the session to the next; a step that fails says why on the page.
void openWindow(void* arg);
void startFirstScene(void* arg);

// Runs a step of the start-up, which returns false when it has said itself why the game cannot
// start; on failure the page says why and the session is given up. Whether it went on.
template <class Step>
bool startStep(Session* session, Step step) {
    try {
        if (step()) return true;
    } catch (const BadArguments& e) {
        showStartFailure(std::string("The address asks for something the game does not know: ") +
                         e.what());
    } catch (const ContentError& e) {
        showStartFailure(std::string("The game's content is damaged: ") + e.what());
    } catch (const PlatformError& e) {
        showStartFailure(std::string("The browser cannot draw the game: ") + e.what());
    } catch (const std::exception& e) {
        showStartFailure(std::string("The game could not start: ") + e.what());
    }
    recording = nullptr;
    delete session;
    return false;
}

// The game and its sounds.
Session* makeGame(PlayerOptions o) {
    auto s = std::make_unique<Session>(std::move(o));
    const SharedOptions& shared = s->options.shared;
    GameOptions options =
        gameOptions(shared, kDataFolder, [](const LogEntry& e) { writeLogLine(std::cerr, e); });
    const std::uint64_t seed = options.seed;
    // The folder that the page keeps in IndexedDB; another (?data=/tmp/fresh) is not kept.
    options.dataFolder = std::make_shared<BrowserDataFolder>(options.dataDirectory);
    s->game = std::make_unique<Game>(std::move(options));
    Game& game = *s->game;
    if (browserStorageRefused())
        game.log().warning("The browser keeps no saved files here: progress lasts until the "
                           "page is closed");
    s->audio = openAudio(game.content(), game.log());
    game.setAudioSink(s->audio.get());
    prepareGame(game, shared, browserReachability(), std::cerr, "tapfall");
    game.device().canQuit = false; // a page cannot close its own tab
    game.input().setScreenSize(kReferenceWidth, kReferenceHeight);
    if (s->options.record) {
        s->recorder = std::make_unique<SessionRecorder>(game, seed, shared.scene);
        recording = s->recorder.get();
        offerRecording(s->options.record->filename().string());
    }
    return s.release();
}

// The window, its GL context and the renderer with its atlases.
void openWindow(void* arg) {
    auto* session = static_cast<Session*>(arg);
    startStep(session, [session] {
        PlayerSettings settings;
        settings.fixedFrameTime = session->options.dt;
        settings.frames = session->options.frames;
        settings.waitsOutFrames = false; // the browser's animation frames pace the game
        settings.beforeFrame = [session](std::int64_t frame) {
            session->playback.queueFrame(frame, *session->game);
            // The browser says when the network comes and goes; --reachability holds it fixed.
            if (!session->options.shared.reachability)
                session->game->device().reachability = browserReachability();
        };
        settings.beforeStep = [session](double dt) {
            if (session->recorder) session->recorder->recordFrame(*session->game, dt);
        };
        session->player = std::make_unique<Player>(*session->game, settings);
        emscripten_async_call(startFirstScene, session, 0);
        return true;
    });
}

// The first scene; then the browser calls frame() once per animation frame.
void startFirstScene(void* arg) {
    auto* session = static_cast<Session*>(arg);
    startStep(session, [session] {
        if (!session->game->start(session->options.shared.scene)) {
            showStartFailure(
                "The first scene could not be loaded (the console has the error line).");
            return false;
        }
        inspectGame(session->game.get());
        emscripten_set_main_loop_arg(frame, session, 0, 0);
        return true;
    });
}

} // namespace

extern "C" {
// The recording so far, a whole input file, or "" when the session is not recorded.
EMSCRIPTEN_KEEPALIVE const char* tapfall_recording() {
    static std::string text;
    text = recording ? recording->text() : std::string();
    return text.c_str();
}
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Session* session = nullptr;
    const bool goesOn = startStep(session, [&] {
        session = makeGame(parsePlayerArguments(args));
        emscripten_async_call(openWindow, session, 0);
        return true;
    });
    return goesOn ? 0 : 2;
}
