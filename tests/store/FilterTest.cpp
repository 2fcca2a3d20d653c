#include <gmock/gmock.h>

#include <unicode/locid.h>

#include "store/SearchFolder.h"
#include "store/StoreFixture.h"

namespace kelvaro {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class FilterTest : public StoreFixture {
protected:
    // Seeds a history (newest first) and opens the store on it.
    ClipStore& openWith(std::vector<ClipItem> clips) {
        seedHistory(clips);
        return open();
    }

    ClipItem item(std::string text, ClipType type = ClipType::plainText) const {
        return clip(std::move(text), type);
    }

    std::vector<std::string> found(FilterTab tab, std::string_view query) const {
        std::vector<std::string> result;
        for (const ClipItem* c : store->filteredClips(tab, query)) result.push_back(c->text);
        return result;
    }
};

TEST_F(FilterTest, EachTabHoldsItsClips) {
    ClipItem pinnedMail = item("me@example.com", ClipType::email);
    pinnedMail.isPinned = true;
    ClipItem emoji = item("https://x.example/\xF0\x9F\x98\x80", ClipType::url);
    emoji.hasEmoji = true;
    ClipItem large = item("long text kept short");
    large.isOverflow = true;
    large.overflowPath = std::string(kOverflowDir) + "/L.txt";
    large.overflowByteCount = 100000;
    openWith({pinnedMail, emoji, large, item("f(x) { }", ClipType::code),
              item("/home/user/doc.txt", ClipType::file), item("plain")});

    struct Case {
        FilterTab tab;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {FilterTab::all, texts()},
        {FilterTab::pinned, {"me@example.com"}},
        {FilterTab::text, {"long text kept short", "plain"}},
        {FilterTab::url, {emoji.text}},
        {FilterTab::code, {"f(x) { }"}},
        {FilterTab::email, {"me@example.com"}},
        {FilterTab::files, {"/home/user/doc.txt"}},
        {FilterTab::emoji, {emoji.text}},
        {FilterTab::large, {"long text kept short"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(found(c.tab, ""), c.texts) << filterTabLabel(c.tab);
    }
}

TEST_F(FilterTest, SearchLooksAtTextThenSourceAppThenCustomName) {
    ClipItem fromApp = item("nothing here");
    fromApp.sourceApp = "TextEdit";
    ClipItem named = item("also nothing");
    named.customName = "Quarterly Report";
    openWith({fromApp, named, item("a b"), item("Notes about textedit"), item("ab")});

    EXPECT_THAT(found(FilterTab::all, "TEXTEDIT"),
                ElementsAre("nothing here", "Notes about textedit"));
    EXPECT_THAT(found(FilterTab::all, "quarterly report"), ElementsAre("also nothing"));
    EXPECT_THAT(found(FilterTab::all, " "),
                ElementsAre("nothing here", "also nothing", "a b", "Notes about textedit"));
    EXPECT_THAT(found(FilterTab::all, "zzz"), IsEmpty());
}

TEST_F(FilterTest, AccentsMatterButCaseAndSpellingDoNot) {
    const std::string composed = "Caf\xC3\xA9 au lait";  // é as one code point
    const std::string decomposed = "CAFE\xCC\x81 noir";  // E + combining acute
    openWith({item(composed), item(decomposed), item("cafe creme"),
              item("Stra\xC3\x9F"
                   "e")});

    EXPECT_THAT(found(FilterTab::all, "caf\xC3\xA9"), ElementsAre(composed, decomposed));
    EXPECT_THAT(found(FilterTab::all, "cafe\xCC\x81"), ElementsAre(composed, decomposed));
    EXPECT_THAT(found(FilterTab::all, "cafe"), ElementsAre("cafe creme"));
    EXPECT_THAT(found(FilterTab::all, "STRASSE"), ElementsAre("Stra\xC3\x9F"
                                                              "e"));
}

TEST_F(FilterTest, TheTabAndTheQueryCombineInHistoryOrder) {
    openWith({item("let total = sum(a)", ClipType::code), item("total of the bill"),
              item("func total() {}", ClipType::code), item("return x", ClipType::code)});
    store->setPanelSearch("TOTAL");
    EXPECT_THAT(found(FilterTab::code, "TOTAL"),
                ElementsAre("let total = sum(a)", "func total() {}"));
    EXPECT_EQ(store->filteredClips().size(), 3u);  // the panel's tab is All
}

TEST_F(FilterTest, TheSearchIsPreparedInIdleTurnsAfterAMomentAndFindsTheSame) {
    // More text than one turn takes, with accents that make folded copies.
    std::vector<ClipItem> clips;
    for (int i = 0; i < 300; ++i)
        clips.push_back(item("Caf\xC3\xA9 " + std::to_string(i) + " " + std::string(2000, 'E')));
    clips.push_back(item("plain ascii"));
    openWith(clips);
    const auto prepared = [&] {
        std::size_t count = 0;
        for (const SharedClipRecord& record : store->clips().records())
            count += record->searchKeys.text != ClipSearchKeys::Form::unknown;
        return count;
    };
    store->prepareSearchInIdleTime();
    scheduler.advance(0.5);
    EXPECT_EQ(prepared(), 0u);  // the start is left alone
    scheduler.advance(1.0);
    EXPECT_EQ(prepared(), clips.size());
    EXPECT_EQ(found(FilterTab::all, "CAF\xC3\x89 299 ").size(), 1u);
    EXPECT_EQ(found(FilterTab::all, "Plain").size(), 1u);

    // A store that goes before its turn comes leaves nothing behind to run.
    store->prepareSearchInIdleTime();
    store.reset();
    scheduler.advance(2.0);
}

TEST_F(FilterTest, AnOverflowClipIsSearchedInItsShortenedTextOnly) {
    open();
    store->addClip(clip(std::string(70000, 'a') + "needle"));
    EXPECT_THAT(store->filteredClips(FilterTab::all, "needle"), IsEmpty());
    EXPECT_EQ(store->filteredClips(FilterTab::large, "aaa").size(), 1u);
}

TEST_F(FilterTest, ARenamedClipIsFoundByItsNewName) {
    ClipStore& s = openWith({item("body")});
    EXPECT_THAT(found(FilterTab::all, "title"), IsEmpty());
    s.renameClip(s.clips()[0].id, "Title");
    EXPECT_THAT(found(FilterTab::all, "title"), ElementsAre("body"));
    s.renameClip(s.clips()[0].id, "");
    EXPECT_THAT(found(FilterTab::all, "title"), IsEmpty());
}

TEST(SearchFolderTest, TurkicFoldingKeepsTheDottedAndDotlessIApart) {
    const SearchFolder turkish(true);
    const SearchFolder other(false);
    const std::string dotlessI = "\xC4\xB1";
    EXPECT_EQ(turkish.fold("I"), dotlessI);
    EXPECT_EQ(turkish.fold("\xC4\xB0"), "i");   // İ
    EXPECT_EQ(turkish.fold("I\xCC\x87"), "i");  // I + combining dot above
    EXPECT_EQ(other.fold("I"), "i");
    EXPECT_TRUE(containsFolded(turkish.fold("KIRMIZI"), turkish.fold("k" + dotlessI + "rm")));
    EXPECT_FALSE(containsFolded(turkish.fold("KIRMIZI"), turkish.fold("kirm")));
}

TEST(SearchFolderTest, TheUsersLocaleChoosesTheTurkicRules) {
    const icu::Locale saved = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    for (const char* tag : {"tr_TR", "az_AZ", "de_DE", "en_US"}) {
        icu::Locale::setDefault(icu::Locale(tag), status);
        const std::string_view language = std::string_view(tag).substr(0, 2);
        EXPECT_EQ(SearchFolder::forDefaultLocale().turkic(), language == "tr" || language == "az")
            << tag;
    }
    icu::Locale::setDefault(saved, status);
}

TEST(SearchFolderTest, AMatchEndingInsideACharacterDoesNotCount) {
    const SearchFolder folder;
    const std::string text =
        folder.fold("aq\xCC\x81 bq");  // q + combining acute has no composed form
    EXPECT_TRUE(containsFolded(text, "q\xCC\x81"));
    EXPECT_TRUE(containsFolded(text, "q"));  // the second q stands alone
    EXPECT_FALSE(containsFolded(folder.fold("aq\xCC\x81"), "q"));
    EXPECT_TRUE(containsFolded(text, ""));
}

TEST(SearchFolderTest, ContainmentAgreesWithAPlainSearch) {
    // Every haystack of up to 40 letters a, b, A and B against every needle of up to 4, so that
    // matches fall at every offset of the sixteen-byte blocks and in the tail after them: the
    // folded haystack searched as it is, and the haystack itself searched with its capitals
    // lowered, both agree with a plain search of the folded haystack.
    std::uint32_t state = 12345;
    const SearchFolder folder;
    for (std::size_t length = 0; length <= 40; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::string haystack;
            for (std::size_t i = 0; i < length; ++i) {
                state = state * 1103515245u + 12345u;
                haystack += "aaAbB"[(state >> 16) % 5];
            }
            const std::string folded = folder.fold(haystack);
            for (const char* needle : {"a", "b", "ab", "ba", "bb", "aab", "bab", "abba", "bbbb"}) {
                const bool found = folded.find(needle) != std::string::npos;
                EXPECT_EQ(containsFolded(folded, needle), found) << haystack << " / " << needle;
                EXPECT_EQ(containsFoldedAscii(haystack, needle), found)
                    << haystack << " / " << needle;
            }
        }
    }
}

TEST(SearchFolderTest, AnAsciiTextIsSearchedAsItStandsOnlyOutsideTheTurkicRules) {
    EXPECT_TRUE(SearchFolder(false).foldsByLoweringAscii("Plain ASCII, 100%"));
    EXPECT_FALSE(SearchFolder(false).foldsByLoweringAscii("caf\xC3\xA9"));
    EXPECT_FALSE(SearchFolder(true).foldsByLoweringAscii("Plain ASCII"));
    // A needle with capitals or beyond ASCII is in no lowered ASCII text.
    EXPECT_FALSE(containsFoldedAscii("ABC", "B"));
    EXPECT_FALSE(containsFoldedAscii("cafe", "caf\xC3\xA9"));
    EXPECT_TRUE(containsFoldedAscii("ABC", ""));
}

// What the search finds does not depend on whether a text is folded into a copy or searched
// where it stands: queries whose folded form is ASCII find ASCII texts, and texts beyond ASCII
// are found by their folded form.
TEST_F(FilterTest, FindsTheSameWhereverTheFoldedFormLies) {
    openWith({item("Kelvin and Strasse"),
              item("STRA\xC3\x9F"
                   "E"),
              item("caf\xC3\xA9 Latte"), item("\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2")});
    struct Case {
        const char* query;
        std::vector<std::string> expected;
    };
    for (const Case& c : {
             Case{"kelvin", {"Kelvin and Strasse"}},
             Case{"\xE2\x84\xAA"
                  "elvin",
                  {"Kelvin and Strasse"}},  // Kelvin sign
             Case{"stra\xC3\x9F"
                  "e",
                  {"Kelvin and Strasse",
                   "STRA\xC3\x9F"
                   "E"}},
             Case{"strasse",
                  {"Kelvin and Strasse",
                   "STRA\xC3\x9F"
                   "E"}},
             Case{"LATTE", {"caf\xC3\xA9 Latte"}},
             Case{"CAF\xC3\x89", {"caf\xC3\xA9 Latte"}},
             Case{"cafe", {}},
             Case{"\xD0\xBF\xD1\x80\xD0\xB8", {"\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"}},
         }) {
        EXPECT_THAT(found(FilterTab::all, c.query), ElementsAreArray(c.expected)) << c.query;
    }
}

// ---- Switching tabs ----------------------------------------------------------------------------

class TabSwitchTest : public FilterTest {
protected:
    void SetUp() override {
        openWith({item("x = 1; return x", ClipType::code), item("https://a.example", ClipType::url),
                  item("if (a) { b(); }", ClipType::code), item("words")});
    }
};

TEST_F(TabSwitchTest, SwitchingRunsItsTwoTimedSteps) {
    ClipStore& s = *store;
    s.switchTab(FilterTab::code);
    EXPECT_EQ(s.tabDisplayed(), FilterTab::code);
    EXPECT_TRUE(s.isTabSwitching());
    EXPECT_EQ(s.panelFilterTab(), FilterTab::all);

    scheduler.advance(0.229);
    EXPECT_EQ(s.panelFilterTab(), FilterTab::all);

    scheduler.advance(0.001);
    EXPECT_EQ(s.panelFilterTab(), FilterTab::code);
    EXPECT_EQ(s.selectedClipID(), s.clips()[0].id);  // the newest code clip
    EXPECT_EQ(s.tabDisplayed(), std::nullopt);
    EXPECT_TRUE(s.isTabSwitching());

    scheduler.advance(0.0099);
    EXPECT_TRUE(s.isTabSwitching());
    scheduler.advance(0.0001);
    EXPECT_FALSE(s.isTabSwitching());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(TabSwitchTest, SwitchingToTheTabInForceDoesNothing) {
    recordChanges();
    store->switchTab(FilterTab::all);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_THAT(recorded(), IsEmpty());
}

TEST_F(TabSwitchTest, ATabWithoutClipsSelectsNothing) {
    store->setSelectedClipID(store->clips()[0].id);
    store->switchTab(FilterTab::email);
    scheduler.advance(1);
    EXPECT_EQ(store->panelFilterTab(), FilterTab::email);
    EXPECT_EQ(store->selectedClipID(), std::nullopt);
}

TEST_F(TabSwitchTest, PendingSwitchesRunInDeadlineOrder) {
    store->switchTab(FilterTab::code);
    scheduler.advance(0.1);
    store->switchTab(FilterTab::url);  // judged against All, still in force
    EXPECT_EQ(store->tabDisplayed(), FilterTab::url);
    scheduler.advance(1);
    EXPECT_EQ(store->panelFilterTab(), FilterTab::url);
    EXPECT_EQ(store->selectedClipID(), store->clips()[1].id);

    store->switchTab(FilterTab::code);
    store->switchTab(FilterTab::url);  // back to the tab in force: nothing
    scheduler.advance(1);
    EXPECT_EQ(store->panelFilterTab(), FilterTab::code);
    EXPECT_FALSE(store->isTabSwitching());
}

TEST_F(TabSwitchTest, CyclingWrapsAndStartsFromTheTabShown) {
    store->cycleTab(TabDirection::backward);
    EXPECT_EQ(store->tabDisplayed(), FilterTab::large);
    scheduler.advance(1);
    store->cycleTab(TabDirection::forward);
    EXPECT_EQ(store->tabDisplayed(), FilterTab::all);
    scheduler.advance(1);

    store->cycleTab(TabDirection::forward);
    store->cycleTab(TabDirection::forward);  // from Pinned, already shown
    EXPECT_EQ(store->tabDisplayed(), FilterTab::text);
    scheduler.advance(1);
    EXPECT_EQ(store->panelFilterTab(), FilterTab::text);
}

TEST_F(TabSwitchTest, ASwitchPendingWhenTheStoreGoesAwayDoesNothing) {
    store->switchTab(FilterTab::code);
    store.reset();
    scheduler.advance(1);  // must not touch the destroyed store
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace kelvaro
