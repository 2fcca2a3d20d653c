#include "store/SearchFolder.h"

#include <string.h>  // memmem
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace kelvaro {

namespace {

constexpr UChar32 kZeroWidthJoiner = 0x200D;

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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

bool containsFolded(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    std::size_t from = 0;
    while (from + needle.size() <= haystack.size()) {
        const void* hit =
            memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
        if (!hit) return false;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data());
        if (!continuesCharacter(haystack, at + needle.size())) return true;
        from = at + 1;
    }
    return false;
}

}  // namespace kelvaro
