#include "platform/web/inspection.h"

#include "app/input_file.h"
#include "app/options.h"
#include "app/session_recorder.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/preferences_store.h"
#include "engine/ui.h"

#include <emscripten.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tapfall {

namespace {
Game* inspected = nullptr;
std::string answer; // the last answer, alive until the next call
double frameMilliseconds = 0;
long long framesRecorded = 0;

EM_JS(void, pageFirstFrame, (), { Module.tapfallFirstFrame(); });

const SceneObject* objectAt(const char* path) {
    return inspected ? inspected->findByPath(path) : nullptr;
}
} // namespace

void inspectGame(Game* game) {
    inspected = game;
}

void recordFrame(double milliseconds) {
    if (framesRecorded == 0) pageFirstFrame();
    frameMilliseconds += milliseconds;
    ++framesRecorded;
}

} // namespace tapfall

using namespace tapfall;

extern "C" {

// The name of the scene shown, or "" before the first and after the last frame.
EMSCRIPTEN_KEEPALIVE const char* tapfall_scene() {
    answer = inspected ? inspected->scenes().activeSceneName() : "";
    return answer.c_str();
}

// "x y width height" of a UI element on the 1080 × 1920 canvas (y up from its lower edge), or
// "" when there is no active UI element at that path.
EMSCRIPTEN_KEEPALIVE const char* tapfall_rect(const char* path) {
    const SceneObject* o = objectAt(path);
    answer.clear();
    if (o && o->activeInHierarchy() && o->rect()) {
        const Rect r = Canvas{}.rectOf(*o);
        answer = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) +
                 " " + std::to_string(r.height);
    }
    return answer.c_str();
}

// "x y width height screenWidth screenHeight" of a UI element as it lies on the game's screen,
// in the screen's pixels (y up from its lower edge), anchoring and safe area included, followed
// by the screen's size; or "" when there is no active UI element at that path. A finger taps
// here; on a screen that is not 9:16 an anchored element is not at its place on the canvas.
EMSCRIPTEN_KEEPALIVE const char* tapfall_screen_rect(const char* path) {
    const SceneObject* o = objectAt(path);
    answer.clear();
    if (o && o->activeInHierarchy() && o->rect()) {
        const Canvas& screen = inspected->input().canvas();
        const Rect r = screen.rectOf(*o);
        for (const float v : {r.x, r.y, r.width, r.height, screen.screenWidth, screen.screenHeight})
            answer += (answer.empty() ? "" : " ") + std::to_string(v);
    }
    return answer.c_str();
}

// The mean work of the frames so far in milliseconds, and their number: "0.84 600".
EMSCRIPTEN_KEEPALIVE const char* tapfall_frame_ms() {
    const double mean = framesRecorded ? frameMilliseconds / double(framesRecorded) : 0;
    answer = std::to_string(mean) + " " + std::to_string(framesRecorded);
    return answer.c_str();
}

// "x y z" of an object's position in the world, or "" when there is no object at that path.
EMSCRIPTEN_KEEPALIVE const char* tapfall_position(const char* path) {
    const SceneObject* o = objectAt(path);
    answer.clear();
    if (o) {
        const Vec3 p = o->position();
        answer = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
    }
    return answer.c_str();
}

// The text of the label at a path, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* tapfall_text(const char* path) {
    const SceneObject* o = objectAt(path);
    const TextLabel* label = o ? o->getComponent<TextLabel>() : nullptr;
    answer = label ? label->text : "";
    return answer.c_str();
}

// The store and the arcade save file as the game holds them, for a tester to take to another
// device: {"store": {...}, "save": BASE64 or null}.
EMSCRIPTEN_KEEPALIVE const char* tapfall_export_saves() {
    answer = inspected ? savedStateText(savedStateOf(*inspected)) : "";
    return answer.c_str();
}

// An export checked as a recording's saved files are: {"problem": WHAT} when it is refused, else
// the files to write, {"preferences": TEXT, "save": BASE64 or null}. Writes nothing itself: the
// page writes them before the next start, when no game holds them.
EMSCRIPTEN_KEEPALIVE const char* tapfall_check_saves(const char* text) {
    nlohmann::json result;
    try {
        const SavedState saved = readSavedStateText(text, "the imported saves");
        const std::map<std::string, PreferencesStore::Value> entries(saved.store.begin(),
                                                                     saved.store.end());
        result["preferences"] = serializePreferences(entries);
        result["save"] = nlohmann::json::parse(savedStateText(saved))["save"];
    } catch (const BadArguments& e) {
        result = {{"problem", e.what()}};
    }
    answer = result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

} // extern "C"
