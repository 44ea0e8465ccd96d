// The 2D world in the frame: 1,000 dynamic circles falling onto a static ground box, each on
// an object with a script, one engine frame of exactly one physics step (dt = 0.02 s)
// against Box2D stepping the same bodies in a plain b2World. The frame should stay within
// 1.3 times the plain step.
//
//     ./build/NAME/bench/tapfall_bench --benchmark_filter=Physics2D
//
// Each run builds both worlds and times 150 steps (three seconds: the fall, the landing, the
// heaps settling), the frame and the plain step alternately; the counters are the mean times
// per step ("frame_us", "raw_us") and their ratio ("ratio").

#include "bench/bench_content.h"
#include "engine/game.h"
#include "engine/physics2d.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cstdint>
#include <numbers>

namespace {

using tapfall::ClassBuilder;
using tapfall::Script;

class Physics2DBenchScript : public Script {
public:
    static void describe(ClassBuilder<Physics2DBenchScript>&) {}
    void onFrame() override { ++frames; }
    std::int64_t frames = 0;
};

} // namespace

TAPFALL_REGISTER(Physics2DBenchScript)

namespace {

constexpr int kBodies = 1'000;
constexpr int kColumns = 50;
constexpr float kRadius = 0.5f;
constexpr float kStep = 0.02f;
constexpr int kSteps = 150;

// Where body i starts: columns 1.5 apart, rows 1.5 apart from 2 up, odd rows a little to the
// side so that the heaps topple.
b2Vec2 start(int i) {
    const int column = i % kColumns;
    const int row = i / kColumns;
    return {-37.5f + 1.5f * static_cast<float>(column) + (row % 2 ? 0.3f : 0.0f),
            2 + 1.5f * static_cast<float>(row)};
}

// The ground: a box 100 wide and 1 high whose top is at y = 0.
const b2Vec2 kGroundCentre{0, -0.5f};
const b2Vec2 kGroundSize{100, 1};

class EngineScene {
public:
    EngineScene() : content_(tapfall::bench::emptySceneOnly()), game_(options(content_)) {
        game_.start("Empty");
        tapfall::SceneObject& ground = game_.createObject("Ground");
        ground.setPosition({kGroundCentre.x, kGroundCentre.y, 0});
        ground.addComponent<tapfall::BoxCollider2D>().size = {kGroundSize.x, kGroundSize.y};
        for (int i = 0; i < kBodies; ++i) {
            tapfall::SceneObject& o = game_.createObject("Animal");
            o.setPosition({start(i).x, start(i).y, 0});
            o.addComponent<tapfall::Rigidbody2D>();
            o.addComponent<tapfall::CircleCollider2D>().radius = kRadius;
            o.addComponent<Physics2DBenchScript>();
        }
        game_.step(0); // the first frame: scripts start, no physics
    }
    void frame() { game_.step(kStep); }

private:
    static tapfall::GameOptions options(const tapfall::bench::ScratchContent& content) {
        tapfall::GameOptions o;
        o.contentDirectory = content.path();
        return o;
    }

    tapfall::bench::ScratchContent content_;
    tapfall::Game game_;
};

class RawScene {
public:
    RawScene() : world_({0, -9.81f}) {
        b2BodyDef groundDef;
        groundDef.position = kGroundCentre;
        b2PolygonShape groundBox;
        groundBox.SetAsBox(kGroundSize.x / 2, kGroundSize.y / 2);
        world_.CreateBody(&groundDef)->CreateFixture(&groundBox, 0);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        const float density = 1 / (std::numbers::pi_v<float> * kRadius * kRadius); // mass 1
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = start(i);
            world_.CreateBody(&def)->CreateFixture(&circle, density);
        }
    }
    void step() { world_.Step(kStep, 8, 3); }

private:
    b2World world_;
};

void BM_Physics2DFrameOverRawStep1000(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    EngineScene engine;
    RawScene raw;
    // One step untimed in both: the engine world takes in its new bodies in its first step.
    engine.frame();
    raw.step();
    double frameSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.frame();
        const auto t1 = Clock::now();
        raw.step();
        const auto t2 = Clock::now();
        const double f = std::chrono::duration<double>(t1 - t0).count();
        frameSeconds += f;
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(f);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameSeconds / steps * 1e6;
    state.counters["raw_us"] = rawSeconds / steps * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? frameSeconds / rawSeconds : 0;
}
BENCHMARK(BM_Physics2DFrameOverRawStep1000)
    ->UseManualTime()
    ->Iterations(kSteps)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace
