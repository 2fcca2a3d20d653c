#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/ClipboardMonitor.h"
#include "keyboard/HotkeyManager.h"
#include "platform/fake/FakePlatform.h"
#include "preferences/PreferencesModel.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"
#include "store/HistoryCodec.h"

namespace kelvaro {

// The preferences on the fake platform. The store, the monitor and the model are made on first
// use, so a test can prepare the defaults, the history file and the login item first.
class PreferencesFixture : public ::testing::Test {
protected:
    static constexpr const char* kHistoryPath =
        "/home/user/.local/share/com.KEL.Kelvaro/clips.json";

    ClipStore& store() {
        if (!m_store) m_store = std::make_unique<ClipStore>(fake.scheduler, fake.files, settings);
        return *m_store;
    }
    ClipboardMonitor& monitor() {
        if (!m_monitor)
            m_monitor = std::make_unique<ClipboardMonitor>(fake.scheduler, fake.pasteboard,
                                                           fake.workspace, settings);
        return *m_monitor;
    }
    PreferencesModel& model() {
        if (!m_model) {
            m_model = std::make_unique<PreferencesModel>(
                platform, settings, store(), monitor(), selection, running ? &hotkeys : nullptr,
                bundleInfo, [this](std::string_view line) { output.emplace_back(line); });
            m_model->viewAppeared();
        }
        return *m_model;
    }

    // A key window for the confirmation sheets.
    void openWindow() {
        fake.windows.createWindow({WindowRole::preferences, {520, 420}, "Kelvaro Settings"})
            .makeKeyAndOrderFront();
    }

    // count clips with distinct texts, the first `pinned` of them pinned, one second apart.
    void addClips(int count, int pinned = 0) {
        for (int i = 0; i < count; ++i) {
            ClipItem clip;
            clip.text = "clip " + std::to_string(i);
            clip.createdAt = fake.scheduler.now();
            const Uuid id = clip.id;
            store().addClip(std::move(clip));
            if (i < pinned) store().togglePin(id);
            fake.scheduler.advance(1);
        }
    }

    // A history file holding `count` overflow clips of `megabytes` each, as an earlier run left it.
    void seedLargeHistory(int count, std::int64_t megabytes) {
        std::vector<ClipItem> clips;
        for (int i = 0; i < count; ++i) {
            ClipItem clip;
            clip.text = "large " + std::to_string(i);
            clip.createdAt = fake.scheduler.now();
            clip.isOverflow = true;
            clip.overflowByteCount = megabytes * 1'048'576;
            clips.push_back(std::move(clip));
        }
        fake.files.putFile(kHistoryPath, encodeHistory(clips, JsonWriter::Layout::compact));
    }

    FakePlatform fake;
    Platform platform = fake.platform();
    Settings settings{fake.userDefaults};
    SettingsTabSelection selection;
    // The running application's hotkey manager; without it (running false before the model is
    // made) the recorder changes nothing.
    HotkeyManager hotkeys{fake.scheduler, fake.hotkeys, settings};
    bool running = true;

    // The shortcut registered now, if any.
    std::optional<FakeHotkeys::Combination> activeShortcut() const {
        return fake.hotkeys.registered(HotkeyManager::kHotkeyId);
    }
    ApplicationBundleInfo bundleInfo{"Kelvaro", "1.4", false};
    std::vector<std::string> output;

private:
    std::unique_ptr<ClipStore> m_store;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    std::unique_ptr<PreferencesModel> m_model;
};

}  // namespace kelvaro
