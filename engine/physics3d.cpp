#include "engine/physics3d.h"

#include "engine/game.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace tapfall {

namespace {

// Shapes at most this far apart touch: a sphere resting exactly on a box comes out of the
// narrowphase a rounding error apart.
constexpr btScalar kTouchMargin = 1e-3f;
// Character moves: sweeps per move, and the shortest motion worth a sweep.
constexpr int kMoveIterations = 4;
constexpr btScalar kMinMotion = 1e-6f;
// A raycast of unbounded length still needs an end point.
constexpr float kLongestRay = 1e6f;
// Bullet's default box margin, kept inside the box; thinner boxes get a thinner one.
constexpr btScalar kBoxMargin = 0.04f;

// What a collision object in the world stands for, in its user index.
enum ObjectKind : int { kPartObject = 1, kBodyObject = 2 };

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
Vec3 absolute(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
btTransform poseOf(const SceneObject& object) {
    return btTransform(toBt(object.rotation()), toBt(object.position()));
}

bool samePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}
// For the pose of a collider within its body, which is worked out again after every step.
bool nearPose(const btTransform& a, const btTransform& b) {
    constexpr btScalar tolerance = 1e-5f;
    const btVector3 d = a.getOrigin() - b.getOrigin();
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    return d.length2() <= tolerance * tolerance && std::abs(std::abs(qa.dot(qb)) - 1) <= tolerance;
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
}

struct Body;

// What a part's shape was made of, to tell when it must be made again.
struct ShapeParams {
    enum class Kind { None, Box, Sphere, Capsule } kind = Kind::None;
    btScalar a = 0, b = 0, c = 0; // half extents; radius; radius and height
    friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
};

// One shape in the world: a collider, or a character mover's capsule. Standalone (static,
// kinematic, a trigger) it is its own collision object; as a solid collider of a dynamic body
// it is a child of that body's compound shape.
struct Part {
    Component* owner = nullptr;
    Collider* collider = nullptr; // null for a character mover's capsule
    std::uint32_t id = 0;         // attach order
    std::unique_ptr<btCollisionShape> shape;
    ShapeParams params;
    btCollisionObject standalone;
    SceneObject* group = nullptr; // the object whose body or character it belongs to
    Body* body = nullptr;         // the dynamic body holding it
    btTransform inBody;           // its pose in that body
    bool trigger = false;
    bool inWorld = false;
    std::uint64_t stamp = 0; // the last sync that saw it

    SceneObject& object() const { return owner->object(); }
    bool inStandalone() const { return standalone.getBroadphaseHandle() != nullptr; }
};

struct Body {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> rigid; // made when it first becomes dynamic
    std::vector<Part*> members;         // child i of the shape
    btTransform written;                // its object's pose when last synced or written back
    float mass = 0;
    bool kinematic = false; // as last synced
    bool inWorld = false;
    bool dirty = false; // its shape must be made again
    std::uint64_t stamp = 0;
};

// Which collision objects make broadphase pairs: those of different bodies, at least one of
// them a body or a character.
struct PairFilter : btOverlapFilterCallback {
    static const SceneObject* groupOf(const btBroadphaseProxy* proxy) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kBodyObject)
            return &static_cast<const Body*>(object->getUserPointer())->rigidbody->object();
        if (object->getUserIndex() == kPartObject)
            return static_cast<const Part*>(object->getUserPointer())->group;
        return nullptr;
    }
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const SceneObject* ga = groupOf(a);
        const SceneObject* gb = groupOf(b);
        return (ga || gb) && ga != gb;
    }
};

ShapeParams shapeParamsOf(const Component& owner, Vec3 scale) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&owner)) {
        const Vec3 half = absolute(box->size) * scale * 0.5f;
        return {ShapeParams::Kind::Box, half.x, half.y, half.z};
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&owner))
        return {ShapeParams::Kind::Sphere,
                std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z})};
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&owner))
        return {ShapeParams::Kind::Capsule, std::abs(capsule->radius) * std::max(scale.x, scale.z),
                std::abs(capsule->height) * scale.y};
    const auto& character = static_cast<const CharacterController&>(owner);
    return {ShapeParams::Kind::Capsule, std::abs(character.radius) * std::max(scale.x, scale.z),
            std::abs(character.height) * scale.y};
}

std::unique_ptr<btCollisionShape> makeShape(ShapeParams params) {
    // An object's scale may make a shape larger than Bullet takes.
    for (btScalar* size : {&params.a, &params.b, &params.c})
        *size = std::min(*size, static_cast<btScalar>(kShapeSizes.most));
    switch (params.kind) {
    case ShapeParams::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(btVector3(params.a, params.b, params.c));
        box->setMargin(std::min({kBoxMargin, params.a * 0.5f, params.b * 0.5f, params.c * 0.5f}));
        return box;
    }
    case ShapeParams::Kind::Sphere:
        return std::make_unique<btSphereShape>(params.a);
    default:
        // Bullet's height is that of the cylinder between the caps.
        return std::make_unique<btCapsuleShape>(params.a,
                                                std::max(btScalar(0), params.b - 2 * params.a));
    }
}

// The part that a point of a collision object stands for: `child` picks the collider of a
// dynamic body.
Part* partAt(const btCollisionObject* object, int child) {
    switch (object->getUserIndex()) {
    case kPartObject:
        return static_cast<Part*>(object->getUserPointer());
    case kBodyObject: {
        auto& members = static_cast<Body*>(object->getUserPointer())->members;
        return child >= 0 && static_cast<std::size_t>(child) < members.size()
                   ? members[static_cast<std::size_t>(child)]
                   : nullptr;
    }
    default:
        return nullptr;
    }
}

bool isCollider(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->getUserIndex() == kBodyObject ||
           (object->getUserIndex() == kPartObject &&
            static_cast<const Part*>(object->getUserPointer())->collider);
}

} // namespace

struct Physics3D::Impl {
    struct Pair {
        Part* a;
        Part* b;
        bool trigger;
        std::uint64_t stamp;
    };

    explicit Impl(Game& g) : game(g) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static colliders sleep and are brought up to date one by one when they move.
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        // The collision objects belong to the parts and bodies, which go first.
        auto& objects = world.getCollisionObjectArray();
        while (objects.size() > 0)
            world.removeCollisionObject(objects[objects.size() - 1]);
    }

    Game& game;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::unordered_map<const Component*, Part> parts;
    std::unordered_map<const Rigidbody*, Body> bodies;
    std::map<std::uint64_t, Pair> pairs; // ordered, so that reports come in a stable order
    std::uint32_t nextId = 0;
    std::uint64_t stamp = 0; // a new value for each sync and each step's report
    // Objects moved (or whose physics changed) since the last sync, each listed once: the
    // generation it was listed with, by slot.
    std::vector<Handle> moved;
    std::vector<std::uint32_t> listed;

    // ---- remembering changes ---------------------------------------------------------------

    void list(const SceneObject& object) {
        const Handle h = object.handle();
        if (h.slot >= listed.size()) listed.resize(h.slot + 1, 0);
        if (listed[h.slot] == h.generation) return;
        listed[h.slot] = h.generation;
        moved.push_back(h);
    }

    void attach(Component& owner, Collider* collider) {
        game.physics3d().hadBodies_ = true;
        Part& part = parts[&owner];
        part.owner = &owner;
        part.collider = collider;
        part.id = ++nextId;
        part.standalone.setUserIndex(kPartObject);
        part.standalone.setUserPointer(&part);
        list(owner.object());
    }

    // A collider or capsule joins the world at the next sync, or leaves it now.
    void setPresent(Component& owner, bool present) {
        if (present) {
            list(owner.object());
        } else if (const auto it = parts.find(&owner); it != parts.end()) {
            leave(it->second);
        }
    }

    void remove(Component& owner) {
        const auto it = parts.find(&owner);
        if (it == parts.end()) return;
        leave(it->second);
        parts.erase(it);
    }

    // ---- bringing the world up to date -----------------------------------------------------

    void sync() {
        if (moved.empty()) return;
        ++stamp;
        const std::vector<Handle> objects = std::move(moved);
        moved.clear();
        for (const Handle h : objects) {
            if (listed[h.slot] == h.generation) listed[h.slot] = 0;
            if (auto* object = static_cast<SceneObject*>(game.entityAt(h))) walk(*object);
        }
        for (auto& [rigidbody, body] : bodies)
            if (body.dirty) rebuild(body);
    }

    void walk(SceneObject& object) {
        for (const auto& c : object.components()) {
            if (auto* rigidbody = dynamic_cast<Rigidbody*>(c.get())) {
                if (const auto it = bodies.find(rigidbody); it != bodies.end())
                    syncBody(it->second);
            } else if (const auto it = parts.find(c.get()); it != parts.end()) {
                if (it->second.stamp != stamp) syncPart(it->second);
            }
        }
        for (SceneObject* child : object.children())
            walk(*child);
    }

    void syncBody(Body& body) {
        if (body.stamp == stamp) return;
        body.stamp = stamp;
        Rigidbody& rigidbody = *body.rigidbody;
        const SceneObject& object = rigidbody.object();
        body.kinematic = rigidbody.isKinematic;
        if (!object.activeInHierarchy() || rigidbody.isKinematic) {
            removeRigid(body);
            return;
        }
        const btTransform pose = poseOf(object);
        if (!body.rigid) {
            body.shape = std::make_unique<btCompoundShape>(false);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, body.shape.get());
            body.rigid = std::make_unique<btRigidBody>(info);
            body.rigid->setUserIndex(kBodyObject);
            body.rigid->setUserPointer(&body);
            body.dirty = true;
        }
        if (!body.inWorld) {
            body.rigid->setWorldTransform(pose);
            body.rigid->setInterpolationWorldTransform(pose);
            world.addRigidBody(body.rigid.get());
            body.rigid->forceActivationState(DISABLE_DEACTIVATION);
            body.inWorld = true;
        } else if (!samePose(pose, body.written)) {
            // Moved by a script: teleported, keeping its velocity. Its contact points are
            // stale now.
            body.rigid->setWorldTransform(pose);
            body.rigid->setInterpolationWorldTransform(pose);
            world.updateSingleAabb(body.rigid.get());
            world.getPairCache()->cleanProxyFromPairs(body.rigid->getBroadphaseHandle(),
                                                      &dispatcher);
        }
        body.written = pose;
        if (body.mass != rigidbody.mass) body.dirty = true;
    }

    // The Bullet body of a dynamic Rigidbody, up to date; null while it is not dynamic in the
    // world.
    btRigidBody* dynamicRigid(const Rigidbody& rigidbody) {
        sync();
        const auto it = bodies.find(&rigidbody);
        return it != bodies.end() && it->second.inWorld ? it->second.rigid.get() : nullptr;
    }

    void removeRigid(Body& body) {
        if (!body.inWorld) return;
        world.removeRigidBody(body.rigid.get());
        body.inWorld = false;
    }

    // The dynamic body in the world that a solid collider of this group belongs to, if any.
    Body* dynamicBodyOf(SceneObject* group) {
        if (!group) return nullptr;
        auto* rigidbody = group->getComponent<Rigidbody>();
        if (!rigidbody || rigidbody->isKinematic) return nullptr;
        const auto it = bodies.find(rigidbody);
        if (it == bodies.end()) return nullptr;
        syncBody(it->second);
        return it->second.inWorld ? &it->second : nullptr;
    }

    static SceneObject* groupOf(SceneObject& object) {
        for (SceneObject* o = &object; o; o = o->parent())
            if (o->getComponent<Rigidbody>() || o->getComponent<CharacterController>()) return o;
        return nullptr;
    }

    // The shape the part's fields and its object's world scale call for, made anew only when
    // those changed. True when it was.
    static bool updateShape(Part& part) {
        const ShapeParams params = shapeParamsOf(*part.owner, absolute(part.object().lossyScale()));
        if (part.shape && params == part.params) return false;
        part.params = params;
        part.shape = makeShape(params);
        return true;
    }

    btTransform partPose(const Part& part) const {
        const SceneObject& object = part.object();
        if (part.collider)
            return btTransform(toBt(object.rotation()),
                               toBt(object.transformPoint(part.collider->center)));
        // A character's capsule stays upright.
        const auto& character = static_cast<const CharacterController&>(*part.owner);
        return btTransform(btQuaternion::getIdentity(),
                           toBt(object.transformPoint(character.center)));
    }

    void syncPart(Part& part) {
        part.stamp = stamp;
        SceneObject& object = part.object();
        if (!object.activeInHierarchy() || (part.collider && !part.collider->enabled())) {
            leave(part);
            return;
        }
        const bool newShape = updateShape(part);
        const btTransform pose = partPose(part);
        SceneObject* group = groupOf(object);
        const bool trigger = part.collider && part.collider->isTrigger;
        Body* body = part.collider && !trigger ? dynamicBodyOf(group) : nullptr;
        if (body) {
            if (part.inStandalone()) world.removeCollisionObject(&part.standalone);
            const btTransform inBody = body->written.inverse() * pose;
            if (part.body != body || newShape || !nearPose(inBody, part.inBody)) {
                leaveBody(part);
                part.body = body;
                part.inBody = inBody;
                body->members.push_back(&part);
                body->dirty = true;
            }
        } else {
            leaveBody(part);
            placeStandalone(part, pose, group, trigger, newShape);
        }
        part.group = group;
        part.trigger = trigger;
        part.inWorld = true;
    }

    void placeStandalone(Part& part, const btTransform& pose, SceneObject* group, bool trigger,
                         bool newShape) {
        btCollisionObject& o = part.standalone;
        int flags =
            group ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setWorldTransform(pose);
        o.setInterpolationWorldTransform(pose);
        if (part.inStandalone() && flags == o.getCollisionFlags() && group == part.group) {
            if (newShape) {
                o.setCollisionShape(part.shape.get());
                world.getPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), &dispatcher);
            }
            world.updateSingleAabb(&o);
            return;
        }
        // Added anew, so that the broadphase filters its pairs by its new group.
        if (part.inStandalone()) world.removeCollisionObject(&o);
        part.group = group;
        o.setCollisionShape(part.shape.get());
        o.setCollisionFlags(flags);
        world.addCollisionObject(&o);
        o.forceActivationState(group ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }

    void leaveBody(Part& part) {
        if (!part.body) return;
        std::erase(part.body->members, &part);
        part.body->dirty = true;
        part.body = nullptr;
    }

    // Makes the body's compound shape from its members.
    void rebuild(Body& body) {
        body.dirty = false;
        auto shape =
            std::make_unique<btCompoundShape>(false, static_cast<int>(body.members.size()));
        for (Part* member : body.members)
            shape->addChildShape(member->inBody, member->shape.get());
        body.mass = body.rigidbody->mass;
        const btScalar mass = std::max(body.mass, 1e-3f);
        btVector3 inertia(0, 0, 0);
        if (!body.members.empty()) shape->calculateLocalInertia(mass, inertia);
        body.rigid->setCollisionShape(shape.get());
        body.rigid->setMassProps(mass, inertia);
        body.rigid->updateInertiaTensor();
        body.shape = std::move(shape);
        if (body.inWorld) {
            world.updateSingleAabb(body.rigid.get());
            world.getPairCache()->cleanProxyFromPairs(body.rigid->getBroadphaseHandle(),
                                                      &dispatcher);
        }
    }

    // Takes the part out of the world now, and ends its pairs: the other side of each trigger
    // pair hears of it at once.
    void leave(Part& part) {
        if (!part.inWorld) return;
        part.inWorld = false;
        if (part.inStandalone()) world.removeCollisionObject(&part.standalone);
        if (Body* body = part.body) {
            leaveBody(part);
            rebuild(*body); // no longer holding the part's shape
        }
        std::vector<std::pair<Ref<SceneObject>, Ref<SceneObject>>> exits;
        for (auto it = pairs.begin(); it != pairs.end();) {
            const Pair& p = it->second;
            if (p.a != &part && p.b != &part) {
                ++it;
                continue;
            }
            Part& other = p.a == &part ? *p.b : *p.a;
            if (p.trigger) exits.emplace_back(&other.object(), &part.object());
            it = pairs.erase(it);
        }
        // The handlers may change the world; the pairs are already consistent.
        for (const auto& [to, from] : exits)
            if (to && from) game.deliverReport(ReportKind::TriggerExit, *to, *from);
    }

    // ---- the step --------------------------------------------------------------------------

    void step(float seconds, Vec3 pull) {
        for (auto& [rigidbody, body] : bodies)
            if (rigidbody->isKinematic != body.kinematic) list(rigidbody->object());
        sync();
        for (auto& [rigidbody, body] : bodies)
            if (body.inWorld)
                body.rigid->setGravity(rigidbody->useGravity ? toBt(pull) : btVector3(0, 0, 0));
        world.stepSimulation(seconds, 0);
        writeBack();
        sync(); // what follows the dynamic bodies
        report();
    }

    void writeBack() {
        for (auto& [rigidbody, body] : bodies) {
            if (!body.inWorld) continue;
            const btTransform& t = body.rigid->getWorldTransform();
            SceneObject& object = rigidbody->object();
            object.setPosition(fromBt(t.getOrigin()));
            object.setRotation(fromBt(t.getRotation()));
            body.written = poseOf(object);
        }
    }

    struct Touch {
        std::uint64_t key;
        Part* a;
        Part* b;
    };

    // The pairs of parts touching now: a fresh narrowphase test of each broadphase pair. The
    // solver's persistent manifolds are no good for this: after a large move along the contact
    // normal they keep a stale point that never ends the pair.
    std::vector<Touch> touching() {
        struct Points : btCollisionWorld::ContactResultCallback {
            std::vector<Touch>* out = nullptr;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wa,
                                     int, int indexA, const btCollisionObjectWrapper* wb, int,
                                     int indexB) override {
                if (point.getDistance() > kTouchMargin) return 0;
                Part* a = partAt(wa->getCollisionObject(), indexA);
                Part* b = partAt(wb->getCollisionObject(), indexB);
                if (!a || !b) return 0;
                if (a->id > b->id) std::swap(a, b);
                out->push_back({pairKey(a->id, b->id), a, b});
                return 0;
            }
        } points;
        std::vector<Touch> touches;
        points.out = &touches;
        const btBroadphasePairArray& candidates = world.getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < candidates.size(); ++i) {
            const btBroadphaseProxy* pa = candidates[i].m_pProxy0;
            const btBroadphaseProxy* pb = candidates[i].m_pProxy1;
            // The broadphase drops pairs that no longer overlap only a few at a time.
            if (!TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
                continue;
            world.contactPairTest(static_cast<btCollisionObject*>(pa->m_clientObject),
                                  static_cast<btCollisionObject*>(pb->m_clientObject), points);
        }
        return touches;
    }

    void report() {
        std::vector<Touch> touches = touching();
        std::sort(touches.begin(), touches.end(),
                  [](const Touch& x, const Touch& y) { return x.key < y.key; });
        ++stamp;
        for (const Touch& t : touches) {
            const bool trigger = t.a->trigger || t.b->trigger;
            const auto [it, isNew] = pairs.try_emplace(t.key, Pair{t.a, t.b, trigger, stamp});
            it->second.stamp = stamp;
            if (isNew)
                game.queueReport(trigger ? ReportKind::TriggerEnter : ReportKind::Contact,
                                 t.a->object(), t.b->object());
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            const Pair& p = it->second;
            if (p.stamp == stamp) {
                ++it;
                continue;
            }
            if (p.trigger) game.queueReport(ReportKind::TriggerExit, p.a->object(), p.b->object());
            it = pairs.erase(it);
        }
    }

    // ---- queries ---------------------------------------------------------------------------

    std::vector<Collider*> overlapSphere(Vec3 center, float radius) {
        sync();
        btSphereShape sphere(std::abs(radius));
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));

        struct Hits : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* probe = nullptr;
            std::vector<Part*> found;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return isCollider(proxy);
            }
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                     int indexA, const btCollisionObjectWrapper* b, int,
                                     int indexB) override {
                if (point.getDistance() > kTouchMargin) return 0;
                const bool aIsProbe = a->getCollisionObject() == probe;
                if (Part* part =
                        partAt(aIsProbe ? b->getCollisionObject() : a->getCollisionObject(),
                               aIsProbe ? indexB : indexA))
                    found.push_back(part);
                return 0;
            }
        } hits;
        hits.probe = &probe;
        world.contactTest(&probe, hits);

        std::sort(hits.found.begin(), hits.found.end(),
                  [](const Part* x, const Part* y) { return x->id < y->id; });
        hits.found.erase(std::unique(hits.found.begin(), hits.found.end()), hits.found.end());
        std::vector<Collider*> out;
        out.reserve(hits.found.size());
        for (const Part* part : hits.found)
            out.push_back(part->collider);
        return out;
    }

    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance) {
        sync();
        const float length = direction.length();
        if (length == 0 || !(maxDistance > 0)) return std::nullopt;
        maxDistance = std::min(maxDistance, kLongestRay);
        const btVector3 from = toBt(origin);
        const btVector3 to = from + toBt(direction * (maxDistance / length));

        struct Nearest : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            int child = -1;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return isCollider(proxy);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                     bool normalInWorldSpace) override {
                child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
            }
        } nearest(from, to);
        world.rayTest(from, to, nearest);
        if (!nearest.hasHit()) return std::nullopt;
        Part* part = partAt(nearest.m_collisionObject, nearest.child);
        if (!part) return std::nullopt;
        RaycastHit hit;
        hit.collider = part->collider;
        hit.object = &part->object();
        hit.point = fromBt(nearest.m_hitPointWorld);
        hit.normal = fromBt(nearest.m_hitNormalWorld.normalized());
        hit.distance = nearest.m_closestHitFraction * maxDistance;
        return hit;
    }

    // ---- the character mover ---------------------------------------------------------------

    // Sweeps a capsule from `start` by `motion`; the position where it ends.
    btVector3 move(CharacterController& character, btVector3 start, btVector3 motion) {
        SceneObject& self = character.object();
        const Vec3 scale = absolute(self.lossyScale());
        const btScalar radius = std::abs(character.radius) * std::max(scale.x, scale.z);
        const btScalar height = std::abs(character.height) * scale.y;
        btCapsuleShape capsule(radius, std::max(btScalar(0), height - 2 * radius));
        const btScalar groundCos = std::cos(character.slopeLimit * SIMD_RADS_PER_DEG);

        // Solid colliders of other bodies.
        struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
            using ClosestConvexResultCallback::ClosestConvexResultCallback;
            const SceneObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o->getUserIndex() == kBodyObject)
                    return &static_cast<const Body*>(o->getUserPointer())->rigidbody->object() !=
                           self;
                if (o->getUserIndex() != kPartObject) return false;
                const auto* part = static_cast<const Part*>(o->getUserPointer());
                return !part->trigger && part->group != self;
            }
        };

        character.grounded_ = false;
        btVector3 at = start;
        for (int i = 0; i < kMoveIterations; ++i) {
            const btScalar length = motion.length();
            if (length < kMinMotion) break;
            const btTransform from(btQuaternion::getIdentity(), at);
            const btTransform to(btQuaternion::getIdentity(), at + motion);
            Sweep sweep(from.getOrigin(), to.getOrigin());
            sweep.self = &self;
            world.convexSweepTest(&capsule, from, to, sweep);
            if (!sweep.hasHit()) {
                at += motion;
                break;
            }
            const btVector3 direction = motion / length;
            btVector3 normal = sweep.m_hitNormalWorld.normalized();
            if (normal.dot(direction) > 0) normal = -normal;
            const btScalar travel =
                std::max(btScalar(0), sweep.m_closestHitFraction * length - character.skinWidth);
            at += direction * travel;
            if (normal.y() >= groundCos) character.grounded_ = true;
            // What is left slides along the surface.
            motion = direction * (length - travel);
            motion -= normal * motion.dot(normal);
        }
        return at;
    }
};

Physics3D::Physics3D(Game& game) : impl_(std::make_unique<Impl>(game)) {}
Physics3D::~Physics3D() = default;

std::vector<Collider*> Physics3D::overlapSphere(Vec3 center, float radius) {
    return impl_->overlapSphere(center, radius);
}

std::optional<RaycastHit> Physics3D::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    return impl_->raycast(origin, direction, maxDistance);
}

void Physics3D::objectMoved(SceneObject& object) {
    // A scene without 3D colliders or bodies (the 2D arcade) has nothing to bring up to date;
    // a collider attached later is placed at its object's pose then.
    if (impl_->parts.empty() && impl_->bodies.empty()) return;
    impl_->list(object);
}

void Physics3D::step(float seconds) {
    impl_->step(seconds, gravity);
}

// ---- colliders ---------------------------------------------------------------------------

void Collider::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    game().physics3d().impl_->setPresent(*this, enabled);
}

void Collider::onAttach() {
    game().physics3d().impl_->attach(*this, this);
}

void Collider::onObjectActivity(bool active) {
    game().physics3d().impl_->setPresent(*this, active);
}

void Collider::onRemove() {
    game().physics3d().impl_->remove(*this);
}

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    describeCollider(c);
    c.field("size", &BoxCollider::size, kShapeSizes);
}
TAPFALL_REGISTER(BoxCollider)

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
    describeCollider(c);
    c.field("radius", &SphereCollider::radius, kShapeSizes);
}
TAPFALL_REGISTER(SphereCollider)

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
    describeCollider(c);
    c.field("radius", &CapsuleCollider::radius, kShapeSizes);
    c.field("height", &CapsuleCollider::height, kShapeSizes);
}
TAPFALL_REGISTER(CapsuleCollider)

// ---- bodies ------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const {
    const btRigidBody* body = game().physics3d().impl_->dynamicRigid(*this);
    return body ? fromBt(body->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 velocity) {
    if (btRigidBody* body = game().physics3d().impl_->dynamicRigid(*this))
        body->setLinearVelocity(toBt(velocity));
}

void Rigidbody::addForce(Vec3 force) {
    if (btRigidBody* body = game().physics3d().impl_->dynamicRigid(*this))
        body->applyCentralForce(toBt(force));
}

void Rigidbody::onAttach() {
    Physics3D& physics = game().physics3d();
    physics.hadBodies_ = true;
    Physics3D::Impl& world = *physics.impl_;
    world.bodies[this].rigidbody = this;
    world.list(object());
}

void Rigidbody::onObjectActivity(bool active) {
    Physics3D::Impl& world = *game().physics3d().impl_;
    if (!active)
        if (const auto it = world.bodies.find(this); it != world.bodies.end())
            world.removeRigid(it->second);
    world.list(object());
}

void Rigidbody::onRemove() {
    Physics3D::Impl& world = *game().physics3d().impl_;
    // Its colliders, on its object and below, left the world when they went inactive.
    const auto it = world.bodies.find(this);
    if (it == world.bodies.end()) return;
    world.removeRigid(it->second);
    world.bodies.erase(it);
}

void Rigidbody::describe(ClassBuilder<Rigidbody>& c) {
    c.field("isKinematic", &Rigidbody::isKinematic);
    c.field("useGravity", &Rigidbody::useGravity);
    c.field("mass", &Rigidbody::mass, kMasses);
}
TAPFALL_REGISTER(Rigidbody)

// ---- the character mover -----------------------------------------------------------------

void CharacterController::Move(Vec3 motion) {
    Physics3D::Impl& world = *game().physics3d().impl_;
    world.sync();
    const btVector3 start = toBt(object().transformPoint(center));
    const btVector3 end = world.move(*this, start, toBt(motion));
    object().setPosition(object().position() + fromBt(end - start));
}

void CharacterController::onAttach() {
    game().physics3d().impl_->attach(*this, nullptr);
}

void CharacterController::onObjectActivity(bool active) {
    game().physics3d().impl_->setPresent(*this, active);
}

void CharacterController::onRemove() {
    game().physics3d().impl_->remove(*this);
}

void CharacterController::describe(ClassBuilder<CharacterController>& c) {
    c.field("radius", &CharacterController::radius, kShapeSizes);
    c.field("height", &CharacterController::height, kShapeSizes);
    c.field("center", &CharacterController::center);
    c.field("skinWidth", &CharacterController::skinWidth);
    c.field("slopeLimit", &CharacterController::slopeLimit);
}
TAPFALL_REGISTER(CharacterController)

} // namespace tapfall
