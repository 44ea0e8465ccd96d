#pragma once
// The engine's face: everything a game script includes.

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/physics2d.h"
#include "engine/physics3d.h"
#include "engine/render.h"
#include "engine/ui.h"
