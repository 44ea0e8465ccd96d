/*
 * Puts a game and its probe scripts on one shared record, so that a test can compare what ran with
 * an exact list. A probe's calls go through step, which marks the record and then runs the test's
 * action for that name; the log's error lines reach the same record through the sink that newGame
 * installs. newGame comes before start, and probes are made or looked up on the game it built.
 */
#include "game_fixture.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/time.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace tapfall::testing {

Calls Record::texts() const {
    Calls out;
    for (const Entry& e : entries)
        out.push_back(e.text);
    return out;
}

Calls Record::take() {
    Calls out = texts();
    entries.clear();
    return out;
}

std::int64_t Record::frameOf(std::string_view text) const {
    for (const Entry& e : entries)
        if (e.text == text) return e.frame;
    return -1;
}

std::size_t Record::count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(),
                                                  [&](const Entry& e) { return e.text == text; }));
}

Calls Record::errors() const {
    constexpr std::string_view prefix = "error: ";
    Calls out;
    for (const Entry& e : entries)
        if (e.text.starts_with(prefix)) out.push_back(e.text.substr(prefix.size()));
    return out;
}

// Probes are built without arguments, so they find the record through this static pointer; while
// it is null, mark writes nothing.
Record* ProbeScript::record = nullptr;

void ProbeScript::describe(ClassBuilder<ProbeScript>& c) {
    c.field("target", &ProbeScript::target);
    c.op("Act", &ProbeScript::Act);
    c.op("Later", &ProbeScript::Later);
    c.op("ActWith", &ProbeScript::ActWith);
}

void ProbeScript::mark(std::string_view what) {
    if (record) record->add(time().frameCount, object().name() + "." + std::string(what));
}

void ProbeScript::onPhysicsStep() {
    // The count goes up in any case; with the flag off, an action set for this step does not run
    // either.
    ++physicsStepCount;
    if (record && record->physicsSteps) step("onPhysicsStep");
}

void ProbeScript::step(std::string_view name) {
    // Marked before the action runs, so the step's name stands in the record ahead of whatever the
    // action writes or throws.
    mark(name);
    const auto it = actions.find(name);
    if (it == actions.end()) return;
    // A copy: the action may change the actions while it runs.
    const Action action = it->second;
    action(*this);
}

Action inFrame(std::int64_t frame, Action action) {
    return [frame, action = std::move(action)](ProbeScript& p) {
        if (p.time().frameCount == frame) action(p);
    };
}

void GameTest::newGame() {
    // The old game goes first, so that anything it writes while ending lands in the record before
    // it is cleared.
    game.reset();
    record = {};
    ProbeScript::record = &record;
    GameOptions options;
    options.contentDirectory = std::filesystem::path(TAPFALL_TEST_DATA_DIR) / "engine";
    options.logSink = [this](const LogEntry& e) {
        if (e.level == LogLevel::Error) record.add(e.frame, "error: " + e.message);
    };
    game = std::make_unique<Game>(std::move(options));
}

void GameTest::start(std::string_view scene) {
    ASSERT_TRUE(game->start(scene)) << "the scene " << scene << " does not load";
}

ProbeScript& GameTest::probe(std::string objectName, SceneObject* parent) {
    return game->createObject(std::move(objectName), parent).addComponent<ProbeScript>();
}

ProbeScript& GameTest::probeAt(std::string_view path) {
    if (SceneObject* o = find(path))
        if (auto* p = o->getComponent<ProbeScript>()) return *p;
    throw std::runtime_error("no probe at \"" + std::string(path) + "\"");
}

} // namespace tapfall::testing

using tapfall::testing::ProbeScript;
TAPFALL_REGISTER(ProbeScript)
