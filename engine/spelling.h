#pragma once
// "Did you mean …": the closest of a list of names to one that was misspelt, by edit distance,
// for the loader's and the content check's messages. Only a name near enough to be the one
// meant is offered, so a wholly wrong name gets no guess.

#include <string>
#include <string_view>
#include <vector>

namespace tapfall {

// The edits (a character put in, left out, changed, or two swapped) from one text to the other,
// counting UTF-8 bytes; letter case differences count half, rounded up.
std::size_t editDistance(std::string_view a, std::string_view b);

// "; did you mean \"NAME\"?" for the closest candidate within reach of `word`, else "".
std::string didYouMean(std::string_view word, const std::vector<std::string_view>& candidates);

} // namespace tapfall
