#pragma once
// Where a UI element sits on the canvas. The canvas is the portrait reference screen of
// 1080 × 1920 units, scaled to fit the real screen; x points right and y points up, with
// the origin at the lower-left corner.

#include "engine/math.h"

namespace tapfall {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

struct UiRect {
    // Anchors: fractions of the parent's rectangle. Equal anchors pin the element to one
    // point of the parent; different anchors stretch it between two points.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of the element that sits at `position`, as fractions of its own size.
    Vec2 pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchors' reference point, in canvas units.
    Vec2 position;
    // Size in canvas units, added to the span between the anchors.
    Vec2 size{100, 100};

    // The element's rectangle inside its parent's rectangle.
    Rect resolve(const Rect& parent) const {
        const float left = parent.x + parent.width * anchorMin.x;
        const float right = parent.x + parent.width * anchorMax.x;
        const float bottom = parent.y + parent.height * anchorMin.y;
        const float top = parent.y + parent.height * anchorMax.y;
        const float width = right - left + size.x;
        const float height = top - bottom + size.y;
        const float refX = left + (right - left) * pivot.x;
        const float refY = bottom + (top - bottom) * pivot.y;
        return {refX + position.x - width * pivot.x, refY + position.y - height * pivot.y, width,
                height};
    }
};

} // namespace tapfall
