#include "capture/ClipClassifier.h"

#include <unicode/uchar.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "capture/UnicodeText.h"

// The classifier runs on the main thread over every copied text, however long. Regular
// expressions over the whole text cost about 40 ms per megabyte, so the searches here are byte
// searches (every needle is ASCII, and an ASCII byte in UTF-8 is always that character, even next
// to ill-formed bytes); only the characters around a keyword found are decoded, to apply the rule
// of an ICU regular-expression word boundary exactly.

namespace kelvaro {

namespace {

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

bool contains(std::string_view text, char c) {
    return !text.empty() && std::memchr(text.data(), c, text.size()) != nullptr;
}

// Calls found(i) for every position i of byte c, in order, until it returns true.
template <typename Found>
bool anyPositionOf(std::string_view text, char c, Found found) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end;) {
        p = static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p)));
        if (p == nullptr) return false;
        if (found(static_cast<std::size_t>(p - begin))) return true;
        ++p;
    }
    return false;
}

constexpr bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
constexpr bool isAsciiWordCharacter(unsigned char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// "<", an optional "/", then an ASCII letter; the letters or digits after it cannot change
// whether there is a match.
bool hasMarkupTag(std::string_view t) {
    if (!contains(t, '<') || !contains(t, '>')) return false;
    const unsigned char* s = bytesOf(t);
    return anyPositionOf(t, '<', [&](std::size_t i) {
        std::size_t next = i + 1;
        if (next < t.size() && s[next] == '/') ++next;
        return next < t.size() && isAsciiLetter(s[next]);
    });
}

bool hasCodeMarker(std::string_view t) {
    static_assert(kCodeMarkers[0] == "{" && kCodeMarkers[1] == "}" && kCodeMarkers[2] == " -> " &&
                      kCodeMarkers[3] == " => " && kCodeMarkers[4] == "#include",
                  "the marker searches below are written for these markers");
    if (contains(t, '{') || contains(t, '}')) return true;
    const bool arrow = anyPositionOf(t, '>', [&](std::size_t i) {
        return i >= 2 && i + 1 < t.size() && t[i - 2] == ' ' && (t[i - 1] == '-' || t[i - 1] == '=') &&
               t[i + 1] == ' ';
    });
    if (arrow) return true;
    return anyPositionOf(t, '#', [&](std::size_t i) { return t.substr(i, 8) == "#include"; });
}

// --- Keywords as whole words --------------------------------------------------------------

// Candidate positions are found two bytes at a time: a keyword can start at i only if some
// keyword begins with t[i] and has t[i + 1] as its second byte.
struct KeywordTables {
    std::array<std::string_view, kCodeKeywords.size()> words{};
    std::array<bool, kCodeKeywords.size()> startsWithWordCharacter{};
    std::array<bool, kCodeKeywords.size()> endsWithWordCharacter{};
    std::array<std::uint16_t, 256> byFirstByte{};
    std::array<std::uint16_t, 256> bySecondByte{};
};

constexpr KeywordTables makeKeywordTables() {
    KeywordTables tables;
    for (std::size_t k = 0; k < kCodeKeywords.size(); ++k) {
        const std::string_view word = codeKeywordAsMatched(kCodeKeywords[k]);
        tables.words[k] = word;
        const auto first = static_cast<unsigned char>(word.front());
        const auto second = static_cast<unsigned char>(word[1]);
        const auto last = static_cast<unsigned char>(word.back());
        tables.startsWithWordCharacter[k] = isAsciiWordCharacter(first);
        tables.endsWithWordCharacter[k] = isAsciiWordCharacter(last);
        tables.byFirstByte[first] = static_cast<std::uint16_t>(tables.byFirstByte[first] | 1u << k);
        tables.bySecondByte[second] =
            static_cast<std::uint16_t>(tables.bySecondByte[second] | 1u << k);
    }
    return tables;
}

constexpr bool keywordsAreMatchable() {
    for (std::string_view keyword : kCodeKeywords) {
        const std::string_view word = codeKeywordAsMatched(keyword);
        if (word.size() < 2) return false;
        for (char c : word)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return kCodeKeywords.size() <= 16;
}
static_assert(keywordsAreMatchable(), "keywords must be ASCII, two bytes or longer, at most 16");

constexpr KeywordTables kKeywords = makeKeywordTables();

// Whether the nearest character before byte p that is neither Grapheme_Extend nor a format
// character is a word character; false at the start of the text.
bool wordCharacterBefore(std::string_view t, std::size_t p) {
    while (p > 0) {
        const auto byte = static_cast<unsigned char>(t[p - 1]);
        if (byte < 0x80) return isAsciiWordCharacter(byte);
        const char32_t c = unicode::decodePrevious(t, p);
        if (!unicode::isTransparentAtWordBoundary(c)) return unicode::isWordCharacter(c);
    }
    return false;
}

// A boundary at byte q, just after a keyword whose last character is (or is not) a word
// character. Before a Grapheme_Extend or format character there is none; at the end of the text
// the right side counts as no word character.
bool boundaryAfterKeyword(std::string_view t, std::size_t q, bool endsWithWordCharacter) {
    if (q >= t.size()) return endsWithWordCharacter;
    const auto byte = static_cast<unsigned char>(t[q]);
    if (byte < 0x80) return isAsciiWordCharacter(byte) != endsWithWordCharacter;
    const char32_t c = unicode::decodeNext(t, q);
    if (unicode::isTransparentAtWordBoundary(c)) return false;
    return unicode::isWordCharacter(c) != endsWithWordCharacter;
}

bool wholeKeywordAt(std::string_view t, std::size_t p, std::size_t k) {
    const std::string_view word = kKeywords.words[k];
    if (t.size() - p < word.size() || t.compare(p, word.size(), word) != 0) return false;
    // The keyword's first character is ASCII, so neither transparent nor absent: the boundary
    // before it is decided by the character before.
    if (wordCharacterBefore(t, p) == kKeywords.startsWithWordCharacter[k]) return false;
    return boundaryAfterKeyword(t, p + word.size(), kKeywords.endsWithWordCharacter[k]);
}

bool hasTwoCodeKeywords(std::string_view t) {
    const unsigned char* s = bytesOf(t);
    unsigned found = 0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        unsigned candidates = kKeywords.byFirstByte[s[i]] & kKeywords.bySecondByte[s[i + 1]];
        if (candidates == 0) [[likely]]
            continue;
        candidates &= ~found;
        while (candidates != 0) {
            const auto k = static_cast<std::size_t>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            if (wholeKeywordAt(t, i, k)) {
                found |= 1u << k;
                if (std::popcount(found) >= 2) return true;
            }
        }
    }
    return false;
}

// --- Emoji --------------------------------------------------------------------------------

// Every code point with Emoji_Presentation lies at or above U+231A (WATCH); below it only the
// Emoji property occurs, and only at or below U+238C, where it does not count.
constexpr char32_t kFirstEmojiCandidate = 0x231A;

bool isCountedEmoji(char32_t c) {
    if (c < kFirstEmojiCandidate) return false;
    const auto cp = static_cast<UChar32>(c);
    return u_hasBinaryProperty(cp, UCHAR_EMOJI_PRESENTATION) ||
           (c > 0x238C && u_hasBinaryProperty(cp, UCHAR_EMOJI));
}

}  // namespace

std::string_view trimWhitespaceAndNewlines(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!unicode::isWhitespaceOrNewline(unicode::decodeNext(text, next))) break;
        begin = next;
    }
    std::string_view rest = text.substr(begin);
    std::size_t end = rest.size();
    while (end > 0) {
        std::size_t previous = end;
        if (!unicode::isWhitespaceOrNewline(unicode::decodePrevious(rest, previous))) break;
        end = previous;
    }
    return rest.substr(0, end);
}

ClipType classifyClipText(std::string_view text) {
    const std::string_view t = trimWhitespaceAndNewlines(text);
    if (t.starts_with("http://") || t.starts_with("https://")) return ClipType::url;
    if (contains(t, '@') && contains(t, '.') && !contains(t, ' ')) {
        // Every character takes at least one byte, so a short text needs no counting.
        constexpr std::size_t kEmailCharacterLimit = 254;
        if (t.size() < kEmailCharacterLimit ||
            !unicode::hasAtLeastGraphemes(t, kEmailCharacterLimit))
            return ClipType::email;
    }
    // The remaining tests all answer code, so the cheap ones go first.
    if (hasCodeMarker(t) || hasMarkupTag(t) || hasTwoCodeKeywords(t)) return ClipType::code;
    return ClipType::plainText;
}

bool containsEmoji(std::string_view text) {
    const unsigned char* s = bytesOf(text);
    const std::size_t n = text.size();
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    std::size_t i = 0;
    while (i < n) {
        // No ASCII character counts, so ASCII is skipped sixteen bytes at a time.
        while (n - i >= 16) {
            std::uint64_t a = 0, b = 0;
            std::memcpy(&a, s + i, 8);
            std::memcpy(&b, s + i + 8, 8);
            if (((a | b) & kHighBits) != 0) break;
            i += 16;
        }
        while (i < n && s[i] < 0x80) ++i;
        if (i == n) break;
        if (isCountedEmoji(unicode::decodeNext(text, i))) return true;
    }
    return false;
}

}  // namespace kelvaro
