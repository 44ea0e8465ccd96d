#include "engine/physics2d.h"

#include "engine/game.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace tapfall {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D cannot take shapes of no size, nor of every size: a half extent or radius as Box2D
// takes it, from the one the scene and the object's scale give.
float extent(float scaled) {
    return std::clamp(std::abs(scaled), b2_linearSlop, static_cast<float>(kShapeSizes.most));
}
// Box2D needs a positive mass.
constexpr float kMinMass = 1e-6f;
// Moves remembered before they are applied, while no step or query comes (time scale 0).
constexpr std::size_t kMovesHeld = 1024;
constexpr std::size_t kNotMoving = std::numeric_limits<std::size_t>::max();

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}

// The world-plane angle of a rotation: where it turns the x axis.
float angleAboutZ(Quat q) {
    const Vec3 x = q.rotate({1, 0, 0});
    return std::atan2(x.y, x.x);
}

Quat aboutZ(float radians) {
    return {0, 0, std::sin(radians / 2), std::cos(radians / 2)};
}

Collider2D& colliderOf(b2Fixture& f) {
    return *reinterpret_cast<Collider2D*>(f.GetUserData().pointer);
}

Body2D& recordOf(b2Body& b) {
    return *reinterpret_cast<Body2D*>(b.GetUserData().pointer);
}

} // namespace

struct Shape2D {
    Collider2D* collider = nullptr;
    b2Fixture* fixture = nullptr; // while the collider is enabled
};

struct Body2D {
    SceneObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Shape2D> shapes; // attach order
    b2Body* body = nullptr;      // enabled while the object is active
    // The pose last handed between object and body.
    b2Vec2 position{0, 0};
    float angle = 0;
    float z = 0;
    Quat tilt;        // the object's rotation with its angle about z taken out
    Vec2 scale{1, 1}; // the object's world scale the fixtures were made for
    bool dirty = false;
    std::uint64_t placedInSync = 0;
    std::size_t movingIndex = kNotMoving; // in Impl::moving
};

// Scripts never run while the world steps (the listener only queues reports, which the game
// delivers after the step), so every hook may change the world. Collider and activity
// changes are still gathered until the next step or query: a collider switched on and off
// within a frame costs nothing, and a pooled object's colliders come back in one go.
struct Physics2D::Impl final : b2ContactListener, b2ContactFilter, b2QueryCallback {
    struct TriggerPair {
        Collider2D* a; // a trigger; when both are, the one attached first
        Collider2D* b;
        bool operator<(const TriggerPair& r) const {
            return a->order_ != r.a->order_ ? a->order_ < r.a->order_ : b->order_ < r.b->order_;
        }
    };

    explicit Impl(Game& g) : game(g), world({0, -9.81f}) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    Game& game;
    b2World world;
    std::unordered_map<const SceneObject*, std::unique_ptr<Body2D>> records;
    std::vector<Body2D*> dirty;
    std::vector<Ref<SceneObject>> moved;
    std::vector<Body2D*> moving; // the dynamic and kinematic bodies
    std::vector<b2Fixture*> sensors;
    std::vector<TriggerPair> triggerPairs; // sorted
    std::vector<TriggerPair> overlapping;  // scratch of the trigger pass
    std::vector<b2Fixture*> found;         // scratch of the queries
    std::uint64_t nextOrder = 1;
    std::uint64_t syncs = 0;
    bool writingBack = false;

    // ---- Box2D's callbacks ----

    // Sensors are paired by the trigger pass, not by Box2D.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return !a->IsSensor() && !b->IsSensor() && b2ContactFilter::ShouldCollide(a, b);
    }
    void BeginContact(b2Contact* contact) override {
        game.queueReport(ReportKind::Contact, colliderOf(*contact->GetFixtureA()).object(),
                         colliderOf(*contact->GetFixtureB()).object());
    }
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }

    // ---- records ----

    Body2D& recordFor(SceneObject& object) {
        game.physics2d().hadBodies_ = true;
        auto& slot = records[&object];
        if (!slot) {
            slot = std::make_unique<Body2D>();
            slot->object = &object;
            b2BodyDef def;
            def.enabled = false; // enters the world when brought up to date
            def.userData.pointer = reinterpret_cast<std::uintptr_t>(slot.get());
            slot->body = world.CreateBody(&def);
        }
        return *slot;
    }

    void dropIfEmpty(Body2D& r) {
        if (r.rigidbody || !r.shapes.empty()) return;
        if (r.dirty) std::erase(dirty, &r);
        setMoving(r, false);
        world.DestroyBody(r.body);
        records.erase(r.object);
    }

    void markDirty(Body2D& r) {
        if (r.dirty) return;
        r.dirty = true;
        dirty.push_back(&r);
    }

    void setMoving(Body2D& r, bool moves) {
        if (moves == (r.movingIndex != kNotMoving)) return;
        if (moves) {
            r.movingIndex = moving.size();
            moving.push_back(&r);
            return;
        }
        moving[r.movingIndex] = moving.back();
        moving[r.movingIndex]->movingIndex = r.movingIndex;
        moving.pop_back();
        r.movingIndex = kNotMoving;
    }

    void setKind(Body2D& r) {
        const b2BodyType kind = !r.rigidbody              ? b2_staticBody
                                : r.rigidbody->kinematic_ ? b2_kinematicBody
                                                          : b2_dynamicBody;
        if (r.body->GetType() == kind) return;
        if (kind == b2_kinematicBody) {
            r.body->SetLinearVelocity({0, 0});
            r.body->SetAngularVelocity(0);
        }
        r.body->SetType(kind);
        setMoving(r, kind != b2_staticBody);
        markDirty(r);
    }

    // ---- fixtures ----

    void createFixture(const Body2D& r, Shape2D& s) {
        const Collider2D& c = *s.collider;
        b2FixtureDef def;
        def.isSensor = c.isTrigger;
        def.density = 1; // set from the body's mass once its fixtures are made
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(s.collider);
        const b2Vec2 offset{c.offset.x * r.scale.x, c.offset.y * r.scale.y};
        b2PolygonShape box;
        b2CircleShape circle;
        if (const auto* boxCollider = dynamic_cast<const BoxCollider2D*>(&c)) {
            box.SetAsBox(extent(boxCollider->size.x * r.scale.x / 2),
                         extent(boxCollider->size.y * r.scale.y / 2), offset, 0);
            def.shape = &box;
        } else { // the other kind of 2D collider
            const auto& circleCollider = static_cast<const CircleCollider2D&>(c);
            const float scale = std::max(std::abs(r.scale.x), std::abs(r.scale.y));
            circle.m_p = offset;
            circle.m_radius = extent(circleCollider.radius * scale);
            def.shape = &circle;
        }
        s.fixture = r.body->CreateFixture(&def);
        if (def.isSensor) sensors.push_back(s.fixture);
    }

    // `leaving`: the collider leaves the world (rather than being remade), ending its pairs.
    void destroyFixture(Shape2D& s, bool leaving) {
        if (leaving) dropPairs(*s.collider);
        if (s.fixture->IsSensor()) std::erase(sensors, s.fixture);
        s.fixture->GetBody()->DestroyFixture(s.fixture);
        s.fixture = nullptr;
    }

    void dropPairs(const Collider2D& c) {
        std::erase_if(triggerPairs, [&](const TriggerPair& p) { return p.a == &c || p.b == &c; });
    }

    // Box2D works out mass from density; the density is the one that gives the body its mass.
    void applyMass(const Body2D& r) {
        b2Body& b = *r.body;
        const float mass = std::max(r.rigidbody->mass, kMinMass);
        float area = 0;
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
            b2MassData unit;
            f->GetShape()->ComputeMass(&unit, 1);
            area += unit.mass;
        }
        if (area > 0) {
            for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
                f->SetDensity(mass / area);
            b.ResetMassData();
        } else {
            const b2MassData data{mass, {0, 0}, 0};
            b.SetMassData(&data);
        }
    }

    // ---- bringing bodies up to date ----

    // Puts the body where its object is.
    void place(Body2D& r) {
        const Vec3 p = r.object->position();
        const Quat q = r.object->rotation();
        r.position = {p.x, p.y};
        r.angle = angleAboutZ(q);
        r.z = p.z;
        r.tilt = aboutZ(-r.angle) * q;
        r.body->SetTransform(r.position, r.angle);
    }

    static Vec2 scaleOf(const SceneObject& o) {
        const Vec3 s = o.lossyScale();
        return {s.x, s.y};
    }

    void bringUpToDate(Body2D& r) {
        r.dirty = false;
        b2Body& b = *r.body;
        const bool active = r.object->activeInHierarchy();
        if (!active && b.IsEnabled()) {
            for (const Shape2D& s : r.shapes)
                dropPairs(*s.collider);
            b.SetEnabled(false);
        }
        const Vec2 scale = scaleOf(*r.object);
        const bool rescaled = !(scale == r.scale);
        r.scale = scale;
        for (Shape2D& s : r.shapes) {
            const bool wanted = s.collider->enabled_;
            if (s.fixture && (!wanted || rescaled)) destroyFixture(s, !wanted);
            if (!s.fixture && wanted) createFixture(r, s);
        }
        if (active && !b.IsEnabled()) {
            place(r);
            b.SetEnabled(true);
        }
        if (b.GetType() == b2_dynamicBody) {
            b.SetGravityScale(r.rigidbody->gravityScale);
            applyMass(r);
        }
    }

    void applyMove(SceneObject& o) {
        const auto it = records.find(&o);
        if (it != records.end() && it->second->placedInSync != syncs) {
            Body2D& r = *it->second;
            r.placedInSync = syncs;
            if (r.body->IsEnabled()) {
                place(r);
                r.body->SetAwake(true);
            }
            if (!(scaleOf(o) == r.scale)) markDirty(r);
        }
        for (SceneObject* child : o.children())
            applyMove(*child);
    }

    void applyMoves() {
        ++syncs;
        for (const Ref<SceneObject>& ref : moved)
            if (SceneObject* o = ref.get()) applyMove(*o);
        moved.clear();
    }

    void sync() {
        if (!moved.empty()) applyMoves();
        for (Body2D* r : dirty)
            bringUpToDate(*r);
        dirty.clear();
    }

    void noteMove(SceneObject& o) {
        moved.emplace_back(&o);
        if (moved.size() >= kMovesHeld) applyMoves();
    }

    // ---- after the step ----

    void writeBack() {
        writingBack = true;
        for (Body2D* r : moving) {
            const b2Body& b = *r->body;
            if (!b.IsAwake() || !b.IsEnabled()) continue;
            const b2Vec2 p = b.GetPosition();
            const float angle = b.GetAngle();
            if (p != r->position) r->object->setPosition({p.x, p.y, r->z});
            if (angle != r->angle) r->object->setRotation(aboutZ(angle) * r->tilt);
            r->position = p;
            r->angle = angle;
        }
        writingBack = false;
    }

    void findTriggerPairs() {
        overlapping.clear();
        for (b2Fixture* sensor : sensors) {
            b2Body& body = *sensor->GetBody();
            if (!body.IsEnabled()) continue;
            Collider2D& trigger = colliderOf(*sensor);
            const bool hasRigidbody = recordOf(body).rigidbody != nullptr;
            b2AABB box;
            sensor->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
            found.clear();
            world.QueryAABB(this, box);
            for (b2Fixture* other : found) {
                b2Body& otherBody = *other->GetBody();
                if (&otherBody == &body) continue;
                Collider2D& collider = colliderOf(*other);
                // Two triggers: the pair is taken from the one attached first.
                if (other->IsSensor() && collider.order_ < trigger.order_) continue;
                if (!hasRigidbody && !recordOf(otherBody).rigidbody) continue;
                if (b2TestOverlap(sensor->GetShape(), 0, other->GetShape(), 0, body.GetTransform(),
                                  otherBody.GetTransform()))
                    overlapping.push_back({&trigger, &collider});
            }
        }
        std::sort(overlapping.begin(), overlapping.end());
    }

    void reportTriggers() {
        findTriggerPairs();
        auto report = [this](ReportKind kind, const TriggerPair& p) {
            game.queueReport(kind, p.a->object(), p.b->object());
        };
        auto before = triggerPairs.begin();
        auto now = overlapping.begin();
        while (before != triggerPairs.end() || now != overlapping.end()) {
            if (now == overlapping.end() || (before != triggerPairs.end() && *before < *now)) {
                report(ReportKind::TriggerExit, *before++);
            } else if (before == triggerPairs.end() || *now < *before) {
                report(ReportKind::TriggerEnter, *now++);
            } else {
                ++before;
                ++now;
            }
        }
        triggerPairs.swap(overlapping);
    }
};

Physics2D::Physics2D(Game& game) : impl_(std::make_unique<Impl>(game)) {}
Physics2D::~Physics2D() = default;

Physics2D::Impl& Physics2D::of(const Component& component) {
    return *component.object().game().physics2d().impl_;
}

std::vector<Collider2D*> Physics2D::overlapPoint(Vec2 point) {
    Impl& w = *impl_;
    w.sync();
    const b2Vec2 p = toB2(point);
    w.found.clear();
    w.world.QueryAABB(&w, b2AABB{p, p});
    std::vector<Collider2D*> out;
    for (b2Fixture* f : w.found)
        if (f->TestPoint(p)) out.push_back(&colliderOf(*f));
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->order_ < b->order_; });
    return out;
}

void Physics2D::objectMoved(SceneObject& object) {
    Impl& w = *impl_;
    // A scene without 2D bodies or colliders has nothing to bring up to date; a record made
    // later is placed at its object's pose when it is brought up to date.
    if (w.records.empty()) return;
    if (!w.writingBack) {
        w.noteMove(object);
        return;
    }
    // Writing a body's pose back moves the object's children, not its own body.
    for (SceneObject* child : object.children())
        w.noteMove(*child);
}

void Physics2D::step(float seconds) {
    Impl& w = *impl_;
    w.sync();
    w.world.SetGravity(toB2(gravity));
    w.world.Step(seconds, kVelocityIterations, kPositionIterations);
    w.writeBack();
    w.reportTriggers();
}

// ---- colliders ----

void Collider2D::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (body_) Physics2D::of(*this).markDirty(*body_);
}

void Collider2D::onAttach() {
    Physics2D::Impl& w = Physics2D::of(*this);
    body_ = &w.recordFor(object());
    order_ = w.nextOrder++;
    body_->shapes.push_back({this});
    w.markDirty(*body_);
}

void Collider2D::onObjectActivity(bool) {
    Physics2D::of(*this).markDirty(*body_);
}

void Collider2D::onRemove() {
    Physics2D::Impl& w = Physics2D::of(*this);
    auto& shapes = body_->shapes;
    const auto it = std::find_if(shapes.begin(), shapes.end(),
                                 [this](const Shape2D& s) { return s.collider == this; });
    if (it->fixture) w.destroyFixture(*it, true);
    shapes.erase(it);
    w.dropIfEmpty(*std::exchange(body_, nullptr));
}

void BoxCollider2D::describe(ClassBuilder<BoxCollider2D>& c) {
    describeCollider(c);
    c.field("size", &BoxCollider2D::size, kShapeSizes);
}
TAPFALL_REGISTER(BoxCollider2D)

void CircleCollider2D::describe(ClassBuilder<CircleCollider2D>& c) {
    describeCollider(c);
    c.field("radius", &CircleCollider2D::radius, kShapeSizes);
}
TAPFALL_REGISTER(CircleCollider2D)

// ---- bodies ----

void Rigidbody2D::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (body_) Physics2D::of(*this).setKind(*body_);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    const b2Vec2 v = body_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
    if (body_) body_->body->SetLinearVelocity(toB2(velocity));
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    // Box2D clears forces after each step, so a force acts through the next step only.
    if (mode == ForceMode2D::Force)
        body_->body->ApplyForceToCenter(toB2(force), true);
    else
        body_->body->ApplyLinearImpulseToCenter(toB2(force), true);
}

void Rigidbody2D::onAttach() {
    Physics2D::Impl& w = Physics2D::of(*this);
    body_ = &w.recordFor(object());
    body_->rigidbody = this;
    w.setKind(*body_);
}

void Rigidbody2D::onObjectActivity(bool) {
    Physics2D::of(*this).markDirty(*body_);
}

void Rigidbody2D::onRemove() {
    Physics2D::Impl& w = Physics2D::of(*this);
    Body2D& r = *std::exchange(body_, nullptr);
    r.rigidbody = nullptr;
    w.setKind(r);
    w.dropIfEmpty(r);
}

void Rigidbody2D::describe(ClassBuilder<Rigidbody2D>& c) {
    c.field("mass", &Rigidbody2D::mass, kMasses);
    c.field("gravityScale", &Rigidbody2D::gravityScale);
    c.field("isKinematic", &Rigidbody2D::kinematic_);
}
TAPFALL_REGISTER(Rigidbody2D)

} // namespace tapfall
