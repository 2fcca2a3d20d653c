#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/ClipboardMonitor.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/SettingsCatalogue.h"

namespace kelvaro {
namespace {

using Ids = std::vector<std::string>;

class ClipboardMonitorTest : public testing::Test {
protected:
    ClipboardMonitorTest() { workspace.setFrontmost("org.example.editor", "Editor"); }

    // Creates (or re-creates, as at the next start of the application) the monitor, started and
    // connected.
    ClipboardMonitor& start() {
        create();
        monitor->startMonitoring();
        return *monitor;
    }
    ClipboardMonitor& create() {
        monitor.reset();
        monitor = std::make_unique<ClipboardMonitor>(scheduler, pasteboard, workspace, settings);
        monitor->setOnNewClips([this](std::vector<ClipItem> copy) {
            for (ClipItem& clip : copy) clips.push_back(std::move(clip));
        });
        return *monitor;
    }
    // One poll interval.
    void tick() { scheduler.advance(0.5); }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const ClipItem& clip : clips) result.push_back(clip.text);
        return result;
    }

    FakeScheduler scheduler;
    FakePasteboard pasteboard{scheduler};
    FakeWorkspace workspace;
    FakeUserDefaults defaults;
    Settings settings{defaults};
    std::unique_ptr<ClipboardMonitor> monitor;
    std::vector<ClipItem> clips;
};

TEST_F(ClipboardMonitorTest, WhatIsOnTheClipboardAtStartIsNotRecorded) {
    pasteboard.copyText("copied before the start");
    start();
    scheduler.advance(3);
    EXPECT_TRUE(clips.empty());

    pasteboard.copyText("first copy");
    tick();
    EXPECT_EQ(texts(), Ids{"first copy"});
}

TEST_F(ClipboardMonitorTest, ACopyMadeBetweenCreationAndStartIsNotRecorded) {
    create();
    pasteboard.copyText("between");
    monitor->startMonitoring();
    scheduler.advance(1);
    EXPECT_TRUE(clips.empty());
}

TEST_F(ClipboardMonitorTest, AClipboardThatAnnouncesNothingIsPolledEveryHalfSecond) {
    pasteboard.setAnnouncesChanges(false);
    start();
    pasteboard.copyText("one");
    scheduler.advance(0.49);
    EXPECT_TRUE(clips.empty());
    scheduler.advance(0.01);
    EXPECT_EQ(texts(), Ids{"one"});

    pasteboard.copyText("two");
    scheduler.advance(0.3);
    EXPECT_EQ(clips.size(), 1u);
    scheduler.advance(0.2);
    EXPECT_EQ(texts(), (Ids{"one", "two"}));
}

TEST_F(ClipboardMonitorTest, AnAnnouncedChangeIsJudgedAtOnceAndNothingPolls) {
    start();
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "no poll for a clipboard that announces changes";
    pasteboard.holdReads();
    pasteboard.copyText("announced");
    EXPECT_EQ(pasteboard.pendingReads(), 1u) << "its content is asked for inside the announcement";
    EXPECT_TRUE(clips.empty()) << "and recorded only when it arrives";
    pasteboard.finishReads();
    EXPECT_EQ(texts(), Ids{"announced"});
    scheduler.advance(5);
    EXPECT_EQ(clips.size(), 1u);

    monitor->stopMonitoring();
    pasteboard.copyText("after stop");
    EXPECT_EQ(pasteboard.pendingReads(), 0u);
    scheduler.advance(5);
    EXPECT_EQ(clips.size(), 1u);
}

// Owners answer late (1.5 s here, as a slow application does): what happens meanwhile must not
// change how the copy is judged, nor may anything be read of a copy that is not recorded.
TEST_F(ClipboardMonitorTest, ACopyIsJudgedByWhatWasTrueWhenItWasMade) {
    struct Case {
        const char* name;
        std::function<void(ClipboardMonitor&, FakeWorkspace&)> atTheCopy;
        std::function<void(ClipboardMonitor&, FakeWorkspace&)> beforeTheAnswer;
        std::optional<std::string> recordedSource;  // absent: nothing recorded, nothing read
    };
    const std::vector<Case> cases = {
        {"private mode on at the copy, off before the answer",
         [](ClipboardMonitor& m, FakeWorkspace&) { m.setPrivateModeEnabled(true); },
         [](ClipboardMonitor& m, FakeWorkspace&) { m.setPrivateModeEnabled(false); }, std::nullopt},
        {"an ignored application in front at the copy, another one before the answer",
         [](ClipboardMonitor&, FakeWorkspace& w) {
             w.setFrontmost("org.keepassxc.KeePassXC", "KeePassXC");
         },
         [](ClipboardMonitor&, FakeWorkspace& w) {
             w.setFrontmost("org.example.editor", "Editor");
         },
         std::nullopt},
        {"the panel opened right after the copy",
         [](ClipboardMonitor&, FakeWorkspace& w) {
             w.setFrontmost("org.example.editor", "Editor");
         },
         [](ClipboardMonitor&, FakeWorkspace& w) { w.setFrontmost("com.KEL.Kelvaro", "Kelvaro"); },
         std::optional<std::string>("Editor")},
        {"private mode switched on after the copy",
         [](ClipboardMonitor&, FakeWorkspace& w) {
             w.setFrontmost("org.example.editor", "Editor");
         },
         [](ClipboardMonitor& m, FakeWorkspace&) { m.setPrivateModeEnabled(true); },
         std::optional<std::string>("Editor")},
    };
    for (const Case& c : cases) {
        defaults.remove(keys::privateModeEnabled);
        clips.clear();
        start();
        pasteboard.setAnswerDelay(Seconds(1.5));
        const int readsBefore = pasteboard.contentReads();
        c.atTheCopy(*monitor, workspace);
        pasteboard.copyText(std::string("copied: ") + c.name);
        scheduler.advance(0.05);
        c.beforeTheAnswer(*monitor, workspace);
        scheduler.advance(3);
        if (c.recordedSource) {
            ASSERT_EQ(clips.size(), 1u) << c.name;
            EXPECT_EQ(clips[0].sourceApp, c.recordedSource) << c.name;
        } else {
            EXPECT_TRUE(clips.empty()) << c.name;
            EXPECT_EQ(pasteboard.contentReads(), readsBefore) << c.name << ": content was read";
        }
    }
}

TEST_F(ClipboardMonitorTest, AReadOvertakenByANewerCopyRecordsOnlyTheNewer) {
    start();
    pasteboard.holdReads();
    pasteboard.copyText("replaced before it was read");
    pasteboard.copyText("the newer copy");
    pasteboard.finishReads();
    EXPECT_EQ(texts(), Ids{"the newer copy"});
}

TEST_F(ClipboardMonitorTest, AReadOvertakenByAnOwnWriteRecordsNothing) {
    start();
    pasteboard.holdReads();
    pasteboard.copyText("copied just before the panel pasted");
    // A writer that marks its write without going through this clipboard's own write.
    monitor->markOwnWrite();
    pasteboard.finishReads();
    EXPECT_TRUE(clips.empty());
}

TEST_F(ClipboardMonitorTest, AReadOutlivingTheMonitorDoesNothing) {
    start();
    pasteboard.holdReads();
    pasteboard.copyText("copied");
    monitor.reset();
    pasteboard.finishReads();
    EXPECT_TRUE(clips.empty());
}

TEST_F(ClipboardMonitorTest, TheClipboardTextIsKnownOnceReadAndForOwnWrites) {
    start();
    pasteboard.holdReads();
    pasteboard.copyText("on the clipboard");
    EXPECT_EQ(monitor->clipboardText(), std::nullopt) << "not read yet";
    pasteboard.finishReads();
    EXPECT_EQ(monitor->clipboardText(), "on the clipboard");

    pasteboard.setPlainText("written by the application");
    monitor->markOwnWrite("written by the application");
    EXPECT_EQ(monitor->clipboardText(), "written by the application");
    pasteboard.setPlainText("an overflow clip's full text");
    monitor->markOwnWrite();
    EXPECT_EQ(monitor->clipboardText(), std::nullopt);

    monitor->setPrivateModeEnabled(true);
    pasteboard.copyText("copied in private");
    EXPECT_EQ(monitor->clipboardText(), std::nullopt);
}

TEST_F(ClipboardMonitorTest, ARecordedCopyOutlivesItsOwnerAndNothingElseDoes) {
    struct Case {
        const char* name;
        std::function<void(ClipboardMonitor&, FakePasteboard&, FakeWorkspace&)> copy;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a recorded copy",
         [](ClipboardMonitor&, FakePasteboard& p, FakeWorkspace&) { p.copyText("the copy"); },
         true},
        {"a copy in private mode",
         [](ClipboardMonitor& m, FakePasteboard& p, FakeWorkspace&) {
             m.setPrivateModeEnabled(true);
             p.copyText("the copy");
         },
         false},
        {"a copy in an ignored application",
         [](ClipboardMonitor&, FakePasteboard& p, FakeWorkspace& w) {
             w.setFrontmost("org.keepassxc.KeePassXC", "KeePassXC");
             p.copyText("the copy");
         },
         false},
        {"a concealed copy",
         [](ClipboardMonitor&, FakePasteboard& p, FakeWorkspace&) {
             p.copyConcealedText("the copy");
         },
         false},
    };
    for (const Case& c : cases) {
        defaults.remove(keys::privateModeEnabled);
        workspace.setFrontmost("org.example.editor", "Editor");
        clips.clear();
        start();
        c.copy(*monitor, pasteboard, workspace);
        scheduler.runPending();
        const std::size_t recorded = clips.size();
        const int ownWrites = pasteboard.ownWrites();
        pasteboard.ownerQuits();
        scheduler.advance(1);
        EXPECT_EQ(pasteboard.contents().text,
                  c.kept ? std::optional<std::string>("the copy") : std::nullopt)
            << c.name;
        EXPECT_EQ(pasteboard.ownWrites(), ownWrites + (c.kept ? 1 : 0)) << c.name;
        EXPECT_EQ(clips.size(), recorded) << c.name << ": the owner's going was recorded";
    }
}

TEST_F(ClipboardMonitorTest, ANewClipCarriesTheCopyAndTheTimeItWasMade) {
    start();
    scheduler.advance(2);
    pasteboard.setAnswerDelay(Seconds(0.3));
    const TimePoint copiedAt = scheduler.now();
    pasteboard.copyText("  https://example.com/page \n");
    tick();
    ASSERT_EQ(clips.size(), 1u);
    const ClipItem& clip = clips[0];
    EXPECT_FALSE(clip.id.isNil());
    EXPECT_EQ(clip.text, "  https://example.com/page \n");  // not trimmed
    EXPECT_EQ(clip.type, ClipType::url);
    EXPECT_EQ(clip.sourceApp, "Editor");
    EXPECT_EQ(clip.createdAt, copiedAt) << "not when its content arrived";
    EXPECT_FALSE(clip.isPinned);
    EXPECT_FALSE(clip.customName);
    EXPECT_EQ(clip.useCount, 0);
    EXPECT_FALSE(clip.isOverflow);
    EXPECT_FALSE(clip.overflowPath);
    EXPECT_FALSE(clip.overflowByteCount);
    EXPECT_FALSE(clip.hasEmoji);
}

TEST_F(ClipboardMonitorTest, TextIsClassified) {
    start();
    for (const char* text : {"plain words", "a@b.co", "return x; private y", "<div>"}) {
        pasteboard.copyText(text);
        tick();
    }
    ASSERT_EQ(clips.size(), 4u);
    EXPECT_EQ(clips[0].type, ClipType::plainText);
    EXPECT_EQ(clips[1].type, ClipType::email);
    EXPECT_EQ(clips[2].type, ClipType::code);
    EXPECT_EQ(clips[3].type, ClipType::code);
}

TEST_F(ClipboardMonitorTest, TheSameTextCopiedTwiceGivesTwoClips) {
    start();
    pasteboard.copyText("again");
    tick();
    pasteboard.copyText("again");
    tick();
    ASSERT_EQ(texts(), (Ids{"again", "again"}));
    EXPECT_NE(clips[0].id, clips[1].id);
}

TEST_F(ClipboardMonitorTest, APollWithoutChangeReadsNoContent) {
    start();
    scheduler.advance(10);
    EXPECT_EQ(pasteboard.contentReads(), 0);

    pasteboard.copyText("x");
    tick();
    const int readsForOneChange = pasteboard.contentReads();
    EXPECT_GT(readsForOneChange, 0);
    scheduler.advance(10);
    monitor->checkClipboard();
    EXPECT_EQ(pasteboard.contentReads(), readsForOneChange);
}

TEST_F(ClipboardMonitorTest, CheckClipboardWorksWithoutMonitoring) {
    create();
    pasteboard.copyText("seen when the panel opens");
    monitor->checkClipboard();
    monitor->checkClipboard();
    scheduler.runPending();
    EXPECT_EQ(texts(), Ids{"seen when the panel opens"});
}

TEST_F(ClipboardMonitorTest, WithoutAHandlerClipsAreDropped) {
    start();
    monitor->setOnNewClips(nullptr);
    pasteboard.copyText("lost");
    tick();
    monitor->setOnNewClips([this](std::vector<ClipItem> copy) {
        for (ClipItem& clip : copy) clips.push_back(std::move(clip));
    });
    tick();
    EXPECT_TRUE(clips.empty());
}

TEST_F(ClipboardMonitorTest, StoppingEndsPolling) {
    start();
    EXPECT_TRUE(monitor->isMonitoring());
    monitor->stopMonitoring();
    EXPECT_FALSE(monitor->isMonitoring());
    pasteboard.copyText("after stop");
    scheduler.advance(5);
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ClipboardMonitorTest, AFiringOrQueuedCheckOutlivingTheMonitorDoesNothing) {
    pasteboard.setAnnouncesChanges(false);
    start();
    pasteboard.copyText("copied");
    // Runs after the timer's firing at 0.5 s has queued its check, before the check runs.
    scheduler.postAfter(Seconds(0.5), [this] { monitor.reset(); });
    scheduler.advance(2);
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ClipboardMonitorTest, FilesComeBeforeTextInClipboardOrderAsOneCopy) {
    start();
    int calls = 0;
    monitor->setOnNewClips([&](std::vector<ClipItem> copy) {
        ++calls;
        for (ClipItem& clip : copy) clips.push_back(std::move(clip));
    });
    pasteboard.copyFiles({"/home/user/b.txt", "/home/user/a b.pdf", "/tmp/c"}, "b.txt a b.pdf c");
    tick();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(texts(), (Ids{"/home/user/b.txt", "/home/user/a b.pdf", "/tmp/c"}));
    for (const ClipItem& clip : clips) {
        EXPECT_EQ(clip.type, ClipType::file);
        EXPECT_EQ(clip.sourceApp, "Editor");
    }
}

TEST_F(ClipboardMonitorTest, AnImageOnlyCopyRecordsNothingAndIsHandled) {
    start();
    pasteboard.copyImage();
    tick();
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(monitor->lastChangeCount(), pasteboard.changeCount());
}

TEST_F(ClipboardMonitorTest, WhiteSpaceOnlyIsNotRecorded) {
    start();
    monitor->markOwnWrite("own");
    pasteboard.copyText(" \n\t\r\n\u3000 ");
    tick();
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(monitor->lastOwnText(), "own");  // left for the next real text
}

TEST_F(ClipboardMonitorTest, ConcealedContentIsNeverRecordedNorRead) {
    start();
    pasteboard.copyConcealedText("hunter2");
    tick();
    EXPECT_EQ(pasteboard.contentReads(), 0) << "only the offered types are looked at";
    workspace.setFrontmost("org.example.other", "Other");
    scheduler.advance(2);
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(monitor->lastChangeCount(), pasteboard.changeCount());

    pasteboard.copyText("ordinary");
    tick();
    EXPECT_EQ(texts(), Ids{"ordinary"});
}

// --- Ignore lists ------------------------------------------------------------------------

TEST_F(ClipboardMonitorTest, APasswordManagerInFrontIsIgnoredForGood) {
    start();
    workspace.setFrontmost("com.lastpass.lastpass", "LastPass");
    pasteboard.copyText("secret");
    tick();
    EXPECT_EQ(pasteboard.contentReads(), 0);
    workspace.setFrontmost("org.example.editor", "Editor");
    scheduler.advance(2);
    EXPECT_TRUE(clips.empty());
}

TEST_F(ClipboardMonitorTest, EveryBuiltInIdentifierIsIgnoredExactly) {
    start();
    for (std::string_view id : ClipboardMonitor::builtInIgnoredBundleIDs) {
        workspace.setFrontmost(std::string(id), "Manager");
        pasteboard.copyText("secret");
        tick();
    }
    EXPECT_TRUE(clips.empty());
    workspace.setFrontmost("com.LastPass.LastPass", "Look-alike");
    pasteboard.copyText("recorded");
    tick();
    EXPECT_EQ(texts(), Ids{"recorded"});
}

TEST_F(ClipboardMonitorTest, TheUserListIsIgnoredAndStored) {
    start();
    monitor->addIgnoredBundleID("org.example.vault");
    EXPECT_EQ(settings.ignoredBundleIDs(), Ids{"org.example.vault"});
    workspace.setFrontmost("org.example.vault", "Vault");
    pasteboard.copyText("kept out");
    tick();
    EXPECT_TRUE(clips.empty());

    monitor->removeIgnoredBundleID("org.example.vault");
    EXPECT_EQ(settings.ignoredBundleIDs(), Ids{});
    pasteboard.copyText("let in");
    tick();
    EXPECT_EQ(texts(), Ids{"let in"});
}

TEST_F(ClipboardMonitorTest, AddingTwiceKeepsOneAndRemovingAnAbsentIdStillWrites) {
    create();
    monitor->addIgnoredBundleID("b.app");
    monitor->addIgnoredBundleID("a.app");
    monitor->addIgnoredBundleID("b.app");
    EXPECT_EQ(monitor->userIgnoredBundleIDs().size(), 2u);
    EXPECT_EQ(settings.ignoredBundleIDs(), (Ids{"a.app", "b.app"}));
    defaults.resetWriteCount();
    monitor->removeIgnoredBundleID("c.app");
    EXPECT_EQ(defaults.writeCount(), 1);
    EXPECT_EQ(settings.ignoredBundleIDs(), (Ids{"a.app", "b.app"}));
}

TEST_F(ClipboardMonitorTest, AddingABuiltInIdentifierChangesAndWritesNothing) {
    create();
    std::vector<MonitorProperty> changes;
    Subscription subscription =
        monitor->changed.connect([&](MonitorProperty p) { changes.push_back(p); });
    defaults.resetWriteCount();
    monitor->addIgnoredBundleID("com.apple.keychainaccess");
    EXPECT_TRUE(monitor->userIgnoredBundleIDs().empty());
    EXPECT_EQ(defaults.writeCount(), 0);
    EXPECT_FALSE(defaults.hasObject(keys::ignoredBundleIDs));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ClipboardMonitorTest, ChangesOfTheUserListAreAnnounced) {
    create();
    std::vector<MonitorProperty> changes;
    Subscription subscription =
        monitor->changed.connect([&](MonitorProperty p) { changes.push_back(p); });
    monitor->addIgnoredBundleID("org.example.vault");
    monitor->removeIgnoredBundleID("org.example.vault");
    EXPECT_EQ(changes, (std::vector<MonitorProperty>{MonitorProperty::userIgnoredBundleIDs,
                                                     MonitorProperty::userIgnoredBundleIDs}));
}

TEST_F(ClipboardMonitorTest, AStoredBuiltInIdentifierIsDroppedAndTheListRewritten) {
    defaults.set(keys::ignoredBundleIDs, Ids{"org.keepassx.keepassxc", "org.example.vault"});
    defaults.resetWriteCount();
    create();
    EXPECT_EQ(monitor->userIgnoredBundleIDs(), std::set<std::string>{"org.example.vault"});
    EXPECT_EQ(defaults.writeCount(), 1);
    EXPECT_EQ(settings.ignoredBundleIDs(), Ids{"org.example.vault"});
}

TEST_F(ClipboardMonitorTest, StoredListsWithoutBuiltInIdentifiersAreNotRewritten) {
    struct Case {
        const char* name;
        std::optional<DefaultsValue> stored;
        std::set<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"absent", std::nullopt, {}},
        {"duplicates", DefaultsValue(Ids{"b.app", "a.app", "b.app"}), {"a.app", "b.app"}},
        {"not an array of strings", DefaultsValue(std::string("a.app")), {}},
        {"a number", DefaultsValue(std::int64_t{3}), {}},
    };
    for (const Case& c : cases) {
        defaults.remove(keys::ignoredBundleIDs);
        if (c.stored) defaults.set(keys::ignoredBundleIDs, *c.stored);
        defaults.resetWriteCount();
        create();
        EXPECT_EQ(monitor->userIgnoredBundleIDs(), c.expected) << c.name;
        EXPECT_EQ(defaults.writeCount(), 0) << c.name;
    }
}

TEST_F(ClipboardMonitorTest, AnApplicationWithoutIdentifierIsNeverIgnored) {
    start();
    workspace.setFrontmost(std::nullopt, std::optional<std::string>("Nameless"));
    pasteboard.copyText("from an unknown app");
    tick();
    workspace.setFrontmost(std::nullopt);
    pasteboard.copyText("with nothing in front");
    tick();
    workspace.setFrontmost(std::optional<std::string>("org.example.anon"), std::nullopt);
    pasteboard.copyText("from an app without a name");
    tick();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].sourceApp, "Nameless");
    EXPECT_FALSE(clips[1].sourceApp);
    EXPECT_FALSE(clips[2].sourceApp);
}

// --- Private mode ------------------------------------------------------------------------

TEST_F(ClipboardMonitorTest, PrivateModeRecordsNothingAndSkipsItsLastCopy) {
    start();
    std::vector<MonitorProperty> changes;
    Subscription subscription =
        monitor->changed.connect([&](MonitorProperty p) { changes.push_back(p); });

    monitor->setPrivateModeEnabled(true);
    EXPECT_TRUE(settings.privateModeEnabled());
    const std::int64_t handled = monitor->lastChangeCount();
    pasteboard.copyText("private one");
    tick();
    pasteboard.copyText("private two");
    scheduler.advance(3);
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(pasteboard.contentReads(), 0);
    EXPECT_EQ(monitor->lastChangeCount(), handled);

    monitor->setPrivateModeEnabled(false);
    EXPECT_FALSE(settings.privateModeEnabled());
    scheduler.advance(3);
    EXPECT_TRUE(clips.empty());

    pasteboard.copyText("public again");
    tick();
    EXPECT_EQ(texts(), Ids{"public again"});
    EXPECT_EQ(changes, (std::vector<MonitorProperty>{MonitorProperty::isPrivateModeEnabled,
                                                     MonitorProperty::isPrivateModeEnabled}));
}

TEST_F(ClipboardMonitorTest, PrivateModeSurvivesARestart) {
    start();
    monitor->setPrivateModeEnabled(true);
    start();
    EXPECT_TRUE(monitor->isPrivateModeEnabled());
    pasteboard.copyText("still private");
    scheduler.advance(2);
    EXPECT_TRUE(clips.empty());
}

TEST_F(ClipboardMonitorTest, StoredPrivateModeIsReadWithoutBeingWritten) {
    defaults.set(keys::privateModeEnabled, true);
    defaults.resetWriteCount();
    create();
    EXPECT_TRUE(monitor->isPrivateModeEnabled());
    EXPECT_EQ(defaults.writeCount(), 0);

    defaults.set(keys::privateModeEnabled, std::string("yes"));  // another type: absent
    create();
    EXPECT_FALSE(monitor->isPrivateModeEnabled());
}

TEST_F(ClipboardMonitorTest, TheIgnoreListSurvivesARestart) {
    start();
    monitor->addIgnoredBundleID("org.example.vault");
    start();
    EXPECT_EQ(monitor->userIgnoredBundleIDs(), std::set<std::string>{"org.example.vault"});
}

// --- The application's own writes --------------------------------------------------------

TEST_F(ClipboardMonitorTest, AMarkedOwnWriteIsNotRecorded) {
    start();
    pasteboard.setPlainText("picked from the panel");
    monitor->markOwnWrite("picked from the panel");
    scheduler.advance(2);
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(monitor->lastOwnText(), "picked from the panel");

    // The same text copied again elsewhere is taken for the own write once, then recorded.
    pasteboard.copyText("picked from the panel");
    tick();
    EXPECT_TRUE(clips.empty());
    EXPECT_FALSE(monitor->lastOwnText());
    pasteboard.copyText("picked from the panel");
    tick();
    EXPECT_EQ(texts(), Ids{"picked from the panel"});
}

TEST_F(ClipboardMonitorTest, AnotherTextClearsTheOwnText) {
    start();
    pasteboard.setPlainText("mine");
    monitor->markOwnWrite("mine");
    pasteboard.copyText("theirs");
    tick();
    EXPECT_EQ(texts(), Ids{"theirs"});
    EXPECT_FALSE(monitor->lastOwnText());
    pasteboard.copyText("mine");
    tick();
    EXPECT_EQ(texts(), (Ids{"theirs", "mine"}));
}

TEST_F(ClipboardMonitorTest, FilesLeaveTheOwnTextAlone) {
    start();
    monitor->markOwnWrite("mine");
    pasteboard.copyFiles({"/tmp/a"});
    tick();
    EXPECT_EQ(texts(), Ids{"/tmp/a"});
    EXPECT_EQ(monitor->lastOwnText(), "mine");
}

TEST_F(ClipboardMonitorTest, AMarkWithoutTextOnlyTakesTheChangeAsHandled) {
    start();
    monitor->markOwnWrite("earlier");
    pasteboard.setPlainText("a long clip's full text");
    monitor->markOwnWrite();
    EXPECT_EQ(monitor->lastChangeCount(), pasteboard.changeCount());
    EXPECT_EQ(monitor->lastOwnText(), "earlier");
    scheduler.advance(2);
    EXPECT_TRUE(clips.empty());
}

}  // namespace
}  // namespace kelvaro
