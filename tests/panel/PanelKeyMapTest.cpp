#include <gtest/gtest.h>

#include "panel/PanelFixture.h"
#include "panel/PanelKeyMap.h"

namespace kelvaro {
namespace {

constexpr ModifierFlags kCmd = modifier::command;
constexpr ModifierFlags kShift = modifier::shift;
constexpr ModifierFlags kOption = modifier::option;
constexpr ModifierFlags kControl = modifier::control;

TEST(PanelKeyMapTest, DecidesEachKeyByTheFirstMatchingRule) {
    PanelKeyContext listed;  // three clips listed, nothing special going on
    listed.hasSelectedClip = true;
    listed.filteredCount = 3;
    PanelKeyContext empty;
    PanelKeyContext renaming = listed;
    renaming.renameFieldFocused = true;
    PanelKeyContext noCycling = listed;
    noCycling.tabCyclingEnabled = false;
    PanelKeyContext previewOpen = listed;
    previewOpen.previewVisible = true;
    PanelKeyContext searching = listed;
    searching.searchEmpty = false;
    PanelKeyContext noDirectPaste = listed;
    noDirectPaste.directPasteEnabled = false;
    PanelKeyContext searchingOverPreview = searching;
    searchingOverPreview.previewVisible = true;
    PanelKeyContext tenListed = listed;
    tenListed.filteredCount = 10;

    using E = PanelKeyEffect;
    struct Case {
        const char* name;
        KeyEvent event;
        PanelKeyContext context;
        PanelKeyDecision decision;
    };
    const Case cases[] = {
        {"Return pastes", {36, 0, "\r"}, listed, {E::pasteSelected, 0, true}},
        {"Shift+Return pastes", {36, kShift, "\r"}, listed, {E::pasteSelected, 0, true}},
        {"Return on an empty list", {36, 0, "\r"}, empty, {E::none, 0, true}},
        {"Return commits a rename", {36, 0, "\r"}, renaming, {E::none, 0, false}},
        {"Space goes to the rename field", {49, 0, " "}, renaming, {E::none, 0, false}},
        {"Escape goes to the rename field", {53, 0, "\x1b"}, renaming, {E::none, 0, false}},
        {"Cmd+P pins while renaming", {35, kCmd, "p"}, renaming, {E::togglePinSelected, 0, true}},
        {"Tab cycles forward", {48, 0, "\t"}, listed, {E::cycleTabForward, 0, true}},
        {"Shift+Tab cycles back", {48, kShift, "\t"}, listed, {E::cycleTabBackward, 0, true}},
        {"Tab without cycling", {48, 0, "\t"}, noCycling, {E::none, 0, false}},
        {"Space opens the preview", {49, 0, " "}, listed, {E::showPreview, 0, true}},
        {"Space closes the preview", {49, 0, " "}, previewOpen, {E::hidePreview, 0, true}},
        {"Space on an empty list", {49, 0, " "}, empty, {E::none, 0, true}},
        {"Down", {125, 0, ""}, listed, {E::moveSelectionDown, 0, true}},
        {"Option+Down", {125, kOption, ""}, listed, {E::moveSelectionDown, 0, true}},
        {"Up", {126, 0, ""}, empty, {E::moveSelectionUp, 0, true}},
        {"Cmd+Delete", {51, kCmd, "\x7f"}, listed, {E::deleteSelected, 0, true}},
        {"plain Delete edits the search", {51, 0, "\x7f"}, listed, {E::none, 0, false}},
        {"Escape clears the search", {53, 0, "\x1b"}, searching, {E::clearSearch, 0, true}},
        {"Escape closes", {53, 0, "\x1b"}, listed, {E::close, 0, true}},
        {"a letter goes to the search", {0, 0, "a"}, listed, {E::none, 0, false}},
        {"Control+letter goes on", {0, kControl, "p"}, listed, {E::none, 0, false}},
        {"Cmd with no character", {122, kCmd, ""}, listed, {E::none, 0, false}},
        {"Cmd+P pins", {35, kCmd, "p"}, listed, {E::togglePinSelected, 0, true}},
        {"Cmd+Shift+P pins", {35, kCmd | kShift, "P"}, listed, {E::togglePinSelected, 0, true}},
        {"Cmd+P on an empty list", {35, kCmd, "p"}, empty, {E::none, 0, true}},
        {"Cmd+1 pastes the first", {18, kCmd, "1"}, listed, {E::pasteAtPosition, 0, true}},
        {"Cmd+3 pastes the third", {20, kCmd, "3"}, listed, {E::pasteAtPosition, 2, true}},
        {"Cmd+0 pastes the tenth", {29, kCmd, "0"}, tenListed, {E::pasteAtPosition, 9, true}},
        {"Cmd+5 beyond the list", {23, kCmd, "5"}, listed, {E::none, 0, false}},
        {"Cmd+0 beyond the list", {29, kCmd, "0"}, listed, {E::none, 0, false}},
        {"Cmd+3 without direct paste", {20, kCmd, "3"}, noDirectPaste, {E::none, 0, false}},
        {"Cmd+another character", {8, kCmd, "c"}, listed, {E::none, 0, false}},
        {"a digit of another script", {0, kCmd, "\u0663"}, listed, {E::pasteAtPosition, 2, true}},
        {"Space types into a search", {49, 0, " "}, searching, {E::none, 0, false}},
        {"Space types into a search over a preview",
         {49, 0, " "},
         searchingOverPreview,
         {E::none, 0, false}},
        {"Home selects the first", {115, 0, ""}, listed, {E::selectFirst, 0, true}},
        {"End selects the last", {119, 0, ""}, listed, {E::selectLast, 0, true}},
        {"Home moves in the search", {115, 0, ""}, searching, {E::none, 0, false}},
        {"Shift+End selects in the search", {119, kShift, ""}, searching, {E::none, 0, false}},
        {"Delete deletes the clip", {117, 0, ""}, listed, {E::deleteSelected, 0, true}},
        {"Delete edits the search", {117, 0, ""}, searching, {E::none, 0, false}},
        {"Page Down", {121, 0, ""}, listed, {E::pageDown, 0, true}},
        {"Page Up while searching", {116, 0, ""}, searching, {E::pageUp, 0, true}},
        {"Home goes to the rename field", {115, 0, ""}, renaming, {E::none, 0, false}},
        {"Delete goes to the rename field", {117, 0, ""}, renaming, {E::none, 0, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decidePanelKey(c.event, c.context), c.decision) << c.name;
    }
}

using PanelKeysTest = PanelFixture;

TEST_F(PanelKeysTest, KeysPassUntouchedWhileThePanelIsOffScreen) {
    addClips({"one", "two"});
    EXPECT_FALSE(press(keycode::returnKey));
    model->viewAppeared();
    EXPECT_TRUE(press(keycode::downArrow));
    model->viewDisappeared();
    EXPECT_FALSE(press(keycode::downArrow));
    EXPECT_EQ(selectedText(), "two");
}

TEST_F(PanelKeysTest, QuickTabPressesAdvanceOneTabPerPress) {
    model->viewAppeared();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(press(keycode::tab));
        scheduler.advance(0.05);
    }
    EXPECT_EQ(store->tabDisplayed(), FilterTab::code);
    scheduler.advance(0.3);
    EXPECT_EQ(store->panelFilterTab(), FilterTab::code);
    EXPECT_FALSE(store->isTabSwitching());
    EXPECT_EQ(std::count(host.calls().begin(), host.calls().end(), "hidePreview"), 4);

    // Backward from All wraps to Large.
    store->switchTab(FilterTab::all);
    scheduler.advance(1);
    EXPECT_TRUE(press(keycode::tab, modifier::shift));
    scheduler.advance(1);
    EXPECT_EQ(store->panelFilterTab(), FilterTab::large);

    defaults.set("enableTabCycling", false);
    EXPECT_FALSE(press(keycode::tab));
    scheduler.advance(1);
    EXPECT_EQ(store->panelFilterTab(), FilterTab::large);
}

TEST_F(PanelKeysTest, ArrowsMoveWithoutWrappingAndLeaveTheClipOnTheClipboard) {
    addClips({"first", "second", "third"});
    model->viewAppeared();
    // Nothing selected: the first row counts as selected, so Down goes to the second.
    press(keycode::downArrow);
    EXPECT_EQ(selectedText(), "second");
    EXPECT_EQ(pasteboard.contents().text, "second");
    press(keycode::downArrow);
    press(keycode::downArrow);
    EXPECT_EQ(selectedText(), "third");
    press(keycode::upArrow);
    press(keycode::upArrow);
    press(keycode::upArrow);
    EXPECT_EQ(selectedText(), "first");
    EXPECT_EQ(pasteboard.contents().text, "first");
    // The writes are the application's own: the monitor records none of them.
    EXPECT_EQ(monitor->lastChangeCount(), pasteboard.changeCount());
    EXPECT_EQ(monitor->lastOwnText(), "first");
    monitor->checkClipboard();
    EXPECT_EQ(store->clips().size(), 3u);
}

TEST_F(PanelKeysTest, DownOntoAnOverflowClipLeavesTheClipboardAlone) {
    addClip(std::string(3000, 'x'));
    addClip("small");
    model->viewAppeared();
    press(keycode::upArrow);
    ASSERT_EQ(pasteboard.contents().text, "small");
    press(keycode::downArrow);
    EXPECT_TRUE(store->findClip(*store->selectedClipID())->isOverflow);
    EXPECT_EQ(pasteboard.contents().text, "small");
}

TEST_F(PanelKeysTest, CommandDeleteSelectsTheFollowingOrTheNewLastClip) {
    addClips({"a", "b", "c"});
    model->viewAppeared();
    select(1);
    press(keycode::deleteBackward, modifier::command);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(selectedText(), "c");
    // On the last row: the new last row.
    press(keycode::deleteBackward, modifier::command);
    EXPECT_EQ(selectedText(), "a");
    // On the only row: nothing is left selected.
    press(keycode::deleteBackward, modifier::command);
    EXPECT_EQ(model->rowCount(), 0u);
    EXPECT_FALSE(store->selectedClipID());
    EXPECT_TRUE(press(keycode::deleteBackward, modifier::command));
}

TEST_F(PanelKeysTest, WithoutAHighlightedRowTheKeysActOnTheFirstVisibleClip) {
    addClips({"a", "b"});
    model->viewAppeared();
    pressCommand("p");
    EXPECT_TRUE(store->clips()[0].isPinned);
    press(keycode::deleteBackward, modifier::command);
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"b"});
    EXPECT_EQ(selectedText(), "b");
}

TEST_F(PanelKeysTest, CommandDigitsPasteByPositionInTheFilteredList) {
    addClips({"apple", "banana", "avocado", "cherry"});
    model->viewAppeared();
    store->setPanelSearch("a");  // apple, banana, avocado
    EXPECT_FALSE(pressCommand("4"));
    EXPECT_TRUE(pressCommand("3"));
    EXPECT_EQ(pasteboard.contents().text, "avocado");
    EXPECT_EQ(host.calls().back(), "paste avocado");

    defaults.set("enableDirectPaste", false);
    journal.clear();
    EXPECT_FALSE(pressCommand("1"));
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(PanelKeysTest, EscapeClearsTheSearchThenCloses) {
    addClips({"apple", "banana"});
    model->viewAppeared();
    store->setPanelSearch("ban");
    EXPECT_TRUE(press(keycode::escape));
    EXPECT_EQ(store->panelSearch(), "");
    EXPECT_EQ(selectedText(), "apple");
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(press(keycode::escape));
    EXPECT_EQ(host.calls(), std::vector<std::string>{"close"});
}

TEST_F(PanelKeysTest, SpaceTogglesThePreviewAtTheSelectedRowsHeight) {
    addClips({"a", "b"});
    model->viewAppeared();
    select(1);
    model->selectedRowMoved(120);
    EXPECT_TRUE(press(keycode::space));
    EXPECT_TRUE(press(keycode::space));
    EXPECT_TRUE(press(keycode::space));
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{"preview b @120", "hidePreview", "preview b @120"}));
}

TEST_F(PanelKeysTest, ReturnPastesUnlessARenameFieldHasTheFocus) {
    addClips({"a", "b"});
    model->viewAppeared();
    EXPECT_TRUE(press(keycode::returnKey));  // nothing highlighted: the first row
    EXPECT_EQ(host.calls().back(), "paste a");

    journal.clear();
    model->rowMenuChosen(1, RowMenuAction::rename);
    model->renameFocusChanged(1, true);
    model->renameTextEdited(1, "Bee");
    EXPECT_FALSE(press(keycode::returnKey));
    model->renameCommitted(1);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(store->clips()[1].customName, "Bee");
    EXPECT_TRUE(press(keycode::returnKey));
}

TEST_F(PanelKeysTest, EscapeThatClearsTheSearchClosesThePreviewOfTheOldSelection) {
    addClips({"apple", "banana"});
    model->viewAppeared();
    select(1);
    EXPECT_TRUE(press(keycode::space));
    ASSERT_TRUE(host.previewVisible);
    store->setPanelSearch("ban");
    EXPECT_TRUE(press(keycode::escape));
    EXPECT_EQ(selectedText(), "apple");
    EXPECT_FALSE(host.previewVisible);
    EXPECT_EQ(host.calls().back(), "hidePreview");
}

// Home and End go to the ends, Page Up and Page Down by the rows in view, Delete deletes; each
// move leaves its clip on the clipboard as the arrows do.
TEST_F(PanelKeysTest, HomeEndPagesAndDeleteActOnTheList) {
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) texts.push_back("clip " + std::to_string(i));
    addClips(texts);
    struct Surface final : ScrollSurface {
        double originY() const override { return 0; }
        double visibleHeight() const override { return 300; }
        double contentHeight() const override { return 1200; }  // 60 points a row: 5 in view
        void scrollTo(double, bool) override {}
    } surface;
    model->scrollTracker().attach(surface);
    model->viewAppeared();
    scheduler.runPending();

    EXPECT_TRUE(press(keycode::pageDown));
    EXPECT_EQ(selectedText(), "clip 5");
    EXPECT_EQ(pasteboard.contents().text, "clip 5");
    EXPECT_TRUE(press(keycode::end));
    EXPECT_EQ(selectedText(), "clip 19");
    EXPECT_TRUE(press(keycode::pageDown));
    EXPECT_EQ(selectedText(), "clip 19");
    EXPECT_TRUE(press(keycode::pageUp));
    EXPECT_EQ(selectedText(), "clip 14");
    EXPECT_TRUE(press(keycode::home));
    EXPECT_EQ(selectedText(), "clip 0");
    EXPECT_EQ(pasteboard.contents().text, "clip 0");
    EXPECT_TRUE(press(keycode::forwardDelete));
    EXPECT_EQ(rowTexts().front(), "clip 1");
    EXPECT_EQ(selectedText(), "clip 1");

    // With text in the search field, Home, End and Delete are the field's.
    store->setPanelSearch("clip 1");
    const std::size_t listed = model->rowCount();
    EXPECT_FALSE(press(keycode::home));
    EXPECT_FALSE(press(keycode::end));
    EXPECT_FALSE(press(keycode::forwardDelete));
    EXPECT_EQ(model->rowCount(), listed);
    EXPECT_TRUE(press(keycode::pageDown));
    model->scrollTracker().detach();
}

TEST_F(PanelKeysTest, SpaceTypesIntoASearchAndTogglesThePreviewOnlyWithoutOne) {
    addClips({"hello world", "hello"});
    model->viewAppeared();
    store->setPanelSearch("hello");
    EXPECT_FALSE(press(keycode::space, 0, " "));
    EXPECT_TRUE(host.calls().empty());
    store->setPanelSearch("");
    EXPECT_TRUE(press(keycode::space, 0, " "));
    EXPECT_EQ(host.calls(), std::vector<std::string>{"preview hello world @0"});
}

// The list is built afresh when a copy arrives, and the rename field with it, without the
// keyboard: the panel's keys work again at once, and after closing and reopening.
TEST_F(PanelKeysTest, ARenameFieldThatGoesAwayGivesTheKeysBack) {
    addClips({"a", "b"});
    model->viewAppeared();
    model->rowMenuChosen(1, RowMenuAction::rename);
    model->renameFocusChanged(1, true);
    ASSERT_FALSE(press(keycode::escape));
    addClip("new copy");
    EXPECT_FALSE(model->renameFieldHasFocus());
    EXPECT_TRUE(model->rowAt(2).isRenaming);  // the rename itself goes on
    EXPECT_TRUE(press(keycode::downArrow));
    EXPECT_TRUE(press(keycode::escape));
    EXPECT_EQ(host.calls().back(), "close");

    // A field that loses the keyboard gives it back even from a row the list no longer has.
    model->renameFocusChanged(2, true);
    ASSERT_TRUE(model->renameFieldHasFocus());
    model->renameFocusChanged(7, false);
    EXPECT_FALSE(model->renameFieldHasFocus());

    // Closing the panel takes the keyboard from the field too.
    model->renameFocusChanged(2, true);
    model->viewDisappeared();
    model->viewAppeared();
    journal.clear();
    EXPECT_TRUE(press(keycode::escape));
    EXPECT_EQ(host.calls(), std::vector<std::string>{"close"});
}

TEST_F(PanelKeysTest, ReturnOnAnEmptyListKeepsThePanelOpen) {
    model->viewAppeared();
    EXPECT_TRUE(press(keycode::returnKey));
    EXPECT_TRUE(host.calls().empty());
}

}  // namespace
}  // namespace kelvaro
