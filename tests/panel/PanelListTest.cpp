#include <gtest/gtest.h>

#include "panel/ClipPreview.h"
#include "panel/PanelFixture.h"

namespace kelvaro {
namespace {

class RecordingSurface final : public ScrollSurface {
public:
    double originY() const override { return origin; }
    double visibleHeight() const override { return 300; }
    double contentHeight() const override { return 2000; }
    void scrollTo(double y, bool) override {
        origin = y;
        log.push_back("to " + std::to_string(static_cast<int>(y)));
    }
    double origin = 500;
    std::vector<std::string> log;
};

class PanelListTest : public PanelFixture {
protected:
    PanelListTest() {
        m_sub = model->scrollToRowRequested.connect(
            [this](std::size_t row) { surface.log.push_back("row " + std::to_string(row)); });
        m_revealSub = model->revealRowRequested.connect(
            [this](std::size_t row) { surface.log.push_back("reveal " + std::to_string(row)); });
    }
    RecordingSurface surface;

private:
    Subscription m_sub;
    Subscription m_revealSub;
};

TEST_F(PanelListTest, EveryOpeningShowsTheTopWithTheSelectedRowInView) {
    addClips({"a", "b", "c", "d"});
    model->viewAppeared();
    scheduler.runPending();  // no surface yet: nothing to scroll
    model->scrollTracker().attach(surface);
    scheduler.runPending();
    EXPECT_TRUE(surface.log.empty());

    // What an opening does one turn after showing the panel.
    store->setSelectedClipID(store->clips()[3].id);
    store->raisePanelOpenCount();
    EXPECT_EQ(surface.log, std::vector<std::string>{"row 3"});
    scheduler.runPending();
    // The list shows its top, and the selected row stays in view for the keys that act on it.
    EXPECT_EQ(surface.log, (std::vector<std::string>{"row 3", "to 0", "reveal 3"}));

    // A selection that went away brings nothing into view, at an opening neither.
    store->setSelectedClipID(std::nullopt);
    store->raisePanelOpenCount();
    scheduler.runPending();
    EXPECT_EQ(surface.log, (std::vector<std::string>{"row 3", "to 0", "reveal 3", "to 0"}));

    model->viewDisappeared();
    EXPECT_FALSE(model->scrollTracker().isAttached());
}

// Typing after an opening replaces a search kept from before instead of adding to it; later
// focus changes within the same opening leave the text alone.
TEST_F(PanelListTest, TheFirstFocusAfterAnOpeningSelectsAKeptSearch) {
    SearchField& field = model->searchField();
    std::vector<std::string> log;
    const Subscription a = field.focusRequested.connect([&] { log.push_back("focus"); });
    const Subscription b = field.selectAllRequested.connect([&] { log.push_back("select"); });
    store->setPanelSearch("old words");
    store->raisePanelOpenCount();
    field.windowBecameKey(true);
    scheduler.runPending();
    EXPECT_EQ(log, (std::vector<std::string>{"focus", "select"}));
    field.windowBecameKey(true);  // back from the preferences, say
    scheduler.runPending();
    EXPECT_EQ(log, (std::vector<std::string>{"focus", "select", "focus"}));

    // Nothing kept: nothing to select.
    store->setPanelSearch("");
    store->raisePanelOpenCount();
    field.windowBecameKey(true);
    scheduler.runPending();
    EXPECT_EQ(log.back(), "focus");
    EXPECT_EQ(std::count(log.begin(), log.end(), "select"), 1);
}

TEST_F(PanelListTest, SearchFieldIsBoundBothWaysAndFocusesForThePanelWindowOnly) {
    addClips({"apple", "banana"});
    SearchField& field = model->searchField();
    int textChanges = 0, focusRequests = 0;
    const Subscription a = field.textChanged.connect([&] { ++textChanges; });
    const Subscription b = field.focusRequested.connect([&] { ++focusRequests; });
    select(1);
    field.userEdited("ban");
    EXPECT_EQ(store->panelSearch(), "ban");
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"banana"});
    EXPECT_EQ(selectedText(), "banana");  // typing leaves the selection alone
    store->setPanelSearch("");
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(textChanges, 2);
    EXPECT_EQ(SearchField::kPlaceholder, "Search...");

    field.windowBecameKey(false);
    field.windowBecameKey(true);
    EXPECT_EQ(focusRequests, 0);
    scheduler.runPending();
    EXPECT_EQ(focusRequests, 1);
}

TEST(ClipPreviewTest, ShowsABoundedBeginningInTheRightFont) {
    ClipItem code;
    code.type = ClipType::code;
    for (int i = 0; i < 500; ++i) code.text += "x();\n";
    const ClipPreviewContent content = clipPreviewContent(code);
    EXPECT_EQ(std::count(content.text.begin(), content.text.end(), '\n'), 200);
    EXPECT_EQ(content.text.back(), '\n');
    EXPECT_TRUE(content.monospaced);
    EXPECT_TRUE(content.font.monospaced);
    EXPECT_EQ(content.font.size, 12);

    ClipItem wide;
    wide.type = ClipType::url;
    for (int i = 0; i < 10000; ++i) wide.text += "é";  // 20,000 bytes on one line
    const ClipPreviewContent shown = clipPreviewContent(wide);
    EXPECT_EQ(shown.text.size(), 16384u);
    EXPECT_FALSE(shown.monospaced);
}

}  // namespace
}  // namespace kelvaro
