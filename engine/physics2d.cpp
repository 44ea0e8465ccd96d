#include "engine/physics2d.h"

#include "engine/game.h"

namespace tapfall {

struct Physics2D::Impl {};

Physics2D::Physics2D(Game&) : impl_(std::make_unique<Impl>()) {}
Physics2D::~Physics2D() = default;
std::vector<Collider2D*> Physics2D::overlapPoint(Vec2) {
    return {};
}
void Physics2D::objectMoved(SceneObject&) {}
void Physics2D::step(float) {}

void Collider2D::setEnabled(bool enabled) {
    enabled_ = enabled;
}
void Collider2D::onAttach() {}
void Collider2D::onObjectActivity(bool) {}
void Collider2D::onRemove() {}

void BoxCollider2D::describe(ClassBuilder<BoxCollider2D>& c) {
    describeCollider(c);
    c.field("size", &BoxCollider2D::size);
}
TAPFALL_REGISTER(BoxCollider2D)

void CircleCollider2D::describe(ClassBuilder<CircleCollider2D>& c) {
    describeCollider(c);
    c.field("radius", &CircleCollider2D::radius);
}
TAPFALL_REGISTER(CircleCollider2D)

void Rigidbody2D::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
}
Vec2 Rigidbody2D::velocity() const {
    return {};
}
void Rigidbody2D::setVelocity(Vec2) {}
void Rigidbody2D::AddForce(Vec2, ForceMode2D) {}
void Rigidbody2D::onAttach() {}
void Rigidbody2D::onObjectActivity(bool) {}
void Rigidbody2D::onRemove() {}
void Rigidbody2D::describe(ClassBuilder<Rigidbody2D>& c) {
    c.field("mass", &Rigidbody2D::mass);
    c.field("gravityScale", &Rigidbody2D::gravityScale);
    c.field("isKinematic", &Rigidbody2D::kinematic_);
}
TAPFALL_REGISTER(Rigidbody2D)

} // namespace tapfall
