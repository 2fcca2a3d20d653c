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
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"

namespace kelvaro {

// A host that records what the panel asked of it, in order, as short lines ("close",
// "preview Some text @120", "activate 7", "paste Some text"). Its paste writes the clipboard at
// once, as the real paste step does.
class RecordingPanelHost final : public PanelHost {
public:
    explicit RecordingPanelHost(FakePasteboard& pasteboard) : m_pasteboard(pasteboard) {}

    void closePanel() override {
        calls.push_back("close");
        previewVisible = false;
    }
    void showPreview(const ClipItem& clip, std::optional<double> rowMidY) override {
        calls.push_back("preview " + clip.text +
                        (rowMidY ? " @" + std::to_string(static_cast<int>(*rowMidY)) : ""));
        previewVisible = true;
    }
    void hidePreview() override {
        calls.push_back("hidePreview");
        previewVisible = false;
    }
    bool isPreviewVisible() const override { return previewVisible; }
    void openPreferences() override { calls.push_back("preferences"); }
    std::optional<RunningApp> takePreviousApp() override {
        return std::exchange(previousApp, std::nullopt);
    }
    void activateApplication(const RunningApp& app) override {
        calls.push_back("activate " + std::to_string(app.handle));
    }
    void pasteText(const std::string& text) override {
        m_pasteboard.setPlainText(text);
        calls.push_back("paste " + text);
    }
    void playSelectSoundIfEnabled() override { calls.push_back("sound"); }
    void revealFile(const std::filesystem::path& path) override {
        calls.push_back("reveal " + path.string());
    }
    void checkForUpdates() override { calls.push_back("checkForUpdates"); }
    void openMoreApps() override { calls.push_back("moreApps"); }
    void terminate() override { calls.push_back("terminate"); }

    std::vector<std::string> calls;
    bool previewVisible = false;
    std::optional<RunningApp> previousApp;

private:
    FakePasteboard& m_pasteboard;
};

// The panel's model on the fake platform, over a real store and monitor. Clips larger than 1 KB
// go to overflow files.
class PanelFixture : public ::testing::Test {
protected:
    PanelFixture() {
        defaults.set("maxClipSizeKB", std::int64_t{1});
        store = std::make_unique<ClipStore>(scheduler, files, settings);
        monitor = std::make_unique<ClipboardMonitor>(scheduler, pasteboard, workspace, settings);
        model =
            std::make_unique<PanelModel>(scheduler, *store, *monitor, pasteboard, settings, host);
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
    bool press(int keyCode, std::uint64_t flags = 0, std::optional<char32_t> character = {}) {
        return model->handleKey({keyCode, flags, character});
    }
    bool pressCommand(char32_t character, int keyCode = 0) {
        return press(keyCode, modifier_flags::command, character);
    }

    FakeScheduler scheduler;
    FakeFiles files;
    FakeUserDefaults defaults;
    Settings settings{defaults};
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    RecordingPanelHost host{pasteboard};
    std::unique_ptr<ClipStore> store;
    std::unique_ptr<ClipboardMonitor> monitor;
    std::unique_ptr<PanelModel> model;
};

}  // namespace kelvaro
