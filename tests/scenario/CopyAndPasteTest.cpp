#include <gtest/gtest.h>

#include <string>

#include "panel/PanelModel.h"
#include "platform/fake/FakePlatform.h"
#include "shell/AppDelegate.h"

namespace kelvaro {
namespace {

// A list that starts scrolled down, as it was left.
class ScrolledList final : public ScrollSurface {
public:
    double originY() const override { return origin; }
    double visibleHeight() const override { return 300; }
    double contentHeight() const override { return 3000; }
    void scrollTo(double y, bool) override { origin = y; }
    double origin = 900;
};

// The application as it runs, on the fake platform: the delegate launched, and its panel model on
// screen while the panel window is shown, as the panel's widgets tell it.
class CopyAndPasteTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSpace = 49, kControlMask = 4096;  // the default shortcut

    void SetUp() override {
        fake.userDefaults.set("playSoundOnSelect", true);
        app.clipStore().setMaxClipSizeKB(1);
        fake.workspace.setFrontmost(RunningApp{"org.example.editor", "Editor", 7});
        app.applicationDidFinishLaunching();
        fake.scheduler.runPending();  // the panel is built one turn after launching
        ASSERT_NE(app.panelModel(), nullptr);
        model = app.panelModel();
        // The list attaches its scroll area as it comes on screen, just before the panel does.
        m_visibility = app.panelWindows().panelVisibilityChanged.connect([this](bool shown) {
            if (!shown) return model->viewDisappeared();
            if (list) model->scrollTracker().attach(*list);
            model->viewAppeared();
        });
    }

    // A copy in another application, seen at the monitor's next tick.
    void copyElsewhere(const std::string& text) {
        fake.pasteboard.copyText(text);
        fake.scheduler.advance(0.5);
    }

    FakePlatform fake;
    AppDelegate app{fake.platform(), ShellConfig::fromBuild()};
    PanelModel* model = nullptr;
    ScrollSurface* list = nullptr;  // the list's scroll area, when the test has one

private:
    Subscription m_visibility;
};

TEST_F(CopyAndPasteTest, ShortcutDownReturnPastesTheWholeOverflowTextIntoThePreviousApplication) {
    std::string whole;
    for (int i = 0; i < 400; ++i) whole += "row " + std::to_string(i) + " of a long report\n";
    copyElsewhere(whole);
    copyElsewhere("a short note");
    const ClipStore& store = app.clipStore();
    ASSERT_EQ(store.clips().size(), 2u);
    ASSERT_TRUE(store.clips()[1].isOverflow);
    ASSERT_LT(store.clips()[1].text.size(), whole.size());

    ASSERT_TRUE(fake.hotkeys.press(kSpace, kControlMask));
    fake.scheduler.runPending();
    ASSERT_TRUE(app.panelWindows().isPanelVisible());
    EXPECT_EQ(app.previousApp()->handle, 7u);
    // The clipboard's text names the newest clip, which opens selected.
    EXPECT_EQ(model->selectedRow(), 0u);

    EXPECT_TRUE(model->handleKey({keycode::downArrow, 0, ""}));
    EXPECT_EQ(model->selectedRow(), 1u);
    fake.journal.clear();
    EXPECT_TRUE(model->handleKey({keycode::returnKey, 0, "\r"}));

    EXPECT_FALSE(app.panelWindows().isPanelVisible());
    EXPECT_FALSE(app.previousApp());
    ASSERT_EQ(fake.workspace.activated().size(), 1u);
    EXPECT_EQ(fake.workspace.activated()[0].handle, 7u);
    EXPECT_EQ(fake.pasteboard.contents().text, whole);
    EXPECT_EQ(fake.sounds.played(), std::vector<std::string>{"Pop"});
    EXPECT_LT(fake.journal.indexOf("sounds.play"), fake.journal.indexOf("workspace.activate"));

    // ⌘V follows a quarter of a second after the write.
    fake.scheduler.advance(0.24);
    EXPECT_TRUE(fake.keyEvents.posted().empty());
    fake.scheduler.advance(0.01);
    ASSERT_EQ(fake.keyEvents.posted().size(), 2u);
    for (const auto& posted : fake.keyEvents.posted()) {
        EXPECT_EQ(posted.event.keyCode, keycode::v);
        EXPECT_EQ(posted.event.modifiers, modifier::command);
    }
    EXPECT_EQ(fake.keyEvents.posted()[0].direction, KeyDirection::down);
    EXPECT_EQ(fake.keyEvents.posted()[1].direction, KeyDirection::up);

    // Nothing is recorded twice, and the clip counts one use.
    fake.scheduler.advance(2);
    ASSERT_EQ(store.clips().size(), 2u);
    EXPECT_EQ(store.clips()[1].useCount, 1);
    EXPECT_EQ(fake.files.filesUnder(store.overflowDir()).size(), 1u);
}

TEST_F(CopyAndPasteTest, ChoosingARowLeavesTheTextToPasteByHandAndTheSoundOffPlaysNothing) {
    fake.userDefaults.set("playSoundOnSelect", false);
    copyElsewhere("first");
    copyElsewhere("second");
    fake.hotkeys.press(kSpace, kControlMask);
    fake.scheduler.runPending();
    model->rowClicked(1);
    EXPECT_FALSE(app.panelWindows().isPanelVisible());
    EXPECT_EQ(fake.pasteboard.contents().text, "first");
    fake.scheduler.advance(2);
    EXPECT_TRUE(fake.keyEvents.posted().empty());
    EXPECT_TRUE(fake.sounds.played().empty());
    EXPECT_EQ(app.clipStore().clips().size(), 2u);
}

TEST_F(CopyAndPasteTest, ReopeningKeepsSearchAndTabAndEndsAtTheTop) {
    copyElsewhere("https://example.org/report");
    copyElsewhere("plain words");
    ScrolledList scrolled;
    list = &scrolled;
    fake.hotkeys.press(kSpace, kControlMask);
    fake.scheduler.runPending();
    model->tabClicked(FilterTab::url);
    fake.scheduler.advance(1);
    model->searchField().userEdited("example");
    EXPECT_TRUE(model->handleKey({keycode::escape, 0, "\x1b"}));  // clears the search
    model->searchField().userEdited("example");
    fake.hotkeys.press(kSpace, kControlMask);  // closes
    fake.scheduler.runPending();
    EXPECT_FALSE(app.panelWindows().isPanelVisible());

    scrolled.origin = 900;
    fake.hotkeys.press(kSpace, kControlMask);
    fake.scheduler.runPending();
    EXPECT_EQ(app.clipStore().panelSearch(), "example");
    EXPECT_EQ(app.clipStore().panelFilterTab(), FilterTab::url);
    EXPECT_TRUE(model->tabBar()[3].isSelected);
    EXPECT_EQ(scrolled.origin, 0);
    ASSERT_EQ(model->rowCount(), 1u);
    EXPECT_EQ(model->rowAt(0).title, "https://example.org/report");
}

}  // namespace
}  // namespace kelvaro
