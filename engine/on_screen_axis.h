#pragma once
// An on-screen control for a named input axis (a touch screen has no keys): while the
// pointer that went down on its object is held, the axis reads `value` more. Put it on a UI
// object that the pointer can press, one with a Button or a Panel, or on a parent of one.

#include "engine/field_codec.h"

#include <string>
#include <string_view>

namespace tapfall {

class OnScreenAxis : public Component {
public:
    std::string axis; // "Horizontal", "Vertical", ...
    float value = 1;  // added to the axis while held

    static void describe(ClassBuilder<OnScreenAxis>& c);
};

// What the controls held through `element` (the UI element the pointer went down on, or
// nullptr) add to the axis: those of the nearest object, itself or a parent, that has any.
float heldAxisValue(const SceneObject* element, std::string_view axis);

} // namespace tapfall
