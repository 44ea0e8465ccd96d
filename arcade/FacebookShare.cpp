/*
 * Registers the first copy of a settings holder as the class instance and keeps its object across
 * scene loads. A later copy fails to register, so it is not kept alive; the settings themselves
 * come from the scene data.
 */
#include "arcade/FacebookShare.h"

#include "engine/field_codec.h"
#include "engine/game.h"

namespace tapfall {

void FacebookShare::describe(ClassBuilder<FacebookShare>& c) {
    c.field("shareLinkAndroid", &FacebookShare::shareLinkAndroid);
    c.field("shareLinkiOS", &FacebookShare::shareLinkiOS);
    c.field("shareTitle", &FacebookShare::shareTitle);
    c.field("shareDescription", &FacebookShare::shareDescription);
}
TAPFALL_REGISTER(FacebookShare)

Ref<FacebookShare>& FacebookShare::instance(Game& game) {
    return game.classInstance<FacebookShare>();
}

void FacebookShare::onCreate() {
    if (game().registerInstance(*this)) keepAlive(object());
}

} // namespace tapfall
