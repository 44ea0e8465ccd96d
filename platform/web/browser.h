#pragma once
// What the game asks of the page it runs in: the network state the browser reports, whether
// the browser refused to keep the saved files, and the page's messages for a game that ended
// or could not start. The page's side of these lives in page/game.js.

#include "engine/device.h"

#include <string>

namespace tapfall {

// From navigator.onLine and, where the browser tells it, the connection's type: a phone's data
// link is the carrier's network, anything else online the local one.
Reachability browserReachability();

// True when the browser would not keep the saved files (a private window, no quota): the game
// plays on with them in memory, and the page has said so once on screen.
bool browserStorageRefused();

// The page shows that the game has ended (the start menu's quit button), or why it could not
// start, in place of the canvas.
void showGameEnded();
void showStartFailure(const std::string& why);

// A recorded session (?record=NAME): the page shows a button that downloads the recording so
// far under that name, and, when the game ends, downloads the whole of it.
void offerRecording(const std::string& fileName);
void downloadRecording(const std::string& fileName, const std::string& text);

// Asks the page to write the saved files through to the browser's storage now.
void persistSavedFiles();

} // namespace tapfall
