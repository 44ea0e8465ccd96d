#pragma once
// 3D physics through Bullet: colliders on scene objects (box, sphere, capsule), rigid bodies
// (none: static; kinematic: moved by its transform; dynamic: under gravity, solid), trigger
// and contact reports, the overlap-sphere query, the raycast and the character mover.
//
// Bodies. A collider belongs to the body of the nearest object, itself or an ancestor, that
// carries a Rigidbody or a CharacterController, as designers know it from common engines;
// without one it is static (scripts may still move it through its transform). The solid
// colliders of a dynamic body move as one shape; its triggers follow it. Colliders of one body
// never touch each other.
//
// Reports. Two colliders (a character mover's capsule counts as a solid collider) form a pair
// while their shapes touch: at most 1 mm apart in a fresh narrowphase test (Bullet's
// contactPairTest) of each broadphase pair, at the poses after each step. A pair only reports when
// at least one side belongs to a body (kinematic or dynamic) or a character mover: a static trigger
// resting on a static floor reports nothing. Pairs are kept per pair of colliders. A new pair where
// either side is a trigger reports TriggerEnter, and TriggerExit once it stops touching; a new pair
// of two solid colliders reports Contact. A collider that leaves the world (disabled, its object
// inactive or destroyed) ends its pairs at once: the other side of each trigger pair hears
// TriggerExit then, the leaving side hears nothing more.
//
// Moves. Moves through transforms, attachments and enablings are remembered cheaply and
// brought into the world at the start of the next step, query or character move. A
// collider's fields (size, radius, isTrigger, center) are read then too, so a change of them
// takes effect when its object next moves.

#include "engine/field_codec.h"
#include "engine/physics_world.h"

#include <memory>
#include <optional>
#include <vector>

namespace tapfall {

class Game;
class Physics3D;

// A collider's shape sits on its object's world pose, offset by `center` in the object's
// axes and scaled by the object's world scale.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

protected:
    void onAttach() override;
    void onObjectActivity(bool active) override;
    void onRemove() override;
    template <class T>
    static void describeCollider(ClassBuilder<T>& c) {
        c.field("enabled", &T::enabled_);
        c.field("isTrigger", &T::isTrigger);
        c.field("center", &T::center);
    }

    bool enabled_ = true;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    static void describe(ClassBuilder<BoxCollider>& c);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void describe(ClassBuilder<SphereCollider>& c);
};

// Upright along the object's y axis: `height` from end to end, caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    static void describe(ClassBuilder<CapsuleCollider>& c);
};

// Makes the colliders of its object (and of its children without a body of their own) one
// body. Without it they are static.
class Rigidbody : public Component {
public:
    bool isKinematic = false; // moved only by its transform
    bool useGravity = true;
    float mass = 1;

    // A dynamic body's; a kinematic or inactive one has none and ignores these.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // A force applied through the next physics step.
    void addForce(Vec3 force);

    static void describe(ClassBuilder<Rigidbody>& c);

protected:
    void onAttach() override;
    void onObjectActivity(bool active) override;
    void onRemove() override;
};

// The character mover: a capsule moved by a displacement, stopped by and slid along solid
// colliders, entering trigger volumes as it goes.
class CharacterController : public Component {
public:
    float radius = 0.5f;
    float height = 2;
    Vec3 center;
    float skinWidth = 0.02f;
    float slopeLimit = 45; // degrees: steeper surfaces are walls, not ground

    // Moves by `motion` (world units) at once, swept against the solid colliders of other
    // bodies (not triggers): stopped skinWidth short of what it hits, then slid along it, a
    // few times. The capsule stays upright whatever the object's rotation; the object's
    // position follows. Trigger volumes see it where the move ended, at the next step.
    void Move(Vec3 motion);
    // Whether the last Move met a surface at most slopeLimit away from level.
    bool isGrounded() const { return grounded_; }

    static void describe(ClassBuilder<CharacterController>& c);

protected:
    void onAttach() override;
    void onObjectActivity(bool active) override;
    void onRemove() override;

private:
    friend class Physics3D;
    bool grounded_ = false;
};

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class Physics3D : public PhysicsWorld {
public:
    explicit Physics3D(Game& game);
    ~Physics3D() override;

    Vec3 gravity{0, -9.81f, 0};

    // Every enabled collider on an active object that touches the sphere, triggers included,
    // each once, in the order the colliders were attached (stable from frame to frame). A
    // character mover's capsule is not a collider: queries do not see it.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius);
    // The nearest enabled collider on an active object hit by the ray within maxDistance,
    // triggers included.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance);

    void objectMoved(SceneObject& object) override;
    void step(float seconds) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tapfall
