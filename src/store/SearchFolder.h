#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvaro {

// Brings texts into the one form in which the history search compares them: canonically
// composed (NFC), so that a precomposed letter and the letter with a combining accent are the
// same, and case-folded, so that letter case does not matter while accents still do. Turkish
// and Azerbaijani fold the dotted and dotless i by their own rules.
class SearchFolder {
public:
    explicit SearchFolder(bool turkic = false) : m_turkic(turkic) {}
    // Turkic rules when the user's locale (ICU's default, from LANG and LC_ALL) is Turkish or
    // Azerbaijani.
    static SearchFolder forDefaultLocale();

    bool turkic() const { return m_turkic; }
    std::string fold(std::string_view text) const;

private:
    bool m_turkic;
};

// Whether folded `haystack` contains folded `needle` as whole characters: a match that would end
// inside a character (before a combining mark, say) does not count. An empty needle is found
// everywhere.
bool containsFolded(std::string_view haystack, std::string_view needle);

// The pairs of adjacent bytes found in some folded texts, kept as a small Bloom filter. A text
// that lacks any pair of the query cannot contain it, so a search can pass over most texts
// without reading them; a text that has them all is searched as usual.
class BytePairFilter {
public:
    void add(std::string_view folded);
    // Whether every pair of `query` may be present here (always so for a query of one byte).
    bool mayContainAll(const BytePairFilter& query) const {
        for (std::size_t i = 0; i < m_bits.size(); ++i) {
            if ((m_bits[i] & query.m_bits[i]) != query.m_bits[i]) return false;
        }
        return true;
    }

private:
    std::array<std::uint64_t, 16> m_bits{};
};

}  // namespace kelvaro
