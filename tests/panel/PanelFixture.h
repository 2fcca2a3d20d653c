#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/ClipboardMonitor.h"
#include "panel/PanelHost.h"
#include "panel/PanelModel.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeJournal.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"

namespace kelvaro {

// A host that records what the panel asked of it, in order, as short lines ("close",
// "preview Some text @120", "paste Some text"), in the journal it shares with the fake workspace
// ("workspace.activate"). Its paste writes the clipboard at once, as the real paste step does.
class RecordingPanelHost final : public PanelHost {
public:
    RecordingPanelHost(FakePasteboard& pasteboard, FakeJournal& journal)
        : m_pasteboard(pasteboard), m_journal(journal) {}

    void closePanel() override {
        m_journal.record("close");
        previewVisible = false;
    }
    void showPreview(const ClipItem& clip, std::optional<double> rowMidY) override {
        m_journal.record("preview " + clip.text +
                         (rowMidY ? " @" + std::to_string(static_cast<int>(*rowMidY)) : ""));
        previewVisible = true;
    }
    void hidePreview() override {
        m_journal.record("hidePreview");
        previewVisible = false;
    }
    bool isPreviewVisible() const override { return previewVisible; }
    void openPreferences() override { m_journal.record("preferences"); }
    std::optional<RunningApp> takePreviousApp() override {
        return std::exchange(previousApp, std::nullopt);
    }
    void pasteText(const std::string& text) override {
        m_pasteboard.setPlainText(text);
        m_journal.record("paste " + text);
    }
    void playSelectSoundIfEnabled() override { m_journal.record("sound"); }
    bool offersUpdateCheck() const override { return updateCheckOffered; }
    void checkForUpdates() override { m_journal.record("checkForUpdates"); }
    void openMoreApps() override { m_journal.record("moreApps"); }
    void terminate() override { m_journal.record("terminate"); }

    const std::vector<std::string>& calls() const { return m_journal.entries(); }
    bool previewVisible = false;
    bool updateCheckOffered = true;
    std::optional<RunningApp> previousApp;

private:
    FakePasteboard& m_pasteboard;
    FakeJournal& m_journal;
};

// The panel's model on the fake platform, over a real store and monitor. Clips larger than 1 KB
// go to overflow files.
class PanelFixture : public ::testing::Test {
protected:
    PanelFixture() {
        defaults.set("maxClipSizeKB", std::int64_t{1});
        workspace.setJournal(&journal);
        store = std::make_unique<ClipStore>(scheduler, files, settings);
        monitor = std::make_unique<ClipboardMonitor>(scheduler, pasteboard, workspace, settings);
        model = std::make_unique<PanelModel>(scheduler, *store, *monitor, pasteboard, workspace,
                                             settings, host);
    }

    // Adds clips so that the first one named ends up on top, as the list shows them.
    void addClips(const std::vector<std::string>& texts, ClipType type = ClipType::plainText) {
        for (auto it = texts.rbegin(); it != texts.rend(); ++it) addClip(*it, type);
    }
    const ClipItem& addClip(std::string text, ClipType type = ClipType::plainText) {
        ClipItem c;
        c.text = std::move(text);
        c.type = type;
        c.createdAt = scheduler.now();
        EXPECT_EQ(store->addClip(std::move(c)), AddClipResult::added);
        return store->clips().front();
    }

    std::vector<std::string> rowTexts() const {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < model->rowCount(); ++i) texts.push_back(model->clipAt(i).text);
        return texts;
    }
    std::optional<std::string> selectedText() const {
        const auto id = store->selectedClipID();
        if (!id) return std::nullopt;
        const ClipItem* clip = store->findClip(*id);
        return clip ? std::optional<std::string>(clip->text) : std::nullopt;
    }
    void select(std::size_t row) { store->setSelectedClipID(model->clipAt(row).id); }

    // A key press on a panel that is on screen.
    bool press(KeyCode keyCode, ModifierFlags flags = 0, std::string characters = {}) {
        return model->handleKey({keyCode, flags, std::move(characters)});
    }
    bool pressCommand(std::string characters, KeyCode keyCode = 0) {
        return press(keyCode, modifier::command, std::move(characters));
    }

    FakeScheduler scheduler;
    FakeFiles files;
    FakeUserDefaults defaults;
    Settings settings{defaults};
    FakePasteboard pasteboard{scheduler};
    FakeWorkspace workspace;
    FakeJournal journal;
    RecordingPanelHost host{pasteboard, journal};
    std::unique_ptr<ClipStore> store;
    std::unique_ptr<ClipboardMonitor> monitor;
    std::unique_ptr<PanelModel> model;
};

}  // namespace kelvaro
