#include <gtest/gtest.h>

#include "panel/ClipRowText.h"

namespace kelvaro {
namespace {

TEST(ClipRowTextTest, TitlePrefersANonEmptyCustomNameThenTheFileNameThenTheText) {
    struct Case {
        ClipType type;
        std::string text;
        std::optional<std::string> customName;
        std::string title;
    };
    const Case cases[] = {
        {ClipType::plainText, "some text", std::nullopt, "some text"},
        {ClipType::plainText, "some text", "Named", "Named"},
        {ClipType::plainText, "some text", "", "some text"},
        {ClipType::file, "/Users/a/Documents/Report.pdf", std::nullopt, "Report.pdf"},
        {ClipType::file, "/Users/a/Documents/Report.pdf", "Mine", "Mine"},
        {ClipType::url, "https://example.org/a/b", std::nullopt, "https://example.org/a/b"},
    };
    for (const Case& c : cases) {
        ClipItem clip;
        clip.type = c.type;
        clip.text = c.text;
        clip.customName = c.customName;
        EXPECT_EQ(clipRowTitle(clip), c.title) << c.text;
    }
}

TEST(ClipRowTextTest, SizeTextUsesWholeUnitsBelowAGigabyte) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 B"},
        {900, "900 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1500, "1 KB"},
        {1048575, "1023 KB"},
        {1048576, "1 MB"},
        {5000000, "4 MB"},
        {1073741824, "1.0 GB"},
        {1610612736, "1.5 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(clipRowSizeText(bytes), text) << bytes;
}

}  // namespace
}  // namespace kelvaro
