#include "platform/ForeignName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvaro {
namespace {

TEST(ForeignNameTest, ALongNameIsCutAtACharacterBoundary) {
    const std::string check = "\xe2\x9c\x93";  // three bytes
    struct Case {
        std::string name;
        std::string kept;
    };
    const std::vector<Case> cases{
        {"Editor", "Editor"},
        {std::string(256, 'a'), std::string(256, 'a')},
        {std::string(20'000'000, 'a'), std::string(256, 'a')},
        // The character across the cut goes whole.
        {std::string(255, 'a') + check, std::string(255, 'a')},
        {std::string(254, 'a') + check, std::string(254, 'a')},
        {std::string(253, 'a') + check + "b", std::string(253, 'a') + check},
    };
    for (const Case& c : cases) {
        const std::string kept = boundedForeignName(c.name);
        EXPECT_EQ(kept.size(), c.kept.size()) << c.name.size();
        EXPECT_EQ(kept, c.kept);
    }
}

}  // namespace
}  // namespace kelvaro
