#pragma once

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
    // Whether the folded form of `text` is the text with its ASCII capitals lowered: a text of
    // ASCII alone, outside the Turkic rules (which fold I to a dotless i). Such a text is searched
    // where it stands, with containsFoldedAscii, and never folded into a copy.
    bool foldsByLoweringAscii(std::string_view text) const;

private:
    bool m_turkic;
};

// Whether folded `haystack` contains folded `needle` as whole characters: a match that would end
// inside a character (before a combining mark, say) does not count. An empty needle is found
// everywhere.
bool containsFolded(std::string_view haystack, std::string_view needle);

// Whether ASCII `text`, its capitals lowered, contains folded `needle`: what containsFolded
// would answer for the text's folded form, found without making it. A needle holding capitals or
// anything beyond ASCII is in no such text.
bool containsFoldedAscii(std::string_view text, std::string_view needle);

}  // namespace kelvaro
