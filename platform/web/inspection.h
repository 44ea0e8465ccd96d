#pragma once
// What the page's console may ask the running game, for the browser tests and for a developer
// with the browser's tools open: the scene it shows, where a UI element is (on the canvas, and
// on the screen), where an object is in the world, what a label says, and how long its frames
// take; and the saved files, exported and checked for an import (docs/web.md, "Moving the saves").
// Exported to JavaScript as tapfall_scene, tapfall_rect, tapfall_screen_rect, tapfall_position,
// tapfall_text, tapfall_frame_ms, tapfall_export_saves and tapfall_check_saves (Module.ccall).

namespace tapfall {

class Game;

// The game the calls look at, or null once it has ended.
void inspectGame(Game* game);

// One frame's work in milliseconds: the game's step and its drawing, without the wait for the
// next animation frame. The first one also tells the page that a frame has been drawn.
void recordFrame(double milliseconds);

} // namespace tapfall
