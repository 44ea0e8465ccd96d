#include "engine/physics3d.h"

#include "engine/game.h"

namespace tapfall {

struct Physics3D::Impl {};

Physics3D::Physics3D(Game&) : impl_(std::make_unique<Impl>()) {}
Physics3D::~Physics3D() = default;
std::vector<Collider*> Physics3D::overlapSphere(Vec3, float) {
    return {};
}
std::optional<RaycastHit> Physics3D::raycast(Vec3, Vec3, float) {
    return std::nullopt;
}
void Physics3D::objectMoved(SceneObject&) {}
void Physics3D::step(float) {}

void Collider::setEnabled(bool enabled) {
    enabled_ = enabled;
}
void Collider::onAttach() {}
void Collider::onObjectActivity(bool) {}
void Collider::onRemove() {}

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    describeCollider(c);
    c.field("size", &BoxCollider::size);
}
TAPFALL_REGISTER(BoxCollider)

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
    describeCollider(c);
    c.field("radius", &SphereCollider::radius);
}
TAPFALL_REGISTER(SphereCollider)

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
    describeCollider(c);
    c.field("radius", &CapsuleCollider::radius);
    c.field("height", &CapsuleCollider::height);
}
TAPFALL_REGISTER(CapsuleCollider)

Vec3 Rigidbody::velocity() const {
    return {};
}
void Rigidbody::setVelocity(Vec3) {}
void Rigidbody::addForce(Vec3) {}
void Rigidbody::onAttach() {}
void Rigidbody::onObjectActivity(bool) {}
void Rigidbody::onRemove() {}
void Rigidbody::describe(ClassBuilder<Rigidbody>& c) {
    c.field("isKinematic", &Rigidbody::isKinematic);
    c.field("useGravity", &Rigidbody::useGravity);
    c.field("mass", &Rigidbody::mass);
}
TAPFALL_REGISTER(Rigidbody)

void CharacterController::Move(Vec3 motion) {
    object().setPosition(object().position() + motion);
}
void CharacterController::onAttach() {}
void CharacterController::onObjectActivity(bool) {}
void CharacterController::onRemove() {}
void CharacterController::describe(ClassBuilder<CharacterController>& c) {
    c.field("radius", &CharacterController::radius);
    c.field("height", &CharacterController::height);
    c.field("center", &CharacterController::center);
    c.field("skinWidth", &CharacterController::skinWidth);
    c.field("slopeLimit", &CharacterController::slopeLimit);
}
TAPFALL_REGISTER(CharacterController)

} // namespace tapfall
