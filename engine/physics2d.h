#pragma once
// 2D physics through Box2D: rigid bodies under gravity with forces and a kinematic switch,
// box and circle colliders with an enabled flag and a trigger flag, and trigger reports.
// Bodies move in the x-y plane of their objects' world positions; rotation is about z.
//
// Bodies. An object with a Rigidbody2D is one body, dynamic or kinematic, made of the 2D
// colliders on that object; 2D colliders on an object without one are a static body (also on
// a child of a body's object: colliders do not join a parent's body). After each step the
// poses of dynamic bodies, and of kinematic bodies moving under their own velocity, are
// written back to their objects; the objects keep their z and any tilt out of the plane.
//
// Moves. A script that moves an object through its transform teleports its body (and those of
// its children) before the next step or query, keeping its velocity. That holds for
// kinematic bodies too: a kinematic body moved this way pushes dynamic bodies out of its way
// by overlap correction alone, handing on no velocity; one that should shove bodies is moved
// with setVelocity instead.
//
// Activity. An inactive object's body leaves the world and keeps its state: back in the
// world at its object's current transform, it goes on with the velocity it had (a pooled
// object that should start at rest is given velocity zero by its script).
//
// Reports, queued during the step for the scripts on both objects:
// - Contact: two solid colliders begin to touch (at least one of the bodies dynamic). A body
//   switching kind starts its contacts afresh: a pair still touching reports again.
// - TriggerEnter / TriggerExit: two colliders, at least one a trigger, begin or end to
//   overlap, when at least one of the two objects has a Rigidbody2D, dynamic or kinematic.
//   So a kinematic pipe over dynamic animals reports, and so does a dynamic or kinematic
//   mover entering a trigger on a static object; two objects without bodies never do.
//   (Box2D pairs sensors only with dynamic bodies, so the world finds trigger overlaps
//   itself after each step, with Box2D's broad phase and overlap test.)
// - A collider that leaves the world (disabled, its object inactive or destroyed) ends its
//   pairs silently, for both objects. Back in the world while still overlapping, it enters
//   again.
//
// Shapes scale with their object's world scale (a circle's radius with the larger of x and y)
// and have Box2D's default friction (0.2) and no bounce. Collider fields (size, radius, offset,
// isTrigger) are read when the collider enters the world and when its object's world scale
// changes; mass and gravityScale whenever the body is brought up to date after a change of
// its colliders, its activity or its kind. Changes of colliders and activity are gathered
// and applied before the next step or query.

#include "engine/field_codec.h"
#include "engine/physics_world.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tapfall {

class Game;
class Physics2D;
struct Body2D; // the world's record of one object's body

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;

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
        c.field("offset", &T::offset);
    }

    bool enabled_ = true;

private:
    friend class Physics2D;
    Body2D* body_ = nullptr;  // while attached
    std::uint64_t order_ = 0; // attach order
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    static void describe(ClassBuilder<BoxCollider2D>& c);
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void describe(ClassBuilder<CircleCollider2D>& c);
};

enum class ForceMode2D { Force, Impulse };

// Makes the 2D colliders of its object one body. Without it they are static.
class Rigidbody2D : public Component {
public:
    float mass = 1; // above 0
    float gravityScale = 1;

    bool isKinematic() const { return kinematic_; }
    // Takes effect at once. A body turning kinematic stops where it is.
    void setKinematic(bool kinematic);
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    // Force: applied through the next physics step. Impulse: a change of momentum at once.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    static void describe(ClassBuilder<Rigidbody2D>& c);

protected:
    void onAttach() override;
    void onObjectActivity(bool active) override;
    void onRemove() override;

private:
    friend class Physics2D;
    bool kinematic_ = false;
    Body2D* body_ = nullptr; // while attached
};

class Physics2D : public PhysicsWorld {
public:
    explicit Physics2D(Game& game);
    ~Physics2D() override;

    Vec2 gravity{0, -9.81f};

    // Every enabled 2D collider on an active object that contains the point, in the order the
    // colliders were attached.
    std::vector<Collider2D*> overlapPoint(Vec2 point);

    void objectMoved(SceneObject& object) override;
    void step(float seconds) override;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    struct Impl;
    static Impl& of(const Component& component);
    std::unique_ptr<Impl> impl_;
};

} // namespace tapfall
