#pragma once
// What the frame needs of a physics world (3D or 2D). Each world takes in the moves that
// scripts make through transforms, steps, writes the poses of its dynamic bodies back to
// their objects, and hands its trigger and contact reports to the game. It also says what of
// the scene data both physics libraries can take.

#include "engine/registry.h"

namespace tapfall {

// A shape's size in the scene data (a box's size, a radius, a height): its magnitude counts, up
// to a million. A shape that its object's scale makes larger is made with a half-width, radius or
// height of a million.
inline constexpr FieldRange kShapeSizes{-1e6, 1e6};
// A body's mass: up to a billion; below the least mass a library takes (Box2D 1e-6, Bullet
// 1e-3), that least. So the density a library works out from mass and size stays a number.
inline constexpr FieldRange kMasses{0, 1e9};

class SceneObject;

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    // The object (and so its children) was moved through its transform. Cheap: the world
    // remembers it and brings its colliders up to date before its next step or query.
    virtual void objectMoved(SceneObject& object) = 0;
    // One fixed step of `seconds` of game time.
    virtual void step(float seconds) = 0;
    // Whether the world has had a body or collider since it was made. Until then a move is
    // nothing to it, and the game does not tell it of moves: one test in place of a call for
    // each move, which in the browser was a good part of the turning scene's frame
    // (bench/web/step-ratio.mjs).
    bool hadBodies() const { return hadBodies_; }

protected:
    bool hadBodies_ = false;
};

} // namespace tapfall
