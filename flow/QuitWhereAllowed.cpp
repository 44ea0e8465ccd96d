/*
 * Reads canQuit once, in onStart; where it is true the object is left untouched.
 */
#include "flow/QuitWhereAllowed.h"

#include "engine/device.h"

namespace tapfall {

void QuitWhereAllowed::describe(ClassBuilder<QuitWhereAllowed>&) {}
TAPFALL_REGISTER(QuitWhereAllowed)

void QuitWhereAllowed::onStart() {
    if (!device().canQuit) object().setActive(false);
}

} // namespace tapfall
