#pragma once
// The engine's face: everything a game script includes.

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/ui.h"
