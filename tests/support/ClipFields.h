#pragma once

#include <gtest/gtest.h>

#include "capture/ClipItem.h"

namespace kelvaro {

// ClipItem compares by id alone; whatever stores clips has to keep every field.
inline void expectSameFields(const ClipItem& actual, const ClipItem& expected) {
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.text, expected.text);
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.sourceApp, expected.sourceApp);
    EXPECT_EQ(actual.createdAt.time_since_epoch().count(),
              expected.createdAt.time_since_epoch().count());
    EXPECT_EQ(actual.isPinned, expected.isPinned);
    EXPECT_EQ(actual.customName, expected.customName);
    EXPECT_EQ(actual.useCount, expected.useCount);
    EXPECT_EQ(actual.isOverflow, expected.isOverflow);
    EXPECT_EQ(actual.overflowPath, expected.overflowPath);
    EXPECT_EQ(actual.overflowByteCount, expected.overflowByteCount);
    EXPECT_EQ(actual.hasEmoji, expected.hasEmoji);
}

}  // namespace kelvaro
