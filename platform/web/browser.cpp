/*
 * Forwards the game's requests to functions on the page's Module object, through small JavaScript
 * bodies compiled in with EM_JS. Only numbers and pointers cross that border, so answers come back
 * as ints that are turned into an enum or a bool here.
 */
#include "platform/web/browser.h"

#include <emscripten.h>

namespace tapfall {

namespace {
// 0 offline, 1 on a phone's data link, 2 any other connection.
EM_JS(int, pageNetworkState, (), { return Module.tapfallNetworkState(); });
EM_JS(int, pageStorageRefused, (), { return Module.tapfallStorageRefused() ? 1 : 0; });
EM_JS(void, pageShowEnded, (), { Module.tapfallShowEnded(); });
// The pointer belongs to the caller's string, so UTF8ToString makes a JavaScript copy of the text
// before the page gets it.
EM_JS(void, pageShowFailure, (const char* why), { Module.tapfallShowFailure(UTF8ToString(why)); });
EM_JS(void, pagePersist, (), { Module.tapfallPersist(); });
EM_JS(void, pageOfferRecording, (const char* name),
      { Module.tapfallOfferRecording(UTF8ToString(name)); });
EM_JS(void, pageDownload, (const char* name, const char* text),
      { Module.tapfallDownload(UTF8ToString(name), UTF8ToString(text)); });
} // namespace

Reachability browserReachability() {
    switch (pageNetworkState()) {
    case 0:
        return Reachability::NotReachable;
    case 1:
        return Reachability::ViaCarrierDataNetwork;
    // Any value but 0 and 1 lands here, so an unexpected number counts as online.
    default:
        return Reachability::ViaLocalAreaNetwork;
    }
}

bool browserStorageRefused() {
    return pageStorageRefused() != 0;
}

void showGameEnded() {
    pageShowEnded();
}

void showStartFailure(const std::string& why) {
    pageShowFailure(why.c_str());
}

void offerRecording(const std::string& fileName) {
    pageOfferRecording(fileName.c_str());
}

void downloadRecording(const std::string& fileName, const std::string& text) {
    pageDownload(fileName.c_str(), text.c_str());
}

void persistSavedFiles() {
    pagePersist();
}

} // namespace tapfall
