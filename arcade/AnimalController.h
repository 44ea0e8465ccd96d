#pragma once
// An animal in flight: a pool copy that the spawner places and activates with applyForce set.
// Each physics step it launches itself once, straight up, keeps its collider on only while it
// falls (so only a falling animal can be caught), goes back to its pool below the play area,
// and freezes in place once the game is over. Its first child shows the look that the
// manager's textureStyle picks, chosen when the animal first starts.

#include "engine/assets.h"
#include "engine/physics2d.h"
#include "engine/registry.h"

#include <vector>

namespace tapfall {

class AnimalController : public Script {
public:
    // The class-wide field: the first live animal; a later one does not replace it.
    static Ref<AnimalController>& instance(Game& game);

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    static void describe(ClassBuilder<AnimalController>& c);

    // Below this height an animal has left the play area.
    static constexpr float kFloor = -9;

private:
    int maxUpForce = 700; // exclusive
    int minUpForce = 550;
    Ref<Rigidbody2D> myBody;
    Ref<Collider2D> objectCollider;

public:
    bool applyForce = false; // a launch is pending: set by the spawner, not by the scene data

private:
    std::vector<const Sprite*> img; // indexed by the manager's textureStyle
};

} // namespace tapfall
