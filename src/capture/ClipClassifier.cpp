#include "capture/ClipClassifier.h"

#include <unicode/uchar.h>

#include <algorithm>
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

constexpr bool isAsciiLetter(unsigned char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
constexpr bool isAsciiWordCharacter(unsigned char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// --- Keywords as whole words --------------------------------------------------------------

// The keywords as matched, and which of them may start at a position, read from its first two
// bytes.
struct KeywordTables {
    std::array<std::string_view, kCodeKeywords.size()> words{};
    // The keyword's bytes as they lie in an 8-byte word read at its start, and which bytes those
    // are.
    std::array<std::uint64_t, kCodeKeywords.size()> wordValue{};
    std::array<std::uint64_t, kCodeKeywords.size()> wordMask{};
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
        for (std::size_t j = 0; j < word.size(); ++j) {
            const unsigned shift = std::endian::native == std::endian::little
                                       ? static_cast<unsigned>(8 * j)
                                       : static_cast<unsigned>(8 * (7 - j));
            tables.wordValue[k] |= std::uint64_t{static_cast<unsigned char>(word[j])} << shift;
            tables.wordMask[k] |= std::uint64_t{0xFF} << shift;
        }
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

// The scan below compares a keyword's first and last bytes in bulk, reads the keyword as one
// 8-byte word, and takes its first byte for a letter, which no marker starts with.
constexpr bool keywordsAreMatchable() {
    for (std::string_view keyword : kCodeKeywords) {
        const std::string_view word = codeKeywordAsMatched(keyword);
        if (word.size() < 3 || word.size() > 8) return false;
        if (!isAsciiLetter(static_cast<unsigned char>(word[0]))) return false;
        for (char c : word)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return kCodeKeywords.size() <= 16;
}
static_assert(keywordsAreMatchable(), "keywords: ASCII, a letter first, three to eight bytes");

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
    if (t.size() - p >= 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, t.data() + p, sizeof bytes);
        if ((bytes & kKeywords.wordMask[k]) != kKeywords.wordValue[k]) return false;
    } else if (t.substr(p, word.size()) != word) {
        return false;
    }
    // The keyword's first character is ASCII, so neither transparent nor absent: the boundary
    // before it is decided by the character before.
    if (wordCharacterBefore(t, p) == kKeywords.startsWithWordCharacter[k]) return false;
    return boundaryAfterKeyword(t, p + word.size(), kKeywords.endsWithWordCharacter[k]);
}

// --- The code tests in one pass -----------------------------------------------------------

// GCC warns that 32-byte vectors are passed differently with and without AVX; none is passed
// between functions here, as every helper that takes one is inlined. (GCC gives the warning at the
// end of the file, so it stays off from here on.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Sixteen bytes as one value; GCC and Clang compile the operations on it to the machine's vector
// instructions (SSE2 on x86-64, NEON on ARM). A comparison gives 0 or -1 in each lane. The code
// scan also runs on thirty-two bytes at a time where the processor has AVX2, which halves the time
// a huge copy holds up the main thread; its helpers are inlined into the scan that uses them, so
// that they are compiled for the instructions that scan may use.
using ByteBlock = std::uint8_t __attribute__((vector_size(16)));
using LaneMask = std::int8_t __attribute__((vector_size(16)));
using WideByteBlock = std::uint8_t __attribute__((vector_size(32)));
constexpr std::size_t kBlockSize = 16;
template <typename Block>
using MaskOf = decltype(Block{} == Block{});
#define KELVARO_INLINE [[gnu::always_inline]] inline
constexpr std::size_t longestKeyword() {
    std::size_t longest = 0;
    for (std::string_view word : kKeywords.words) longest = std::max(longest, word.size());
    return longest;
}
// The block test reads this many bytes past the block: the byte after the longest keyword, and
// the ">" of an arrow.
constexpr std::size_t kLookahead = std::max<std::size_t>(longestKeyword(), 2);

template <typename Block = ByteBlock>
KELVARO_INLINE Block loadBlock(const unsigned char* p) {
    Block block;
    std::memcpy(&block, p, sizeof block);
    return block;
}

template <typename Mask>
KELVARO_INLINE bool anyLaneSet(Mask mask) {
    std::uint64_t words[sizeof(Mask) / 8];
    std::memcpy(words, &mask, sizeof words);
    std::uint64_t any = 0;
    for (std::uint64_t word : words) any |= word;
    return any != 0;
}

// The first lane set in a mask with at least one lane set.
std::size_t firstSetLane(LaneMask mask) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t halves[2];
        std::memcpy(halves, &mask, sizeof halves);
        if (halves[0] != 0) return static_cast<std::size_t>(std::countr_zero(halves[0])) / 8;
        return 8 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 8;
    } else {
        std::int8_t flags[kBlockSize];
        std::memcpy(flags, &mask, sizeof flags);
        std::size_t lane = 0;
        while (flags[lane] == 0) ++lane;
        return lane;
    }
}

// A keyword may start in a lane when its first and its last byte lie where they belong (a
// three-byte keyword needs its middle byte as well, or too many short words would pass), and,
// for a keyword ending in a word character, no ASCII letter follows it: that would rule out the
// boundary after it, and words that merely begin like a keyword (returned, constant, imported)
// are the commonest near misses in text.
template <std::size_t K, typename Block>
KELVARO_INLINE MaskOf<Block> keywordLanes(const unsigned char* p, Block b0) {
    constexpr std::string_view word = kKeywords.words[K];
    MaskOf<Block> lanes =
        (b0 == static_cast<std::uint8_t>(word.front())) &
        (loadBlock<Block>(p + word.size() - 1) == static_cast<std::uint8_t>(word.back()));
    if constexpr (word.size() == 3)
        lanes &= loadBlock<Block>(p + 1) == static_cast<std::uint8_t>(word[1]);
    if constexpr (kKeywords.endsWithWordCharacter[K]) {
        const Block after = loadBlock<Block>(p + word.size());
        lanes &= ((after | 0x20) - 'a') >= 26;
    }
    return lanes;
}

template <typename Block, std::size_t... K>
KELVARO_INLINE MaskOf<Block> keywordStartLanes(const unsigned char* p, Block b0,
                                               std::index_sequence<K...>) {
    return (keywordLanes<K>(p, b0) | ...);
}

// The lanes of a block where one of the code tests may succeed, in two kinds: where a brace, a
// "#", a "<" or a space with a ">" two bytes on lies, and where a keyword may start. Few lanes
// pass in ordinary text; CodeScan checks those exactly.
template <typename Block>
struct CandidateLanes {
    MaskOf<Block> markers;
    MaskOf<Block> keywords;
};

template <typename Block>
KELVARO_INLINE CandidateLanes<Block> candidateLanes(const unsigned char* p) {
    const Block b0 = loadBlock<Block>(p);
    MaskOf<Block> markers = (b0 == '{') | (b0 == '}') | (b0 == '#') | (b0 == '<');
    markers |= (b0 == ' ') & (loadBlock<Block>(p + 2) == '>');
    return {markers, keywordStartLanes(p, b0, std::make_index_sequence<kCodeKeywords.size()>())};
}

// Calls decides(position) for every set lane of a block starting at byte i, in order, until it
// returns true.
template <typename Mask, typename Decides>
KELVARO_INLINE bool anyLaneDecides(std::size_t i, Mask lanes, Decides decides) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t words[sizeof(Mask) / 8];
        std::memcpy(words, &lanes, sizeof words);
        for (std::size_t w = 0; w < std::size(words); ++w) {
            for (std::uint64_t bits = words[w] & 0x8080808080808080ull; bits != 0;
                 bits &= bits - 1) {
                const auto lane = static_cast<std::size_t>(std::countr_zero(bits)) / 8;
                if (decides(i + w * 8 + lane)) return true;
            }
        }
    } else {
        std::int8_t flags[sizeof(Mask)];
        std::memcpy(flags, &lanes, sizeof flags);
        for (std::size_t lane = 0; lane < sizeof(Mask); ++lane)
            if (flags[lane] != 0 && decides(i + lane)) return true;
    }
    return false;
}

// The tag, marker and keyword tests in one pass over the text. All three answer code, so the pass
// stops at the first success, and the order in which candidates are checked does not matter.
class CodeScan {
public:
    explicit CodeScan(std::string_view t) : m_t(t), m_s(bytesOf(t)) {}

    bool isCode(ScanWidth width) {
        static_assert(kCodeMarkers[0] == "{" && kCodeMarkers[1] == "}" &&
                          kCodeMarkers[2] == " -> " && kCodeMarkers[3] == " => " &&
                          kCodeMarkers[4] == "#include",
                      "the block test is written for these markers");
        std::size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        if (width == ScanWidth::widest && __builtin_cpu_supports("avx2")) {
            if (wideBlocksFindCode(i)) return true;
        } else
#endif
        {
            (void)width;
            if (blocksFindCode<ByteBlock>(i)) return true;
        }
        for (; i < m_t.size(); ++i)
            if (markerAt(i) || completesTwoKeywordsAt(i)) return true;
        return false;
    }

private:
    // Scans whole blocks from byte i on, leaving i at the first byte no block covered.
    template <typename Block>
    KELVARO_INLINE bool blocksFindCode(std::size_t& i) {
        constexpr std::size_t kSize = sizeof(Block);
        const std::size_t n = m_t.size();
        if (n < kSize + kLookahead) return false;
        for (; i <= n - kSize - kLookahead; i += kSize) {
            const CandidateLanes<Block> lanes = candidateLanes<Block>(m_s + i);
            if (!anyLaneSet(lanes.markers | lanes.keywords)) [[likely]]
                continue;
            if (anyLaneSet(lanes.markers) &&
                anyLaneDecides(i, lanes.markers, [this](std::size_t p) { return markerAt(p); }))
                return true;
            if (anyLaneDecides(i, lanes.keywords,
                               [this](std::size_t p) { return completesTwoKeywordsAt(p); }))
                return true;
        }
        return false;
    }

#if defined(__x86_64__) && defined(__GNUC__)
    __attribute__((target("avx2"))) bool wideBlocksFindCode(std::size_t& i) {
        return blocksFindCode<WideByteBlock>(i);
    }
#endif

    // Whether a marker or a tag start begins at byte p.
    bool markerAt(std::size_t p) {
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
                return false;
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
// So a code point that counts is encoded from a lead byte of 0xE2 (U+2000...U+2FFF) or more.
// Such a byte never continues a sequence, not even an ill-formed one: decoding from it gives the
// character the walk through the whole text would give.
constexpr std::uint8_t kFirstEmojiLeadByte = 0xE2;
static_assert(kFirstEmojiCandidate >= 0x2000);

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

ClipType classifyClipText(std::string_view text, ScanWidth width) {
    const std::string_view t = trimWhitespaceAndNewlines(text);
    if (t.starts_with("http://") || t.starts_with("https://")) return ClipType::url;
    if (!contains(t, ' ') && contains(t, '@') && contains(t, '.')) {
        // Every character takes at least one byte, so a short text needs no counting.
        constexpr std::size_t kEmailCharacterLimit = 254;
        if (t.size() < kEmailCharacterLimit ||
            !unicode::hasAtLeastGraphemes(t, kEmailCharacterLimit))
            return ClipType::email;
    }
    return CodeScan(t).isCode(width) ? ClipType::code : ClipType::plainText;
}

bool containsEmoji(std::string_view text) {
    const unsigned char* s = bytesOf(text);
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Bytes below the lead bytes that matter are passed over sixteen at a time.
        if (n - i >= kBlockSize) {
            const LaneMask leads = loadBlock(s + i) >= kFirstEmojiLeadByte;
            if (!anyLaneSet(leads)) {
                i += kBlockSize;
                continue;
            }
            i += firstSetLane(leads);
        } else if (s[i] < kFirstEmojiLeadByte) {
            ++i;
            continue;
        }
        if (isCountedEmoji(unicode::decodeNext(text, i))) return true;
    }
    return false;
}

}  // namespace kelvaro
