#include <gtest/gtest.h>

#include "panel/ClipActions.h"
#include "panel/PanelFixture.h"

namespace kelvaro {
namespace {

class ClipActionsTest : public PanelFixture {
protected:
    ClipActions& actions() { return model->actions(); }
    // An overflow clip whose whole text lies in its file.
    const ClipItem& addOverflowClip() {
        std::string whole;
        for (int i = 0; i < 300; ++i) whole += "line " + std::to_string(i) + "\n";
        m_wholeText = whole;
        const ClipItem& clip = addClip(whole);
        EXPECT_TRUE(clip.isOverflow);
        return clip;
    }
    const std::string& wholeText() const { return m_wholeText; }

private:
    std::string m_wholeText;
};

TEST_F(ClipActionsTest, ChoosingATextCopiesItClosesAndPastesNothing) {
    defaults.set("playSoundOnSelect", true);
    addClips({"one", "two"});
    actions().chooseClip(store->clips()[1]);
    EXPECT_EQ(pasteboard.contents().text, "two");
    EXPECT_EQ(selectedText(), "two");
    EXPECT_EQ(store->clips()[1].useCount, 1);
    EXPECT_EQ(store->lastUsedID(), store->clips()[1].id);
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"sound", "close"}));
    monitor->setOnNewClips([this](std::vector<ClipItem> copy) {
        for (ClipItem& clip : copy) store->addClip(std::move(clip));
    });
    monitor->checkClipboard();
    EXPECT_EQ(store->clips().size(), 2u);
}

TEST_F(ClipActionsTest, ChoosingOrPastingAFileRevealsItAndLeavesTheClipboard) {
    addClip("/home/a/Report.pdf", ClipType::file);
    const auto before = pasteboard.changeCount();
    host.previousApp = RunningApp{"org.editor", "Editor", 7};
    actions().chooseClip(store->clips()[0]);
    actions().pasteClipDirectly(store->clips()[0]);
    EXPECT_EQ(pasteboard.changeCount(), before);
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"workspace.revealFile", "close",
                                                      "workspace.revealFile", "close"}));
    EXPECT_EQ(workspace.revealedFiles().at(1), "/home/a/Report.pdf");
    EXPECT_TRUE(host.previousApp);  // not taken
    EXPECT_EQ(store->clips()[0].useCount, 2);
}

TEST_F(ClipActionsTest, PasteDirectlyOfAnOverflowClipPastesTheWholeFile) {
    const ClipItem& clip = addOverflowClip();
    host.previousApp = RunningApp{"org.editor", "Editor", 7};
    const std::string stored = clip.text;
    actions().pasteClipDirectly(clip);
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"close", "sound", "workspace.activate",
                                                      "paste " + wholeText()}));
    EXPECT_EQ(workspace.activated().at(0).handle, 7u);
    EXPECT_EQ(pasteboard.contents().text, wholeText());
    EXPECT_FALSE(host.previousApp);
    EXPECT_EQ(monitor->lastChangeCount(), pasteboard.changeCount());
    EXPECT_FALSE(monitor->lastOwnText());  // an overflow text is never remembered
    monitor->setOnNewClips([this](std::vector<ClipItem> copy) {
        for (ClipItem& copied : copy) store->addClip(std::move(copied));
    });
    monitor->checkClipboard();
    EXPECT_EQ(store->clips().size(), 1u);
    EXPECT_NE(stored, wholeText());
}

TEST_F(ClipActionsTest, AnOverflowClipWhoseFileIsGonePastesItsStoredText) {
    const ClipItem& clip = addOverflowClip();
    ASSERT_TRUE(files.remove(*clip.overflowPath).ok());
    actions().pasteClipDirectly(clip);
    EXPECT_EQ(pasteboard.contents().text, store->clips()[0].text);
    // Without a previous application nothing is activated, the paste still runs.
    EXPECT_EQ(host.calls().size(), 3u);
}

TEST_F(ClipActionsTest, CopyLeavesEverythingElseAlone) {
    addClips({"one", "two"});
    select(0);
    actions().copyClip(store->clips()[1]);
    EXPECT_EQ(pasteboard.contents().text, "two");
    EXPECT_EQ(monitor->lastOwnText(), "two");
    EXPECT_EQ(selectedText(), "one");
    EXPECT_EQ(store->clips()[1].useCount, 0);
    EXPECT_TRUE(host.calls().empty());

    addClip("/home/a/Report.pdf", ClipType::file);
    actions().copyClip(store->clips()[0]);
    EXPECT_EQ(pasteboard.contents().text, "/home/a/Report.pdf");
}

TEST_F(ClipActionsTest, DeletingTheSelectedRowLeavesNoRowHighlighted) {
    addClips({"one", "two"});
    const ClipItem& overflow = addOverflowClip();
    const std::string file = *overflow.overflowPath;
    select(0);
    model->rowMenuChosen(0, RowMenuAction::remove);
    EXPECT_FALSE(files.exists(file));
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(model->selectedRow());
    model->viewAppeared();
    press(keycode::returnKey);
    EXPECT_EQ(host.calls().back(), "paste one");
}

TEST_F(ClipActionsTest, RevealInFinderOnlyForOverflowClips) {
    addClip("small");
    const ClipItem& overflow = addOverflowClip();
    actions().revealOverflowFile(store->clips()[1]);
    EXPECT_TRUE(host.calls().empty());
    actions().revealOverflowFile(overflow);
    EXPECT_EQ(host.calls(), std::vector<std::string>{"workspace.revealFile"});
    EXPECT_EQ(workspace.revealedFiles().at(0), *overflow.overflowPath);
}

TEST_F(ClipActionsTest, MenuActionsPinQuickLookAndPaste) {
    addClips({"one", "two"});
    model->rowMenuChosen(1, RowMenuAction::togglePin);
    EXPECT_TRUE(store->clips()[1].isPinned);
    model->rowMenuChosen(1, RowMenuAction::quickLook);
    model->rowMenuChosen(0, RowMenuAction::pasteDirectly);
    model->rowClicked(1);
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"preview two", "close", "sound", "paste one",
                                                      "sound", "close"}));
    EXPECT_EQ(pasteboard.contents().text, "two");
}

}  // namespace
}  // namespace kelvaro
