#include "capture/ClipClassifier.h"

#include <unicode/uchar.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "capture/UnicodeText.h"

// The classifier runs on the main thread over every copied text, however long, and eleven
// regular-expression searches over a text of ten megabytes take seconds. Here every needle is
// ASCII, and an ASCII byte in UTF-8 is always that character (even next to ill-formed bytes), so
// the text is searched as bytes, sixteen at a time; only around a keyword found are characters
// decoded, to apply the word-boundary rule of ICU regular expressions exactly.

namespace kelvaro {

namespace {

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

bool contains(std::string_view text, char c) {
    return !text.empty() && std::memchr(text.data(), c, text.size()) != nullptr;
}

constexpr bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
constexpr bool isAsciiWordCharacter(unsigned char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// --- Keywords as whole words --------------------------------------------------------------

// The keywords as matched, and which of them may start at a position, read from its first two
// bytes.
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

// The scan below compares a keyword's first three bytes in bulk and takes its first byte for a
// letter, which no marker starts with.
constexpr bool keywordsAreMatchable() {
    for (std::string_view keyword : kCodeKeywords) {
        const std::string_view word = codeKeywordAsMatched(keyword);
        if (word.size() < 3 || !isAsciiLetter(static_cast<unsigned char>(word[0]))) return false;
        for (char c : word)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return kCodeKeywords.size() <= 16;
}
static_assert(keywordsAreMatchable(), "keywords: ASCII, a letter first, three bytes or more");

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
    if (t.size() - p < word.size()) return false;
    for (std::size_t j = 2; j < word.size(); ++j)  // the first two bytes chose the keyword
        if (t[p + j] != word[j]) return false;
    // The keyword's first character is ASCII, so neither transparent nor absent: the boundary
    // before it is decided by the character before.
    if (wordCharacterBefore(t, p) == kKeywords.startsWithWordCharacter[k]) return false;
    return boundaryAfterKeyword(t, p + word.size(), kKeywords.endsWithWordCharacter[k]);
}

// --- The code tests in one pass -----------------------------------------------------------

// Sixteen bytes as one value; GCC and Clang compile the operations on it to the machine's vector
// instructions (SSE2 on x86-64, NEON on ARM). A comparison gives 0 or -1 in each lane.
using ByteBlock = std::uint8_t __attribute__((vector_size(16)));
using LaneMask = std::int8_t __attribute__((vector_size(16)));
constexpr std::size_t kBlockSize = 16;
// The block test reads this many bytes past the block.
constexpr std::size_t kLookahead = 3;

ByteBlock loadBlock(const unsigned char* p) {
    ByteBlock block;
    std::memcpy(&block, p, sizeof block);
    return block;
}

bool anyLaneSet(LaneMask mask) {
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

LaneMask asciiLetterLanes(ByteBlock b) { return ((b | 0x20) - 'a') < 26; }

template <std::size_t... K>
LaneMask keywordStartLanes(ByteBlock b0, ByteBlock b1, ByteBlock b2, std::index_sequence<K...>) {
    LaneMask lanes{};
    ((lanes |= (b0 == static_cast<std::uint8_t>(kKeywords.words[K][0])) &
               (b1 == static_cast<std::uint8_t>(kKeywords.words[K][1])) &
               (b2 == static_cast<std::uint8_t>(kKeywords.words[K][2]))),
     ...);
    return lanes;
}

// The lanes of the block at p where one of the code tests may succeed: a brace, an arrow, the
// start of "#include", the start of a tag, or the first three bytes of a keyword. Few lanes pass
// in ordinary text, and those are checked exactly by CodeScan::decidesAt.
LaneMask candidateLanes(const unsigned char* p) {
    const ByteBlock b0 = loadBlock(p);
    const ByteBlock b1 = loadBlock(p + 1);
    const ByteBlock b2 = loadBlock(p + 2);
    const ByteBlock b3 = loadBlock(p + 3);
    LaneMask lanes = (b0 == '{') | (b0 == '}');
    lanes |= (b0 == ' ') & ((b1 == '-') | (b1 == '=')) & (b2 == '>') & (b3 == ' ');
    lanes |= (b0 == '#') & (b1 == 'i') & (b2 == 'n');
    lanes |= (b0 == '<') & (asciiLetterLanes(b1) | ((b1 == '/') & asciiLetterLanes(b2)));
    lanes |= keywordStartLanes(b0, b1, b2, std::make_index_sequence<kCodeKeywords.size()>());
    return lanes;
}

// Steps 4 to 6 together: they all answer code, so one pass over the text serves them all and
// stops at the first success.
class CodeScan {
public:
    explicit CodeScan(std::string_view t) : m_t(t), m_s(bytesOf(t)) {}

    bool isCode() {
        static_assert(kCodeMarkers[0] == "{" && kCodeMarkers[1] == "}" &&
                          kCodeMarkers[2] == " -> " && kCodeMarkers[3] == " => " &&
                          kCodeMarkers[4] == "#include",
                      "the block test is written for these markers");
        const std::size_t n = m_t.size();
        std::size_t i = 0;
        if (n >= kBlockSize + kLookahead) {
            for (; i <= n - kBlockSize - kLookahead; i += kBlockSize) {
                const LaneMask lanes = candidateLanes(m_s + i);
                if (!anyLaneSet(lanes)) [[likely]]
                    continue;
                if (decidesAtLanes(i, lanes)) return true;
            }
        }
        for (; i < n; ++i)
            if (decidesAt(i)) return true;
        return false;
    }

private:
    // decidesAt for every set lane of the block at byte i, in order.
    bool decidesAtLanes(std::size_t i, LaneMask lanes) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint64_t halves[2];
            std::memcpy(halves, &lanes, sizeof halves);
            for (std::size_t half = 0; half < 2; ++half) {
                for (std::uint64_t bits = halves[half] & 0x8080808080808080ull; bits != 0;
                     bits &= bits - 1) {
                    const auto lane = static_cast<std::size_t>(std::countr_zero(bits)) / 8;
                    if (decidesAt(i + half * 8 + lane)) return true;
                }
            }
        } else {
            std::int8_t flags[kBlockSize];
            std::memcpy(flags, &lanes, sizeof flags);
            for (std::size_t lane = 0; lane < kBlockSize; ++lane)
                if (flags[lane] != 0 && decidesAt(i + lane)) return true;
        }
        return false;
    }

    // Whether the text is code by what starts at byte p.
    bool decidesAt(std::size_t p) {
        switch (m_s[p]) {
            case '{':
            case '}':
                return true;
            case ' ':
                return p + 3 < m_t.size() && (m_s[p + 1] == '-' || m_s[p + 1] == '=') &&
                       m_s[p + 2] == '>' && m_s[p + 3] == ' ';
            case '#':
                return m_t.substr(p, 8) == "#include";
            case '<':
                return tagStartsAt(p) && hasGreaterThan();
            default:
                return completesTwoKeywordsAt(p);
        }
    }

    // "<", an optional "/", then an ASCII letter; the letters or digits the pattern allows
    // after it cannot change whether it matches.
    bool tagStartsAt(std::size_t p) const {
        std::size_t next = p + 1;
        if (next < m_t.size() && m_s[next] == '/') ++next;
        return next < m_t.size() && isAsciiLetter(m_s[next]);
    }

    // The tag test also needs a ">" anywhere in the text; looked for once.
    bool hasGreaterThan() {
        if (!m_hasGreaterThan) m_hasGreaterThan = contains(m_t, '>');
        return *m_hasGreaterThan;
    }

    bool completesTwoKeywordsAt(std::size_t p) {
        if (p + 1 >= m_t.size()) return false;
        unsigned candidates = kKeywords.byFirstByte[m_s[p]] & kKeywords.bySecondByte[m_s[p + 1]];
        candidates &= ~m_foundKeywords;
        while (candidates != 0) {
            const auto k = static_cast<std::size_t>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            if (wholeKeywordAt(m_t, p, k)) {
                m_foundKeywords |= 1u << k;
                if (std::popcount(m_foundKeywords) >= 2) return true;
            }
        }
        return false;
    }

    std::string_view m_t;
    const unsigned char* m_s;
    unsigned m_foundKeywords = 0;
    std::optional<bool> m_hasGreaterThan;
};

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
    if (!contains(t, ' ') && contains(t, '@') && contains(t, '.')) {
        // Every character takes at least one byte, so a short text needs no counting.
        constexpr std::size_t kEmailCharacterLimit = 254;
        if (t.size() < kEmailCharacterLimit ||
            !unicode::hasAtLeastGraphemes(t, kEmailCharacterLimit))
            return ClipType::email;
    }
    return CodeScan(t).isCode() ? ClipType::code : ClipType::plainText;
}

bool containsEmoji(std::string_view text) {
    const unsigned char* s = bytesOf(text);
    const std::size_t n = text.size();
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const auto highBitsAt = [s](std::size_t i) {
        std::uint64_t word = 0;
        std::memcpy(&word, s + i, sizeof word);
        return word & kHighBits;
    };
    std::size_t i = 0;
    while (i < n) {
        // No ASCII character counts, so ASCII is passed over eight bytes at a time.
        while (n - i >= 32 &&
               (highBitsAt(i) | highBitsAt(i + 8) | highBitsAt(i + 16) | highBitsAt(i + 24)) == 0)
            i += 32;
        if (n - i >= 8) {
            const std::uint64_t high = highBitsAt(i);
            if (high == 0) {
                i += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little)
                i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
            else
                while (s[i] < 0x80) ++i;
        } else if (s[i] < 0x80) {
            ++i;
            continue;
        }
        if (isCountedEmoji(unicode::decodeNext(text, i))) return true;
    }
    return false;
}

}  // namespace kelvaro
