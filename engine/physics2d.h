#pragma once
// 2D physics through Box2D: rigid bodies under gravity with forces and a kinematic switch,
// box and circle colliders with an enabled flag and a trigger flag, and trigger reports.
// Bodies move in the x-y plane of their objects' world positions; rotation is about z.

#include "engine/field_codec.h"
#include "engine/physics_world.h"

#include <memory>
#include <vector>

namespace tapfall {

class Game;
class Physics2D;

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
    float mass = 1;
    float gravityScale = 1;

    bool isKinematic() const { return kinematic_; }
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
    bool kinematic_ = false;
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
    std::unique_ptr<Impl> impl_;
};

} // namespace tapfall
