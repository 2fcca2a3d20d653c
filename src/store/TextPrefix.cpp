#include "store/TextPrefix.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace kelvaro {

namespace {

// Grapheme rules decide a boundary from the characters before it and the one after it, so the
// walk never needs more than a few bytes past the byte bound; the text beyond that is not handed
// to ICU at all, which keeps huge overflow texts cheap and within ICU's 32-bit offsets.
constexpr std::size_t kLookahead = 64;

icu::BreakIterator* characterIterator() {
    // Building a break iterator loads rule data; one per thread is reused for every call.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

// The end of the character (code point) starting at `start`, for when ICU's rules are missing.
std::size_t nextCodePointEnd(std::string_view text, std::size_t start) {
    auto i = static_cast<std::int32_t>(start);
    UChar32 c = 0;
    U8_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), c);
    (void)c;
    return static_cast<std::size_t>(i);
}

}  // namespace

std::string textPrefix(std::string_view text, int lineBound, std::size_t byteBound) {
    const int maxLines = std::max(lineBound, 1);
    const std::size_t window = std::min(
        {text.size(),
         byteBound > std::numeric_limits<std::size_t>::max() - kLookahead ? text.size()
                                                                          : byteBound + kLookahead,
         static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())});
    const std::string_view walked = text.substr(0, window);

    icu::BreakIterator* it = characterIterator();
    UText utext = UTEXT_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    if (it) {
        utext_openUTF8(&utext, walked.data(), static_cast<std::int64_t>(walked.size()), &status);
        it->setText(&utext, status);
    }
    const bool useRules = it && U_SUCCESS(status);

    std::size_t taken = 0;
    int lines = 0;
    if (useRules) it->first();
    std::size_t start = 0;
    while (start < walked.size()) {
        std::size_t end = 0;
        if (useRules) {
            const std::int32_t next = it->next();
            end = next == icu::BreakIterator::DONE ? walked.size() : static_cast<std::size_t>(next);
        } else {
            end = nextCodePointEnd(walked, start);
        }
        if (end > byteBound) break;
        taken = end;
        if (end - start == 1 && walked[start] == '\n' && ++lines >= maxLines) break;
        start = end;
    }
    if (it) utext_close(&utext);
    return std::string(text.substr(0, taken));
}

}  // namespace kelvaro
