#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Pasteboard.h"
#include "platform/Scheduler.h"

namespace kelvaro {

// A clipboard that tests fill as "another application" would. Like the real one, a copy moves
// the change count and is announced at once, and its content arrives only when read, later: by
// default on the next turn of the main queue, after answerDelay when one is set, or only when the
// test calls finishReads() while reads are held. It counts what the owner was asked for, so that
// a test sees when content was requested that should not have been.
class FakePasteboard final : public Pasteboard {
public:
    using Contents = PasteboardContent;

    explicit FakePasteboard(Scheduler& scheduler) : m_scheduler(scheduler) {}
    ~FakePasteboard() override { *m_alive = false; }
    FakePasteboard(const FakePasteboard&) = delete;
    FakePasteboard& operator=(const FakePasteboard&) = delete;

    // Copies by another application; each moves the change count by one and is announced.
    void copyText(std::string text) { write({false, {}, std::move(text)}); }
    void copyConcealedText(std::string text) { write({true, {}, std::move(text)}); }
    void copyFiles(std::vector<std::string> paths, std::optional<std::string> text = std::nullopt) {
        write({false, std::move(paths), std::move(text)});
    }
    void copyImage() { write({}); }
    // The owner of the last copy quits without handing its content to anyone: whoever knows the
    // content may keep it; otherwise the clipboard is empty, a change of its own.
    void ownerQuits() {
        const std::int64_t before = m_changeCount;
        ownerLeaving.emit();
        if (m_changeCount == before) write({});
    }
    void write(Contents contents) {
        m_contents = std::move(contents);
        m_ownText = false;
        ++m_changeCount;
        if (m_announces) changed.emit();
    }

    // A clipboard that tells nothing of changes, found only by polling changeCount.
    void setAnnouncesChanges(bool announces) { m_announces = announces; }
    // Owners answer reads this long after they were asked.
    void setAnswerDelay(Seconds delay) { m_answerDelay = delay; }
    // While held, reads are answered only by finishReads().
    void holdReads() { m_held = true; }
    // Answers every pending read now, in the order they were asked, and stops holding.
    void finishReads() {
        m_held = false;
        while (!m_pending.empty()) answerNext();
    }
    std::size_t pendingReads() const { return m_pending.size(); }

    std::int64_t changeCount() const override { return m_changeCount; }
    void readContent(std::int64_t changeCount, ContentHandler done) override {
        // An owner offering the password hint is asked for its targets alone.
        if (changeCount == m_changeCount && !m_contents.concealed && !m_ownText) ++m_contentReads;
        m_pending.push_back({changeCount, std::move(done)});
        if (!m_held) {
            m_scheduler.postAfter(m_answerDelay, [this, alive = m_alive] {
                if (*alive && !m_held && !m_pending.empty()) answerNext();
            });
        }
    }
    void setPlainText(const std::string& text) override {
        m_contents = {false, {}, text};
        m_ownText = true;
        ++m_changeCount;
        ++m_ownWrites;
    }
    bool announcesChanges() const override { return m_announces; }

    // What is on the clipboard now, whoever put it there.
    const Contents& contents() const { return m_contents; }
    // Reads that asked an owner for content (files or text).
    int contentReads() const { return m_contentReads; }
    int ownWrites() const { return m_ownWrites; }

private:
    struct PendingRead {
        std::int64_t changeCount;
        ContentHandler done;
    };

    void answerNext() {
        PendingRead read = std::move(m_pending.front());
        m_pending.pop_front();
        // A change that is no longer the clipboard's, or the application's own, reads as nothing.
        if (read.changeCount != m_changeCount || m_ownText) {
            read.done({});
        } else if (m_contents.concealed) {
            read.done({true, {}, std::nullopt});
        } else {
            read.done(m_contents);
        }
    }

    Scheduler& m_scheduler;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Contents m_contents;
    std::int64_t m_changeCount = 1;
    bool m_announces = true;
    bool m_ownText = false;  // the content is the application's own write
    bool m_held = false;
    Seconds m_answerDelay{0};
    std::deque<PendingRead> m_pending;
    int m_contentReads = 0;
    int m_ownWrites = 0;
};

}  // namespace kelvaro
