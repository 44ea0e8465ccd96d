/*
 * Registers a script type that has no fields or operations.
 */
#include "panels/ClickHideAndShow.h"

namespace tapfall {

void ClickHideAndShow::describe(ClassBuilder<ClickHideAndShow>&) {}
TAPFALL_REGISTER(ClickHideAndShow)

} // namespace tapfall
