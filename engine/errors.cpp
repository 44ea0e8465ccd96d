/*
 * Builds the message for the checked at() templates, keeping the string work out of them.
 */
#include "engine/errors.h"

namespace tapfall {

void throwIndexError(std::size_t index, std::size_t size) {
    throw IndexError("index " + std::to_string(index) + " is out of range for " +
                     std::to_string(size) + " elements");
}

} // namespace tapfall
