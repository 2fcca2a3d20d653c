#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace kelvaro {

// One ordered record of the calls made to the fakes that share it, so that a test can read the
// order in which the core reached several ports ("statusItem.show" before "hotkeys.register").
class FakeJournal {
public:
    void record(std::string entry) { m_entries.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    // The position of the first entry equal to entry, or -1.
    int indexOf(const std::string& entry) const {
        auto it = std::find(m_entries.begin(), m_entries.end(), entry);
        return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
    }

private:
    std::vector<std::string> m_entries;
};

// Base of the fakes that can write to a journal.
class Journaled {
public:
    void setJournal(FakeJournal* journal) { m_journal = journal; }

protected:
    void note(std::string entry) const {
        if (m_journal) m_journal->record(std::move(entry));
    }

private:
    FakeJournal* m_journal = nullptr;
};

}  // namespace kelvaro
