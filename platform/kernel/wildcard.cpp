/*
 * Walks the name once from left to right without recursion; a mismatch after a star goes back to
 * that star and lets it take one unit more.
 */
#include "platform/kernel/wildcard.h"

#include "platform/kernel/unicode.h"

namespace handheld {

bool wildcard_match(std::u16string_view pattern, std::u16string_view name) {
    if (pattern == u"*.*")
        pattern = u"*";
    // Greedy matching with one backtrack point: the last star seen.
    size_t p = 0, n = 0;
    size_t star = std::u16string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || fold_case(pattern[p]) == fold_case(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (star != std::u16string_view::npos) {
            // For "*ab" against "aab", 'b' fails on the second 'a'; resume becomes 1 and "ab" then
            // matches from there.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace handheld
