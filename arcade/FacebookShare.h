#pragma once
// The sharing settings, held for the whole run and used by nothing: the game shares nowhere. A
// registered instance kept alive across scene loads; the copy that comes with a reloaded scene
// removes its own object.

#include "engine/registry.h"

#include <string>

namespace tapfall {

class FacebookShare : public Script {
public:
    static Ref<FacebookShare>& instance(Game& game);

    void onCreate() override;
    static void describe(ClassBuilder<FacebookShare>& c);

private:
    std::string shareLinkAndroid;
    std::string shareLinkiOS;
    std::string shareTitle = "Link Title";
    std::string shareDescription = "Link Description";
};

} // namespace tapfall
