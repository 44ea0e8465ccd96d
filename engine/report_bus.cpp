/*
 * Queued reports are replayed in the order they came, first to one object's scripts and then to
 * the other's, with each handler run through the error guard.
 */
#include "engine/report_bus.h"

#include "engine/error_guard.h"
#include "engine/script_lists.h"

namespace tapfall {

void ReportBus::queue(ReportKind kind, SceneObject& a, SceneObject& b) {
    reports_.push_back({kind, &a, &b});
}

void ReportBus::deliver(ReportKind kind, SceneObject& to, SceneObject& other) {
    const auto& components = to.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* s = dynamic_cast<Script*>(components[i].get());
        // Checked right before each call, so a script that an earlier handler disabled or
        // destroyed no longer hears this report.
        if (!s || ScriptLists::isDestroyed(*s) || !s->isActiveAndEnabled()) continue;
        switch (kind) {
        case ReportKind::TriggerEnter:
            guard_.guard(*s, "onTriggerEnter", [&] { s->onTriggerEnter(other); });
            break;
        case ReportKind::TriggerExit:
            guard_.guard(*s, "onTriggerExit", [&] { s->onTriggerExit(other); });
            break;
        case ReportKind::Contact:
            guard_.guard(*s, "onContact", [&] { s->onContact(other); });
            break;
        }
    }
}

void ReportBus::deliverQueued() {
    // The queue is emptied before any handler runs: a report queued by a handler goes into the
    // fresh reports_ and cannot disturb this loop.
    auto reports = std::move(reports_);
    reports_.clear();
    for (const Report& r : reports) {
        SceneObject* a = r.a.get();
        SceneObject* b = r.b.get();
        if (!a || !b) continue;
        deliver(r.kind, *a, *b);
        deliver(r.kind, *b, *a);
    }
}

} // namespace tapfall
