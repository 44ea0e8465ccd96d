#pragma once
// The timed routines that the proximity destroyers have in common.

#include "engine/assets.h"
#include "engine/routine.h"
#include "engine/scene_object.h"

namespace tapfall {

// An effect copy at the target's place and rotation (when there is an effect), then, one
// frame later, the target's destruction; a target already gone by then is left alone.
Routine destroyWithEffect(Game& game, const ObjectTemplate* effect, Ref<SceneObject> target);

// Jitters the destroyer on x and y by up to `magnitude` for `duration` seconds around its
// local position at the start, then puts it back there. A shake begun during another takes
// the displaced position as its rest. Both values are read anew at every step.
Routine shake(SceneObject& destroyer, const float& duration, const float& magnitude);

} // namespace tapfall
