#pragma once
// What the page's console may ask the running game, for the browser tests and for a developer
// with the browser's tools open: the scene it shows, where a UI element is, what a label says.
// Exported to JavaScript as tapfall_scene, tapfall_rect and tapfall_text (Module.ccall).

namespace tapfall {

class Game;

// The game the calls look at, or null once it has ended.
void inspectGame(Game* game);

} // namespace tapfall
