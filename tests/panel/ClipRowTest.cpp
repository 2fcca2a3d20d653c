#include <gtest/gtest.h>

#include "panel/ClipRow.h"
#include "panel/PanelFixture.h"

namespace kelvaro {
namespace {

std::vector<std::string> menuTitles(const std::vector<RowMenuItem>& menu) {
    std::vector<std::string> titles;
    for (const RowMenuItem& item : menu) titles.push_back(item.isSeparator ? "-" : item.title);
    return titles;
}

std::vector<std::string> badgeSymbols(const ClipRowState& row) {
    std::vector<std::string> symbols;
    for (const RowBadge& badge : row.badges) symbols.push_back(badge.symbol);
    return symbols;
}

TEST(ClipRowTest, ShortcutLabelsCoverTheFirstTenPositions) {
    EXPECT_EQ(shortcutLabel(0), "Ctrl+1");
    EXPECT_EQ(shortcutLabel(8), "Ctrl+9");
    EXPECT_EQ(shortcutLabel(9), "Ctrl+0");
    EXPECT_EQ(shortcutLabel(10), std::nullopt);
    EXPECT_EQ(shortcutLabel(-1), std::nullopt);
}

TEST(ClipRowTest, BackgroundPerSelectionAndHover) {
    EXPECT_EQ(rowBackground(true, true),
              (RowBackground{accentGreen.withOpacity(0.35), accentGreen.withOpacity(0.8)}));
    EXPECT_EQ(rowBackground(true, false),
              (RowBackground{accentGreen.withOpacity(0.22), accentGreen.withOpacity(0.55)}));
    EXPECT_EQ(rowBackground(false, true), (RowBackground{Color::named(ColorRole::primary, 0.06),
                                                         Color::named(ColorRole::primary, 0.12)}));
    EXPECT_EQ(rowBackground(false, false), (RowBackground{clearColor, clearColor}));
}

TEST(ClipRowTest, PinnedOverflowClipShowsDrivePinAndLabelWithItsSize) {
    const TimePoint now = timeFromUnixSeconds(1000000);
    ClipItem clip;
    clip.text = "beginning";
    clip.sourceApp = "Editor";
    clip.createdAt = now - std::chrono::minutes(5);
    clip.isPinned = true;
    clip.isOverflow = true;
    clip.overflowPath = "/o/x.txt";
    clip.overflowByteCount = 5000000;
    const ClipRowState row = clipRowState(clip, 2, false, false, now);
    EXPECT_EQ(badgeSymbols(row), (std::vector<std::string>{"externaldrive", "pin.fill"}));
    EXPECT_EQ(row.badges[0].tooltip, "Large clip — stored on disk");
    EXPECT_EQ(row.badges[1].color, Color::named(ColorRole::systemOrange));
    EXPECT_EQ(row.shortcutLabel, "Ctrl+3");
    EXPECT_EQ(row.detailParts, (std::vector<std::string>{"Editor", "·", "5m", "·", "4 MB"}));
    EXPECT_EQ(menuTitles(clipRowMenu(clip)),
              (std::vector<std::string>{"Copy", "Paste Directly", "Show in File Manager", "-",
                                        "Unpin", "Rename...", "Preview", "-", "Delete"}));
    EXPECT_TRUE(clipRowMenu(clip).back().isDestructive);
}

TEST(ClipRowTest, FileClipWithoutSourceApplication) {
    const TimePoint now = timeFromUnixSeconds(1000000);
    ClipItem clip;
    clip.text = "/Users/a/Documents/Report.pdf";
    clip.type = ClipType::file;
    clip.createdAt = now;
    const ClipRowState row = clipRowState(clip, 11, true, false, now);
    EXPECT_EQ(row.title, "Report.pdf");
    EXPECT_EQ(row.typeDot, Color::named(ColorRole::systemYellow));
    // Nothing to separate the age from: no dot before it.
    EXPECT_EQ(row.detailParts, std::vector<std::string>{"just now"});
    clip.sourceApp = "";
    EXPECT_EQ(clipRowState(clip, 11, true, false, now).detailParts,
              std::vector<std::string>{"just now"});
    EXPECT_TRUE(row.badges.empty());
    EXPECT_FALSE(row.shortcutLabel);
    EXPECT_EQ(menuTitles(clipRowMenu(clip)),
              (std::vector<std::string>{"Copy", "Paste Directly", "-", "Pin", "Rename...",
                                        "Preview", "-", "Delete"}));
    EXPECT_EQ(clipTypeColor(ClipType::plainText), accentGreen);
    EXPECT_EQ(clipTypeColor(ClipType::url), Color::named(ColorRole::systemBlue));
    EXPECT_EQ(clipTypeColor(ClipType::email), Color::named(ColorRole::systemOrange));
    EXPECT_EQ(clipTypeColor(ClipType::code), Color::named(ColorRole::systemPurple));
}

using PanelRowsTest = PanelFixture;

TEST_F(PanelRowsTest, RowsFollowTheFilteredListWithSelectionAndHover) {
    addClips({"apple", "banana", "cherry"});
    select(1);
    EXPECT_EQ(model->rowCount(), 3u);
    EXPECT_EQ(model->rowAt(1).background, rowBackground(true, false));
    model->rowHoverChanged(1, true, 80);
    EXPECT_EQ(model->rowAt(1).background, rowBackground(true, true));
    EXPECT_EQ(model->rowAt(1).shortcutLabel, "Ctrl+2");
    EXPECT_EQ(host.calls().back(), "preview banana @80");
    EXPECT_EQ(store->selectedRowMidY(), 80);
    model->rowHoverChanged(1, false, 80);
    EXPECT_EQ(model->rowAt(1).background, rowBackground(true, false));
    EXPECT_EQ(host.calls().back(), "hidePreview");

    store->setPanelSearch("an");
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"banana"});
    EXPECT_EQ(model->selectedRow(), 0u);
    EXPECT_EQ(model->rowAt(0).shortcutLabel, "Ctrl+1");
}

TEST_F(PanelRowsTest, RenameStartsFromTheCustomNameAndAnEmptyNameRestoresTheTitle) {
    addClips({"some text"});
    model->rowMenuChosen(0, RowMenuAction::rename);
    EXPECT_TRUE(model->rowAt(0).isRenaming);
    EXPECT_EQ(model->rowAt(0).renameText, "");
    model->renameTextEdited(0, " Mine ");
    model->renameCommitted(0);
    EXPECT_FALSE(model->rowAt(0).isRenaming);
    EXPECT_EQ(model->rowAt(0).title, " Mine ");  // kept exactly as typed

    model->rowMenuChosen(0, RowMenuAction::rename);
    EXPECT_EQ(model->rowAt(0).renameText, " Mine ");
    model->renameTextEdited(0, "");
    // Losing the focus neither commits nor ends the rename.
    model->renameFocusChanged(0, true);
    model->renameFocusChanged(0, false);
    EXPECT_TRUE(model->rowAt(0).isRenaming);
    model->renameCommitted(0);
    EXPECT_EQ(model->rowAt(0).title, "some text");
}

TEST_F(PanelRowsTest, ARowKeepsItsRenameWhileTheListChanges) {
    addClips({"a", "b"});
    model->rowMenuChosen(1, RowMenuAction::rename);
    model->renameTextEdited(1, "Bee");
    addClip("new");
    EXPECT_FALSE(model->rowAt(1).isRenaming);
    EXPECT_TRUE(model->rowAt(2).isRenaming);
    EXPECT_EQ(model->rowAt(2).renameText, "Bee");
}

}  // namespace
}  // namespace kelvaro
