#pragma once
// What the engine core tests share: a fresh game per test on the small content under
// tests/data/engine, and a probe script that writes each of its steps into one record,
// together with the error lines of the log, in the order they happened.

#include "engine/game.h"
#include "engine/registry.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tapfall::testing {

using Calls = std::vector<std::string>;

// The probes' calls ("Object.step") and the log's error lines ("error: ..."), each with the
// frame it came in.
struct Record {
    struct Entry {
        std::int64_t frame = 0;
        std::string text;
    };
    std::vector<Entry> entries;
    // Physics steps come many to a second: they go into the record only when asked for.
    bool physicsSteps = false;

    void add(std::int64_t frame, std::string text) { entries.push_back({frame, std::move(text)}); }
    Calls texts() const;
    // The texts so far, and starts afresh.
    Calls take();
    // The frame of the first entry with this text, or -1.
    std::int64_t frameOf(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    Calls errors() const; // the error lines, without their "error: "
};

// Writes "Object.step" for each of its steps (physics steps only when the record asks for
// them), then runs the action the test set for that step, if any. Its operations Act and Later do
// the same under their own names.
class ProbeScript : public Script {
public:
    Ref<SceneObject> target;
    std::vector<int> items{1, 2};
    std::map<std::string, std::function<void(ProbeScript&)>, std::less<>> actions;
    int physicsStepCount = 0;

    // Writes "Object.what" into the record.
    void mark(std::string_view what);

    void onCreate() override { step("onCreate"); }
    void onEnable() override { step("onEnable"); }
    void onDisable() override { step("onDisable"); }
    void onStart() override { step("onStart"); }
    void onFrame() override { step("onFrame"); }
    void onPhysicsStep() override;
    void onPointerDown() override { step("onPointerDown"); }
    void onPointerUp() override { step("onPointerUp"); }
    void onDestroy() override { step("onDestroy"); }
    void Act() { step("Act"); }
    void Later() { step("Later"); }
    void ActWith(int) { step("ActWith"); }

    // What a script may do, opened to the tests.
    using Script::destroy;
    using Script::instantiate;
    using Script::invoke;
    using Script::keepAlive;
    using Script::scenes;
    using Script::startRoutine;
    using Script::time;

    static void describe(ClassBuilder<ProbeScript>& c);

    static Record* record; // set by the fixture for the length of a test

private:
    void step(std::string_view name);
};

using Action = std::function<void(ProbeScript&)>;
// An action that runs only in the given frame.
Action inFrame(std::int64_t frame, Action action);

constexpr double kFrame = 1.0 / 60;

class GameTest : public ::testing::Test {
protected:
    GameTest() { newGame(); }
    ~GameTest() override { ProbeScript::record = nullptr; }

    // A fresh record and a fresh game on the test content, no scene entered yet.
    void newGame();
    void start(std::string_view scene = "Empty");
    void frame(double dt = kFrame) { game->step(dt); }
    void frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i)
            game->step(dt);
    }

    // A new root (or child) object of that name with a probe on it.
    ProbeScript& probe(std::string objectName, SceneObject* parent = nullptr);
    // The probe on the object at a path; fails the test when there is none.
    ProbeScript& probeAt(std::string_view path);
    SceneObject* find(std::string_view path) const { return game->findByPath(path); }

    Record record;
    std::unique_ptr<Game> game;
};

} // namespace tapfall::testing
