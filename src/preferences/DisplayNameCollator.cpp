#include "preferences/DisplayNameCollator.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <climits>

namespace kelvaro {

void DisplayNameCollator::Close::operator()(UCollator* collator) const {
    ucol_close(collator);
}

DisplayNameCollator::DisplayNameCollator(const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    m_collator.reset(ucol_open(locale.empty() ? uloc_getDefault() : locale.c_str(), &status));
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
