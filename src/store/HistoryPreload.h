#pragma once

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "store/ClipList.h"

namespace kelvaro {

// What reading the history file at start found.
struct LoadedHistory {
    std::vector<SharedClipRecord> records;  // in file order; empty when the file is unusable
    // Why the file found could not be used; empty when it could, or when there was none.
    std::string unusableReason;
};

// Reads and decodes the history file at `file`, all or nothing.
LoadedHistory loadHistoryFile(const Files& files, const std::filesystem::path& file);

// The history file read and decoded on a thread of its own while the rest of the application
// starts (the toolkit, the display, the tray icon), so that the wait for a large history overlaps
// with theirs. The store created afterwards takes the clips from it instead of reading the file.
// `files` must stay, and be safe to read from another thread, until take() returns.
class HistoryPreload {
public:
    HistoryPreload(const Files& files, std::filesystem::path file);
    ~HistoryPreload();
    HistoryPreload(const HistoryPreload&) = delete;
    HistoryPreload& operator=(const HistoryPreload&) = delete;

    const std::filesystem::path& file() const { return m_file; }
    // Waits for the reading to end; what it found, once.
    LoadedHistory take();

private:
    std::filesystem::path m_file;
    LoadedHistory m_loaded;
    std::thread m_reader;
};

}  // namespace kelvaro
