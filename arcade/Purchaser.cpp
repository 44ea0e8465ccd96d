#include "arcade/Purchaser.h"

namespace tapfall {

TAPFALL_REGISTER(Purchaser)

} // namespace tapfall
