#include <gtest/gtest.h>

#include <unordered_set>

#include "capture/ClipItem.h"

namespace kelvaro {
namespace {

TEST(ClipItem, IdentityIsTheIdAlone) {
    ClipItem a;
    a.text = "first";
    ClipItem b = a;
    b.text = "second";
    b.type = ClipType::code;
    b.isPinned = true;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ClipItem>{}(a), std::hash<ClipItem>{}(b));

    ClipItem c;
    c.text = "first";
    EXPECT_NE(a, c);
    std::unordered_set<ClipItem> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ClipType, RawValuesRoundTripAndNothingElseParses) {
    for (ClipType type :
         {ClipType::plainText, ClipType::url, ClipType::email, ClipType::code, ClipType::file}) {
        EXPECT_EQ(clipTypeFromRawValue(clipTypeRawValue(type)), type);
    }
    EXPECT_EQ(clipTypeRawValue(ClipType::plainText), "plainText");
    EXPECT_EQ(clipTypeRawValue(ClipType::file), "file");
    EXPECT_FALSE(clipTypeFromRawValue("Code"));
    EXPECT_FALSE(clipTypeFromRawValue("text"));
    EXPECT_FALSE(clipTypeFromRawValue(""));
}

}  // namespace
}  // namespace kelvaro
