// Opening and closing the panel, and showing the preview beside it.
#include <gmock/gmock.h>

#include "shell/ShellFixture.h"
#include "shell/WindowPlacement.h"

namespace kelvaro {
namespace {

using ::testing::IsEmpty;

class PanelWindowsTest : public ShellFixture {
protected:
    // Clips "c0" (oldest) ... "c<n-1>" (newest), recorded through the monitor.
    AppDelegate& launchWithClips(int n) {
        AppDelegate& d = launch();
        for (int i = 0; i < n; ++i) copyElsewhere("c" + std::to_string(i));
        return d;
    }
    const ClipItem& clipWithText(const std::string& text) {
        for (const ClipItem& clip : app->clipStore().clips()) {
            if (clip.text == text) return clip;
        }
        throw std::runtime_error("no clip " + text);
    }
};

TEST_F(PanelWindowsTest, OpeningRemembersTheFrontApplicationFirstAndShowsThePanelWithTheKeyboard) {
    AppDelegate& d = launchWithClips(2);
    fake.workspace.setFrontmost(std::string("org.gnome.TextEditor"), std::string("Text Editor"));
    d.togglePanel();
    ASSERT_TRUE(d.previousApp());
    EXPECT_EQ(d.previousApp()->bundleIdentifier, "org.gnome.TextEditor");
    EXPECT_EQ(fake.application.activations(), 1);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->isKey());
    EXPECT_EQ(fake.windows.creations(WindowRole::panel), 1);  // built at launch, reused

    // The default icon sits at 700 in the menu bar: the panel hangs centred below it.
    EXPECT_EQ(panel()->frame(), (Rect{532, 876 - 270, 360, 270}));

    EXPECT_EQ(d.takePreviousApp()->localizedName, "Text Editor");
    EXPECT_FALSE(d.previousApp());
}

TEST_F(PanelWindowsTest, SelectionOpenCountFocusAndALastClipboardCheckComeOnTheNextTurn) {
    AppDelegate& d = launchWithClips(3);
    ClipStore& store = d.clipStore();
    store.markUsed(clipWithText("c2").id);
    fake.pasteboard.copyText("c0");  // already in the history: it wins over the last used clip
    fake.scheduler.advance(0.5);
    fake.pasteboard.copyText("made just before opening");

    const auto opens = store.panelOpenCount();
    d.togglePanel();
    EXPECT_EQ(store.panelOpenCount(), opens);
    EXPECT_EQ(panel()->focusClears(), 0);
    fake.scheduler.runPending();
    EXPECT_EQ(store.panelOpenCount(), opens + 1);
    EXPECT_EQ(panel()->focusClears(), 1);
    EXPECT_EQ(store.clips().front().text, "made just before opening");
    EXPECT_EQ(store.selectedClipID(), clipWithText("c2").id);  // the new text was no clip yet
}

TEST_F(PanelWindowsTest, InitialSelectionPrefersTheClipboardThenTheLastUsedThenTheNewest) {
    AppDelegate& d = launchWithClips(3);
    ClipStore& store = d.clipStore();

    fake.pasteboard.copyText("not in the history");
    d.clipboardMonitor().markOwnWrite();
    d.openPanel();
    fake.scheduler.runPending();
    EXPECT_EQ(store.selectedClipID(), clipWithText("c2").id);  // the newest
    d.closePanel();

    store.markUsed(clipWithText("c1").id);
    d.openPanel();
    fake.scheduler.runPending();
    EXPECT_EQ(store.selectedClipID(), clipWithText("c1").id);
    d.closePanel();

    fake.pasteboard.setPlainText("c0");
    d.clipboardMonitor().markOwnWrite("c0");
    d.openPanel();
    fake.scheduler.runPending();
    EXPECT_EQ(store.selectedClipID(), clipWithText("c0").id);
}

TEST_F(PanelWindowsTest, AnEmptyHistoryOpensTheSmallestPanelWithNoSelection) {
    AppDelegate& d = launch();
    d.clipStore().setSelectedClipID(Uuid::random());
    d.openPanel();
    fake.scheduler.runPending();
    EXPECT_EQ(panel()->frame().height, 250);
    EXPECT_FALSE(d.clipStore().selectedClipID());
}

TEST_F(PanelWindowsTest, ThePanelOpensOnTheScreenOfTheIcon) {
    fake.screens.setScreens(
        {{{0, 0, 1440, 900}, {0, 0, 1440, 876}}, {{1440, 0, 1920, 1080}, {1440, 0, 1920, 1056}}},
        0);
    fake.statusItem.setIconFrame(Rect{3300, 1056, 24, 24});
    fake.userDefaults.set(keys::panelAlignment, std::string("left"));
    AppDelegate& d = launchWithClips(30);
    d.openPanel();
    // 30 × 50 + 170 is capped by the second screen's height, not the main one's.
    EXPECT_EQ(panel()->frame(), (Rect{2964, 20, 360, 1036}));

    fake.statusItem.setIconFrame(std::nullopt);  // the tray reports no place for the icon
    d.closePanel();
    d.openPanel();
    EXPECT_EQ(panel()->frame(), (Rect{8, 8, 360, 856}));
}

TEST_F(PanelWindowsTest, AClickInAnotherApplicationClosesThePanelAndThePreview) {
    AppDelegate& d = launchWithClips(1);
    d.openPanel();
    d.showPreview(d.clipStore().clips()[0], std::nullopt);
    ASSERT_TRUE(preview()->isVisible());
    EXPECT_EQ(fake.windows.outsideClickMonitorCount(), 1u);
    fake.windows.clickOutside();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(preview()->isVisible());
    EXPECT_EQ(fake.windows.outsideClickMonitorCount(), 0u);
}

TEST_F(PanelWindowsTest, ClosingKeepsThePanelStateAndTheShortcutReopensWithAFreshSelection) {
    AppDelegate& d = launchWithClips(2);
    std::vector<bool> visibility;
    auto subscription =
        d.panelWindows().panelVisibilityChanged.connect([&](bool v) { visibility.push_back(v); });
    d.togglePanel();
    fake.scheduler.runPending();
    d.clipStore().setPanelSearch("c");
    d.togglePanel();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(d.clipStore().panelSearch(), "c");
    EXPECT_EQ(fake.workspace.activated().size(), 0u);  // closing reactivates nothing

    copyElsewhere("newest");
    d.togglePanel();
    fake.scheduler.runPending();
    EXPECT_EQ(d.clipStore().selectedClipID(), clipWithText("newest").id);
    EXPECT_EQ(visibility, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(fake.windows.creations(WindowRole::panel), 1);
}

TEST_F(PanelWindowsTest, ThePreviewIsMeasuredInTheClipsFontAndShownWithoutTheKeyboard) {
    AppDelegate& d = launch();
    d.openPanel();
    int changes = 0;
    auto subscription = d.panelWindows().previewChanged.connect([&] { ++changes; });

    ClipItem code;
    code.type = ClipType::code;
    code.text = "int main() {}";
    d.showPreview(code, std::nullopt);
    EXPECT_EQ(fake.textMeasurer.lastCall().font, TextFont::monospaced);
    EXPECT_EQ(fake.textMeasurer.lastCall().pointSize, 12);
    EXPECT_EQ(fake.textMeasurer.lastCall().width, 460);
    // One line of 14.4 points: 15 + 24, beside the panel on the right, centred on it.
    const Rect panelFrame = panel()->frame();
    EXPECT_EQ(preview()->frame(), (Rect{panelFrame.maxX() + 8, panelFrame.midY() - 19.5, 484, 39}));
    EXPECT_TRUE(preview()->isVisible());
    EXPECT_FALSE(preview()->isKey());
    EXPECT_TRUE(panel()->isKey());
    EXPECT_EQ(d.panelWindows().previewClip()->id, code.id);

    ClipItem huge;
    for (int i = 0; i < 10000; ++i) huge.text += "line\n";
    d.showPreview(huge, 120);
    EXPECT_EQ(fake.textMeasurer.lastCall().font, TextFont::system);
    EXPECT_EQ(fake.textMeasurer.lastCall().text.size(), 200u * 5);  // the first 200 lines
    EXPECT_EQ(preview()->frame().height, 876 - 16);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(fake.windows.creations(WindowRole::preview), 1);

    d.hidePreview();
    EXPECT_FALSE(d.isPreviewVisible());
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(PanelWindowsTest, ThePreviewPlacementSettingsAreReadAtEachShowing) {
    AppDelegate& d = launch();
    d.openPanel();
    ClipItem clip;
    clip.text = "x";
    fake.textMeasurer.setFixedHeight(76);  // a preview 100 points high
    const Rect p = panel()->frame();

    fake.userDefaults.set(keys::previewSide, std::string("left"));
    fake.userDefaults.set(keys::previewPosition, std::string("follow"));
    d.showPreview(clip, 100);
    EXPECT_EQ(preview()->frame(), (Rect{p.minX() - 492, p.maxY() - 150, 484, 100}));

    fake.userDefaults.set(keys::previewPosition, std::string("top"));
    d.showPreview(clip, 100);
    EXPECT_EQ(preview()->frame().y, p.maxY() - 221);
}

TEST_F(PanelWindowsTest, NoPreviewWithoutAPanel) {
    AppDelegate& d = create();
    ClipItem clip;
    d.showPreview(clip, std::nullopt);
    d.hidePreview();
    d.closePanel();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_THAT(fake.journal.entries(), IsEmpty());
}

}  // namespace
}  // namespace kelvaro
