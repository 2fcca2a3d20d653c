#include "capture/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>

namespace kelvaro::unicode {

namespace {

const std::uint8_t* bytesOf(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

struct UTextCloser {
    void operator()(UText* ut) const { utext_close(ut); }
};

}  // namespace

// ICU's decoding macros cast in the old style inside their expansion.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"

char32_t decodeNext(std::string_view text, std::size_t& i) {
    const std::uint8_t* s = bytesOf(text);
    if (s[i] < 0x80) return s[i++];
    std::size_t index = i;
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(s, index, text.size(), c);
    i = index;
    return static_cast<char32_t>(c);
}

char32_t decodePrevious(std::string_view text, std::size_t& i) {
    const std::uint8_t* s = bytesOf(text);
    if (s[i - 1] < 0x80) return s[--i];
    // Decoding backwards looks at most four bytes back, and ICU takes 32-bit offsets: decode in a
    // window of those four bytes, whatever the length of the text.
    const std::size_t windowStart = i >= 4 ? i - 4 : 0;
    std::int32_t index = static_cast<std::int32_t>(i - windowStart);
    UChar32 c = 0;
    U8_PREV_OR_FFFD(s + windowStart, 0, index, c);
    i = windowStart + static_cast<std::size_t>(index);
    return static_cast<char32_t>(c);
}

#pragma GCC diagnostic pop

bool isWhitespaceOrNewline(char32_t c) {
    if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c == 0x85) return true;
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_Z_MASK) != 0;
}

bool isWordCharacter(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    }
    const auto cp = static_cast<UChar32>(c);
    if (c == 0x200C || c == 0x200D) return true;
    if ((U_GET_GC_MASK(cp) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0) return true;
    return u_hasBinaryProperty(cp, UCHAR_ALPHABETIC);
}

bool isTransparentAtWordBoundary(char32_t c) {
    if (c < 0x80) return false;  // no ASCII character extends a grapheme or is a format character
    const auto cp = static_cast<UChar32>(c);
    return u_charType(cp) == U_FORMAT_CHAR || u_hasBinaryProperty(cp, UCHAR_GRAPHEME_EXTEND);
}

bool hasAtLeastGraphemes(std::string_view text, std::size_t limit) {
    if (limit == 0) return true;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> ut(
        utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status));
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status)) characters->setText(ut.get(), status);
    std::size_t count = 0;
    if (U_SUCCESS(status)) {
        characters->first();
        while (characters->next() != icu::BreakIterator::DONE) {
            if (++count >= limit) return true;
        }
        return false;
    }
    // Without break-iteration data every code point counts as a character of its own: never
    // fewer characters than the text really has.
    for (std::size_t i = 0; i < text.size();) {
        decodeNext(text, i);
        if (++count >= limit) return true;
    }
    return false;
}

}  // namespace kelvaro::unicode
