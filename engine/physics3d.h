#pragma once
// 3D physics through Bullet: colliders on scene objects (box, sphere, capsule), rigid bodies
// (none: static; kinematic: moved by its transform; dynamic: under gravity, solid), trigger
// and contact reports, the overlap-sphere query, the raycast and the character mover.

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

// Makes the colliders of its object one body. Without it they are static.
class Rigidbody : public Component {
public:
    bool isKinematic = false; // moved only by its transform
    bool useGravity = true;
    float mass = 1;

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

    // Moves by `motion` (world units) at once; the object's position follows.
    void Move(Vec3 motion);
    // Whether the last Move ended standing on ground.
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

    // Every enabled collider on an active object that overlaps the sphere, triggers included,
    // each once, in the order the colliders were attached.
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
