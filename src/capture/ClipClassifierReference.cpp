// The classification spelled out with ICU's own machinery: text access over the UTF-8, a set of
// white space for the trimming, a character break iterator for the length limit and one regular
// expression per keyword. It is kept as the yardstick of the fast classifier.

#include <unicode/regex.h>
#include <unicode/uniset.h>
#include <unicode/utext.h>

#include <memory>
#include <string>

#include "capture/ClipClassifier.h"
#include "capture/UnicodeText.h"

namespace kelvaro {

namespace {

struct UTextCloser {
    void operator()(UText* ut) const { utext_close(ut); }
};
using UTextPtr = std::unique_ptr<UText, UTextCloser>;

UTextPtr openUtf8(std::string_view text, UErrorCode& status) {
    return UTextPtr(
        utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status));
}

std::string escapedForRegex(std::string_view literal) {
    std::string escaped;
    for (char c : literal) {
        if (std::string_view("\\^$.|?*+()[]{}/").find(c) != std::string_view::npos)
            escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

std::unique_ptr<icu::RegexPattern> compile(const std::string& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, parseError, status));
    if (U_FAILURE(status)) return nullptr;
    return compiled;
}

// Compiled once; a RegexPattern may hand out matchers to several threads at once.
struct Patterns {
    icu::UnicodeSet whitespaceAndNewlines;
    std::unique_ptr<icu::RegexPattern> tag;
    std::array<std::unique_ptr<icu::RegexPattern>, kCodeKeywords.size()> keywords;

    Patterns() {
        UErrorCode status = U_ZERO_ERROR;
        whitespaceAndNewlines.applyPattern(u"[\\p{Z}\\u0009-\\u000D\\u0085]", status);
        whitespaceAndNewlines.freeze();
        tag = compile("<\\/?[a-zA-Z][a-zA-Z0-9]*");
        for (std::size_t k = 0; k < kCodeKeywords.size(); ++k)
            keywords[k] =
                compile("\\b" + escapedForRegex(codeKeywordAsMatched(kCodeKeywords[k])) + "\\b");
    }
};

const Patterns& patterns() {
    static const Patterns compiled;
    return compiled;
}

bool regexFinds(const icu::RegexPattern* pattern, std::string_view text) {
    if (pattern == nullptr) return false;
    UErrorCode status = U_ZERO_ERROR;
    UTextPtr ut = openUtf8(text, status);
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(status));
    if (U_FAILURE(status)) return false;
    matcher->reset(ut.get());
    return matcher->find(status) && U_SUCCESS(status);
}

std::string_view trimmedWithUText(std::string_view text) {
    const icu::UnicodeSet& whitespace = patterns().whitespaceAndNewlines;
    UErrorCode status = U_ZERO_ERROR;
    UTextPtr ut = openUtf8(text, status);
    if (U_FAILURE(status)) return text;
    std::int64_t begin = 0;
    for (;;) {
        const UChar32 c = UTEXT_NEXT32(ut.get());
        if (c == U_SENTINEL || !whitespace.contains(c)) break;
        begin = UTEXT_GETNATIVEINDEX(ut.get());
    }
    std::int64_t end = static_cast<std::int64_t>(text.size());
    UTEXT_SETNATIVEINDEX(ut.get(), end);
    while (end > begin) {
        const UChar32 c = UTEXT_PREVIOUS32(ut.get());
        if (c == U_SENTINEL || !whitespace.contains(c)) break;
        end = UTEXT_GETNATIVEINDEX(ut.get());
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

bool containsText(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

ClipType classifyClipTextReference(std::string_view text) {
    const Patterns& compiled = patterns();
    const std::string_view t = trimmedWithUText(text);
    if (t.starts_with("http://") || t.starts_with("https://")) return ClipType::url;
    if (containsText(t, "@") && containsText(t, ".") && !containsText(t, " ") &&
        !unicode::hasAtLeastGraphemes(t, 254))
        return ClipType::email;
    if (containsText(t, "<") && containsText(t, ">") && regexFinds(compiled.tag.get(), t))
        return ClipType::code;
    for (std::string_view marker : kCodeMarkers)
        if (containsText(t, marker)) return ClipType::code;
    int found = 0;
    for (const auto& keyword : compiled.keywords)
        if (regexFinds(keyword.get(), t)) ++found;
    return found >= 2 ? ClipType::code : ClipType::plainText;
}

}  // namespace kelvaro
