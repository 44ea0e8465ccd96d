// The overlap-sphere query as the proximity destroyers use it: 2,000 static colliders (boxes
// and spheres, alternately) scattered in a cube, and 100 destroyer-like scripts that each ask
// for the colliders within 1.5 of their position once a frame (a few hits each).
//
//     cmake -S . -B build/rel -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build/rel -j6
//     ./build/rel/bench/tapfall_bench --benchmark_filter='Proximity|OverlapSphere'
//
// BM_ProximityFrame2000 is one Game::step(1/60) of that scene. BM_OverlapSphereOverRaw2000
// times the engine's query and a plain Bullet contactTest of the same sphere over the same
// shapes in a btCollisionWorld of their own, alternately, and reports the ratio ("ratio"); the
// target is at most 1.5.

#include "bench/bench_content.h"
#include "engine/game.h"
#include "engine/physics3d.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using tapfall::ClassBuilder;
using tapfall::Collider;
using tapfall::Game;
using tapfall::Script;
using tapfall::Vec3;

constexpr int kColliders = 2000;
constexpr int kSeekers = 100;
constexpr float kSide = 28; // the cube's side: a sphere of 1.5 touches about three colliders
constexpr float kRadius = 1.5f;
constexpr double kFrameSeconds = 1.0 / 60;

// Like a proximity destroyer, without the destroying: the first collider in range not on its
// own object.
class BenchProximitySeeker : public Script {
public:
    static void describe(ClassBuilder<BenchProximitySeeker>&) {}
    void onFrame() override {
        const std::vector<Collider*> inRange =
            game().physics3d().overlapSphere(transform().position(), kRadius);
        hits += static_cast<std::int64_t>(inRange.size());
        ++queries;
        for (Collider* c : inRange) {
            if (&c->object() == &object()) continue;
            target = &c->object();
            break;
        }
    }

    tapfall::SceneObject* target = nullptr;
    std::int64_t hits = 0;
    std::int64_t queries = 0;
};

} // namespace

TAPFALL_REGISTER(BenchProximitySeeker)

namespace {

// The same scattering for every run.
std::vector<Vec3> scatter(int count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> along(-kSide / 2, kSide / 2);
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) {
        const float x = along(random);
        const float y = along(random);
        out.push_back({x, y, along(random)});
    }
    return out;
}

// A game on an empty scene with the colliders and the seekers, past its first frame.
class ProximityScene {
public:
    ProximityScene()
        : content_(tapfall::bench::emptySceneOnly()), game_(options(content_)),
          colliders_(scatter(kColliders, 7)), seekers_(scatter(kSeekers, 11)) {
        game_.start("Empty");
        for (std::size_t i = 0; i < colliders_.size(); ++i) {
            tapfall::SceneObject& o = game_.createObject("Collider" + std::to_string(i));
            o.setPosition(colliders_[i]);
            if (i % 2 == 0)
                o.addComponent<tapfall::BoxCollider>();
            else
                o.addComponent<tapfall::SphereCollider>();
        }
        for (std::size_t i = 0; i < seekers_.size(); ++i) {
            tapfall::SceneObject& o = game_.createObject("Seeker" + std::to_string(i));
            o.setPosition(seekers_[i]);
            scripts_.push_back(&o.addComponent<BenchProximitySeeker>());
        }
        game_.step(0);
    }

    Game& game() { return game_; }
    const std::vector<Vec3>& colliders() const { return colliders_; }
    const std::vector<Vec3>& seekers() const { return seekers_; }
    double hitsPerQuery() const {
        std::int64_t hits = 0, queries = 0;
        for (const BenchProximitySeeker* s : scripts_) {
            hits += s->hits;
            queries += s->queries;
        }
        return queries ? static_cast<double>(hits) / static_cast<double>(queries) : 0;
    }

private:
    static tapfall::GameOptions options(const tapfall::bench::ScratchContent& content) {
        tapfall::GameOptions o;
        o.contentDirectory = content.path();
        return o;
    }

    tapfall::bench::ScratchContent content_;
    Game game_;
    std::vector<Vec3> colliders_;
    std::vector<Vec3> seekers_;
    std::vector<BenchProximitySeeker*> scripts_;
};

// The same shapes in a plain Bullet collision world: the baseline.
class RawWorld {
public:
    explicit RawWorld(const std::vector<Vec3>& positions) {
        objects_.reserve(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            auto& o = objects_.emplace_back(std::make_unique<btCollisionObject>());
            o->setCollisionShape(i % 2 == 0 ? static_cast<btCollisionShape*>(&box_) : &sphere_);
            o->getWorldTransform().setOrigin({positions[i].x, positions[i].y, positions[i].z});
            world_.addCollisionObject(o.get());
        }
        world_.updateAabbs();
    }
    ~RawWorld() {
        for (auto& o : objects_)
            world_.removeCollisionObject(o.get());
    }
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    // The objects the sphere touches, as a plain contactTest reports them.
    const std::vector<const btCollisionObject*>& overlapSphere(Vec3 center, float radius) {
        btSphereShape shape(radius);
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.getWorldTransform().setOrigin({center.x, center.y, center.z});
        struct Hits : btCollisionWorld::ContactResultCallback {
            std::vector<const btCollisionObject*>* out = nullptr;
            const btCollisionObject* probe = nullptr;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                     int, const btCollisionObjectWrapper* b, int, int) override {
                if (point.getDistance() > 1e-3f) return 0;
                out->push_back(a->getCollisionObject() == probe ? b->getCollisionObject()
                                                                : a->getCollisionObject());
                return 0;
            }
        } hits;
        found_.clear();
        hits.out = &found_;
        hits.probe = &probe;
        world_.contactTest(&probe, hits);
        return found_;
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
    btBoxShape box_{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphere_{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<const btCollisionObject*> found_;
};

void BM_ProximityFrame2000(benchmark::State& state) {
    ProximityScene scene;
    for (auto _ : state)
        scene.game().step(kFrameSeconds);
    state.counters["hits_per_query"] = scene.hitsPerQuery();
}
BENCHMARK(BM_ProximityFrame2000)->Unit(benchmark::kMicrosecond);

// 100 queries, one at each seeker's position, through the engine and through the plain world.
void BM_OverlapSphereOverRaw2000(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ProximityScene scene;
    RawWorld raw(scene.colliders());
    tapfall::Physics3D& physics = scene.game().physics3d();
    double engineSeconds = 0;
    double rawSeconds = 0;
    std::size_t engineHits = 0;
    std::size_t rawHits = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Vec3 at : scene.seekers())
            engineHits += physics.overlapSphere(at, kRadius).size();
        const auto t1 = Clock::now();
        for (const Vec3 at : scene.seekers())
            rawHits += raw.overlapSphere(at, kRadius).size();
        const auto t2 = Clock::now();
        const double e = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += e;
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    if (engineHits != rawHits) state.SkipWithError("the two worlds found different colliders");
    const double queries = static_cast<double>(state.iterations()) * kSeekers;
    state.counters["engine_ns_per_query"] = engineSeconds / queries * 1e9;
    state.counters["raw_ns_per_query"] = rawSeconds / queries * 1e9;
    state.counters["hits_per_query"] = static_cast<double>(engineHits) / queries;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
}
BENCHMARK(BM_OverlapSphereOverRaw2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
