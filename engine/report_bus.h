#pragma once
// The physics-report bus: the physics worlds queue their trigger and contact reports while
// they step, and the bus tells the scripts on both objects once the worlds have stepped, so
// that no script runs inside a world's step.

#include "engine/entity.h"

#include <vector>

namespace tapfall {

class ErrorGuard;
class SceneObject;

// A trigger or contact report of a physics world, for the scripts on both objects.
enum class ReportKind { TriggerEnter, TriggerExit, Contact };

class ReportBus {
public:
    explicit ReportBus(ErrorGuard& guard) : guard_(guard) {}

    void queue(ReportKind kind, SceneObject& a, SceneObject& b);
    // Tells the scripts on `to` at once.
    void deliver(ReportKind kind, SceneObject& to, SceneObject& other);
    // Tells both sides of every queued report whose objects are both still there. Handlers
    // may cause more reports; those wait for the next call.
    void deliverQueued();

private:
    struct Report {
        ReportKind kind;
        Ref<SceneObject> a, b;
    };

    ErrorGuard& guard_;
    std::vector<Report> reports_;
};

} // namespace tapfall
