/*
 * Measures how far apart two names are and offers the nearest candidate for a misspelt one.
 * didYouMean scores each candidate with editDistance and returns the tail of a message, or an
 * empty string when none is near enough.
 */
#include "engine/spelling.h"

#include <algorithm>
#include <cctype>

namespace tapfall {

std::size_t editDistance(std::string_view a, std::string_view b) {
    // Costs doubled, so that a difference of letter case alone can cost one half.
    const auto change = [](char x, char y) -> std::size_t {
        if (x == y) return 0;
        const auto lower = [](char c) {
            return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        };
        return lower(x) == lower(y) ? 1 : 2;
    };
    // Three rows of the table are enough: a swap of neighbours looks back two rows, the other
    // edits one.
    std::vector<std::size_t> before2(b.size() + 1), before(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        before[j] = 2 * j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = 2 * i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            row[j] = std::min(
                {before[j] + 2, row[j - 1] + 2, before[j - 1] + change(a[i - 1], b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before2[j - 2] + 2);
        }
        std::swap(before2, before);
        std::swap(before, row);
    }
    // Halving rounds up, so a single case difference (cost 1) still gives 1 and never passes for
    // an exact match.
    return (before[b.size()] + 1) / 2;
}

std::string didYouMean(std::string_view word, const std::vector<std::string_view>& candidates) {
    // Within reach: a third of the word's length, at least one edit and at most three.
    const std::size_t reach = std::clamp<std::size_t>(word.size() / 3, 1, 3);
    std::string_view best;
    std::size_t bestDistance = reach + 1;
    for (const std::string_view c : candidates) {
        const std::size_t d = editDistance(word, c);
        // Distance 0 is the word itself, which is no suggestion; on a tie the earlier candidate
        // stays.
        if (d > 0 && d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best.empty() ? "" : "; did you mean \"" + std::string(best) + "\"?";
}

} // namespace tapfall
