#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Pasteboard.h"

namespace kelvaro {

// A clipboard that tests fill as "another application" would, and that counts how often its
// content (not its change count) was looked at.
class FakePasteboard final : public Pasteboard {
public:
    struct Contents {
        std::vector<std::string> filePaths;
        std::optional<std::string> text;
        bool concealed = false;
    };

    // Writes by another application; each raises the change count by one.
    void copyText(std::string text) { write({{}, std::move(text), false}); }
    void copyConcealedText(std::string text) { write({{}, std::move(text), true}); }
    void copyFiles(std::vector<std::string> paths, std::optional<std::string> text = std::nullopt) {
        write({std::move(paths), std::move(text), false});
    }
    void copyImage() { write({}); }
    void write(Contents contents) {
        m_contents = std::move(contents);
        ++m_changeCount;
    }
    // As a platform that tells of changes does once the new content is readable.
    void announceChange() { changed.emit(); }

    std::int64_t changeCount() const override { return m_changeCount; }
    std::vector<std::string> filePaths() override {
        ++m_contentReads;
        return m_contents.filePaths;
    }
    std::optional<std::string> plainText() override {
        ++m_contentReads;
        return m_contents.text;
    }
    bool isConcealed() override {
        ++m_contentReads;
        return m_contents.concealed;
    }
    void setPlainText(const std::string& text) override {
        m_contents = {{}, text, false};
        ++m_changeCount;
        ++m_ownWrites;
    }

    const Contents& contents() const { return m_contents; }
    int contentReads() const { return m_contentReads; }
    int ownWrites() const { return m_ownWrites; }

private:
    Contents m_contents;
    std::int64_t m_changeCount = 1;
    int m_contentReads = 0;
    int m_ownWrites = 0;
};

}  // namespace kelvaro
