#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Uuid.h"

namespace kelvaro {
namespace {

TEST(UuidTest, ParsesEitherCaseAndWritesUpperCase) {
    const auto lower = Uuid::parse("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    const auto upper = Uuid::parse("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    const auto mixed = Uuid::parse("0a1B2c3D-4e5F-4a6B-8c7D-9e0F1a2B3c4D");
    ASSERT_TRUE(lower && upper && mixed);
    EXPECT_EQ(*lower, *upper);
    EXPECT_EQ(*lower, *mixed);
    EXPECT_EQ(lower->toString(), "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(lower->bytes()[0], 0x0A);
    EXPECT_EQ(lower->bytes()[15], 0x4D);
}

TEST(UuidTest, RejectsAnythingButTheExactShape) {
    for (const char* text : {
             "",
             "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4",    // one digit short
             "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D0",  // one digit long
             "0A1B2C3D4E5F-4A6B-8C7D-9E0F1A2B3C4D0",   // hyphen missing
             "0A1B2C3-D4E5F-4A6B-8C7D-9E0F1A2B3C4D",   // hyphen moved
             "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4G",   // not hex
             "{A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4}",   // braces
             " 0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4",   // space
             "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4 ",
             "0A1B2C3D_4E5F_4A6B_8C7D_9E0F1A2B3C4D",
             "+A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
             "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B-C4D",
         }) {
        EXPECT_FALSE(Uuid::parse(text)) << text;
    }
}

TEST(UuidTest, TextRoundTripsAndTheNilUuidIsAllZeros) {
    const Uuid id = Uuid::random();
    EXPECT_EQ(Uuid::parse(id.toString()), id);
    EXPECT_TRUE(Uuid().isNil());
    EXPECT_EQ(Uuid().toString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(id.isNil());
}

TEST(UuidTest, RandomUuidsAreVersionFourWithTheStandardVariantAndDistinct) {
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Uuid id = Uuid::random();
        EXPECT_EQ(id.bytes()[6] >> 4, 4);
        EXPECT_EQ(id.bytes()[8] & 0xC0, 0x80);
        const std::string text = id.toString();
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(UuidTest, EqualUuidsHashEqually) {
    const Uuid id = Uuid::random();
    EXPECT_EQ(std::hash<Uuid>{}(id), std::hash<Uuid>{}(*Uuid::parse(id.toString())));
}

}  // namespace
}  // namespace kelvaro
