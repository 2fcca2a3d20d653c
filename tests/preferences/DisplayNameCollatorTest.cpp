#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "preferences/DisplayNameCollator.h"

namespace kelvaro {
namespace {

std::vector<std::string> sorted(std::vector<std::string> names, const std::string& locale) {
    const DisplayNameCollator collator(locale);
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return collator.less(a, b);
    });
    return names;
}

TEST(DisplayNameCollatorTest, IgnoresCaseButNotAccents) {
    const DisplayNameCollator collator("en");
    EXPECT_LT(collator.compare("Alpha", "zeta"), 0);
    EXPECT_GT(collator.compare("zeta", "Alpha"), 0);
    EXPECT_EQ(collator.compare("firefox", "Firefox"), 0);
    EXPECT_NE(collator.compare("resume", "résumé"), 0);
}

TEST(DisplayNameCollatorTest, SortsAsTheLanguageDoes) {
    // Byte order would put every capital first and "Émile" after "zeta".
    EXPECT_EQ(sorted({"zeta", "Émile", "alpha", "Beta", "eagle"}, "en"),
              (std::vector<std::string>{"alpha", "Beta", "eagle", "Émile", "zeta"}));
    // Swedish sorts "Ö" after "z"; German sorts it with "o".
    EXPECT_EQ(sorted({"Öl", "zoo", "Ort"}, "sv"), (std::vector<std::string>{"Ort", "zoo", "Öl"}));
    EXPECT_EQ(sorted({"zoo", "Ort", "Öl"}, "de"), (std::vector<std::string>{"Öl", "Ort", "zoo"}));
}

TEST(DisplayNameCollatorTest, CLocaleStillIgnoresCase) {
    // ICU's name for LANG=C, whose own order puts every capital first.
    EXPECT_EQ(sorted({"beta", "Unknown app", "Alpha", "zeta"}, "en_US_POSIX"),
              (std::vector<std::string>{"Alpha", "beta", "Unknown app", "zeta"}));
}

}  // namespace
}  // namespace kelvaro
