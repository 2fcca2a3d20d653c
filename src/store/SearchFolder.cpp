#include "store/SearchFolder.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvaro {

namespace {

constexpr UChar32 kZeroWidthJoiner = 0x200D;

// Eight bytes at a time: a search asks this of every text it has not met before.
bool isAscii(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t seen = 0;
    for (; n >= 32; p += 32, n -= 32) {
        std::uint64_t words[4];
        std::memcpy(words, p, sizeof words);
        seen |= words[0] | words[1] | words[2] | words[3];
        if (seen & kHighBits) return false;
    }
    for (; n > 0; ++p, --n) seen |= static_cast<unsigned char>(*p);
    return (seen & kHighBits) == 0;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return out;
}

bool normalize(const icu::Normalizer2* form, std::string_view in, std::string& out) {
    UErrorCode status = U_ZERO_ERROR;
    out.clear();
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(in.size()));
    form->normalizeUTF8(0, icu::StringPiece(in.data(), static_cast<int32_t>(in.size())), sink,
                        nullptr, status);
    return U_SUCCESS(status);
}

}  // namespace

SearchFolder SearchFolder::forDefaultLocale() {
    const std::string_view language = icu::Locale::getDefault().getLanguage();
    return SearchFolder(language == "tr" || language == "az");
}

std::string SearchFolder::fold(std::string_view text) const {
    // Plain ASCII is already composed, and folds to lower case except under the Turkic rules,
    // where I becomes a dotless i.
    if (!m_turkic && isAscii(text)) return asciiLower(text);

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return asciiLower(text);

    // Composing before folding lets the Turkic rules see a capital dotted I written as I plus a
    // combining dot; composing again afterwards gives every canonically equivalent spelling of
    // the folded text the same bytes.
    std::string composed;
    if (!normalize(nfc, text, composed)) return asciiLower(text);
    std::string folded;
    icu::StringByteSink<std::string> sink(&folded, static_cast<int32_t>(composed.size()));
    const std::uint32_t options = m_turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    icu::CaseMap::utf8Fold(options,
                           icu::StringPiece(composed.data(), static_cast<int32_t>(composed.size())),
                           sink, nullptr, status);
    if (U_FAILURE(status)) return asciiLower(text);
    if (!normalize(nfc, folded, composed)) return asciiLower(text);
    return composed;
}

bool SearchFolder::foldsByLoweringAscii(std::string_view text) const {
    return !m_turkic && isAscii(text);
}

namespace {

// Whether the character at `at` continues the one before it (a combining mark, a joiner).
bool continuesCharacter(std::string_view text, std::size_t at) {
    if (at >= text.size() || static_cast<unsigned char>(text[at]) < 0x80) return false;
    auto i = static_cast<std::int32_t>(at);
    UChar32 c = 0;
    U8_NEXT(text.data(), i, static_cast<std::int32_t>(std::min<std::size_t>(text.size(), at + 4)),
            c);
    return c >= 0 && (c == kZeroWidthJoiner || u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) ||
                      u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_SPACING_MARK);
}

}  // namespace

namespace {

// The first position at or after `from` where `needle` (two bytes or more) starts, or npos.
// Sixteen candidate positions at a time: those whose first and last bytes both match are
// checked in full. The panel searches every clip on each keystroke, and a short query makes
// byte-by-byte searches crawl.
std::size_t findBytes(std::string_view haystack, std::string_view needle, std::size_t from) {
    const std::size_t n = needle.size();
    if (haystack.size() < n || from > haystack.size() - n) return std::string_view::npos;
    const std::size_t lastStart = haystack.size() - n;
    const char* h = haystack.data();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    for (; i + 15 <= lastStart; i += 16) {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + n - 1));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(firsts, first), _mm_cmpeq_epi8(lasts, last))));
        while (mask != 0) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (std::memcmp(h + i + bit + 1, needle.data() + 1, n - 2) == 0) return i + bit;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (h[i] == needle.front() && std::memcmp(h + i, needle.data(), n) == 0) return i;
    }
    return std::string_view::npos;
}

std::size_t findIn(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (needle.size() == 1) return haystack.find(needle.front(), from);
    return findBytes(haystack, needle, from);
}

}  // namespace

bool containsFolded(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    for (std::size_t at = findIn(haystack, needle, 0); at != std::string_view::npos;
         at = findIn(haystack, needle, at + 1)) {
        if (!continuesCharacter(haystack, at + needle.size())) return true;
    }
    return false;
}

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

#if defined(__SSE2__)
// The sixteen ASCII bytes with their capitals lowered. Capitals are moved to the bottom of the
// signed range, where one comparison picks them out.
__m128i lowerAsciiBlock(__m128i bytes) {
    const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - 'A')));
    const __m128i capitals = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    return _mm_or_si128(bytes, _mm_and_si128(capitals, _mm_set1_epi8(0x20)));
}
#endif

bool restMatchesLowered(const char* at, std::string_view needle) {
    for (std::size_t k = 1; k + 1 < needle.size(); ++k) {
        if (lowerAscii(at[k]) != needle[k]) return false;
    }
    return true;
}

}  // namespace

// As findBytes, comparing the text's bytes with their capitals lowered: sixteen candidate
// positions at a time, those whose first and last bytes both match checked in full.
bool containsFoldedAscii(std::string_view text, std::string_view needle) {
    if (needle.empty()) return true;
    for (const char c : needle) {
        if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'A' && c <= 'Z')) return false;
    }
    const std::size_t n = needle.size();
    if (text.size() < n) return false;
    const std::size_t lastStart = text.size() - n;
    const char* h = text.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    for (; i + 15 <= lastStart; i += 16) {
        const __m128i firsts =
            lowerAsciiBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i)));
        const __m128i lasts =
            lowerAsciiBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + n - 1)));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(firsts, first), _mm_cmpeq_epi8(lasts, last))));
        while (mask != 0) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (restMatchesLowered(h + i + bit, needle)) return true;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (lowerAscii(h[i]) == needle.front() && lowerAscii(h[i + n - 1]) == needle.back() &&
            restMatchesLowered(h + i, needle))
            return true;
    }
    return false;
}

}  // namespace kelvaro
