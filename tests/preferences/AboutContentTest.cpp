#include <gtest/gtest.h>

#include "preferences/AboutContent.h"

namespace kelvaro {
namespace {

TEST(AboutContentTest, ShowsTheBuildsNameAndVersion) {
    const AboutContent about = AboutContent::from({"Kelvaro Beta", "2.3.1", true});
    EXPECT_EQ(about.name, "Kelvaro Beta");
    EXPECT_EQ(about.version, "Version 2.3.1");
    EXPECT_TRUE(about.usesApplicationIcon);
    EXPECT_EQ(AboutContent::kDescription, "Clipboard history manager for the Linux desktop tray");
}

TEST(AboutContentTest, FallsBackWhenTheBuildNamesNothing) {
    const AboutContent about = AboutContent::from({});
    EXPECT_EQ(about.name, "Kelvaro");
    EXPECT_EQ(about.version, "Version 1.0");
    EXPECT_FALSE(about.usesApplicationIcon);
    EXPECT_EQ(AboutContent::kFallbackSymbol, "doc.on.clipboard");
}

}  // namespace
}  // namespace kelvaro
