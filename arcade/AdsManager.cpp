#include "arcade/AdsManager.h"

namespace tapfall {

TAPFALL_REGISTER(AdsManager)

} // namespace tapfall
