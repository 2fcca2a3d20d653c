#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"
#include "store/HistoryCodec.h"

namespace kelvaro {

// A store on the fake platform. The store is created by open(), so a test can prepare the
// defaults and files first, and reopen it to see what a restart would see.
class StoreFixture : public ::testing::Test {
protected:
    static constexpr const char* kDataDir = "/home/user/.local/share/com.KEL.Kelvaro";
    static constexpr const char* kHistoryPath =
        "/home/user/.local/share/com.KEL.Kelvaro/clips.json";
    static constexpr const char* kOverflowDir = "/home/user/.local/share/com.KEL.Kelvaro/overflow";

    ClipStore& open() {
        store.reset();
        store = std::make_unique<ClipStore>(scheduler, files, settings);
        return *store;
    }

    // A clip as the monitor hands it over, created now.
    ClipItem clip(std::string text, ClipType type = ClipType::plainText) const {
        ClipItem c;
        c.text = std::move(text);
        c.type = type;
        c.createdAt = scheduler.now();
        return c;
    }

    // Writes a history file as an earlier run would have left it.
    void seedHistory(const std::vector<ClipItem>& clips) {
        files.putFile(kHistoryPath, encodeHistory(clips, JsonWriter::Layout::compact));
    }

    std::vector<ClipItem> savedHistory() const {
        const auto it = files.files().find(kHistoryPath);
        if (it == files.files().end()) return {};
        return decodeHistory(it->second).clips;
    }

    std::string fileContent(const std::string& path) const {
        const auto it = files.files().find(path);
        return it == files.files().end() ? std::string() : it->second;
    }
    bool hasFile(const std::string& path) const { return files.files().count(path) > 0; }

    static std::vector<std::string> textsOf(const std::vector<ClipItem>& clips) {
        std::vector<std::string> texts;
        for (const ClipItem& c : clips) texts.push_back(c.text);
        return texts;
    }
    std::vector<std::string> texts() const { return textsOf(store->clips()); }

    // Starts recording the store's change notifications afresh.
    void recordChanges() {
        m_recorded.clear();
        m_subscription =
            store->changed.connect([this](StoreProperty p) { m_recorded.push_back(p); });
    }
    const std::vector<StoreProperty>& recorded() const { return m_recorded; }

    FakeScheduler scheduler;
    FakeFiles files;
    FakeUserDefaults defaults;
    Settings settings{defaults};
    std::unique_ptr<ClipStore> store;

private:
    std::vector<StoreProperty> m_recorded;
    Subscription m_subscription;
};

}  // namespace kelvaro
