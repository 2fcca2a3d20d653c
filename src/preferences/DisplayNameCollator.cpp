#include "preferences/DisplayNameCollator.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <climits>
#include <string_view>

namespace kelvaro {

void DisplayNameCollator::Close::operator()(UCollator* collator) const {
    ucol_close(collator);
}

namespace {

// ICU reads LANG=C (or no LANG at all) as "en_US_POSIX", whose collation orders every capital
// before every small letter. A C locale states no language, so the language-neutral order
// serves instead, which ignores case as asked.
std::string collationLocale(const std::string& requested) {
    const std::string name = requested.empty() ? uloc_getDefault() : requested;
    char variant[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getVariant(name.c_str(), variant, sizeof variant, &status);
    if (U_SUCCESS(status) && std::string_view(variant) == "POSIX") return "";
    return name;
}

}  // namespace

DisplayNameCollator::DisplayNameCollator(const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    m_collator.reset(ucol_open(collationLocale(locale).c_str(), &status));
    if (U_FAILURE(status)) {
        m_collator.reset();
        return;
    }
    // Secondary strength tells base letters and accents apart but not upper from lower case.
    ucol_setStrength(m_collator.get(), UCOL_SECONDARY);
}

DisplayNameCollator::~DisplayNameCollator() = default;

int DisplayNameCollator::compare(std::string_view a, std::string_view b) const {
    if (m_collator && a.size() <= INT_MAX && b.size() <= INT_MAX) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            ucol_strcollUTF8(m_collator.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()), &status);
        if (U_SUCCESS(status)) return static_cast<int>(result);
    }
    return a.compare(b);
}

}  // namespace kelvaro
