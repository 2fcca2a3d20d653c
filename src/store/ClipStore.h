#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/ClipItem.h"
#include "platform/Files.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"
#include "settings/Settings.h"
#include "store/ClipList.h"
#include "store/FilterTab.h"
#include "store/HistoryEncoderPool.h"
#include "store/HistoryPreload.h"
#include "store/SearchFolder.h"

namespace kelvaro {

// The observable properties of the store, named in change notifications.
enum class StoreProperty {
    clips,
    lastUsedID,
    selectedClipID,
    panelOpenCount,
    panelSearch,
    panelFilterTab,
    tabDisplayed,
    isTabSwitching,
    maxClips,
    maxClipSizeKB,
    maxTotalSizeMB,
    saveError,  // saving began to fail, or succeeded again after failing
};

// What became of a clip handed to addClip.
enum class AddClipResult {
    added,                // inserted at the top (trimming may still have removed it at once)
    duplicate,            // it repeated the newest unpinned clip and was dropped
    overflowWriteFailed,  // its overflow file could not be written; it was dropped and logged
    tooLarge,             // alone it is larger than the total-size limit; it was dropped
};

struct ExportResult {
    std::optional<std::filesystem::path> location;  // where the export was written
    std::string error;                              // why it was not, when it was not
    bool ok() const { return location.has_value(); }
};

struct ImportResult {
    std::string error;         // empty when the file was read and decoded
    std::size_t added = 0;     // clips merged in (before trimming)
    std::size_t tooLarge = 0;  // new clips left out, each alone larger than the total-size limit
    bool ok() const { return error.empty(); }
};

// The one history: clips newest first, the panel state that goes with them, and the three
// limits. Everything runs on the main thread. Operations given an id that no clip has do
// nothing, not even a save. The history file is rewritten after every change, off the main
// thread: each write encodes the records as they stood when it was handed over, changes made
// while a write runs are folded into the one write after it, and a write that fails is retried
// until one succeeds.
class ClipStore {
public:
    // Reads the limits (migrating the older clip-size key), locates and creates the data folders,
    // and loads the history file, or takes it from a preload of that same file.
    ClipStore(Scheduler& scheduler, Files& files, Settings& settings,
              HistoryPreload* preload = nullptr);
    ~ClipStore();
    ClipStore(const ClipStore&) = delete;
    ClipStore& operator=(const ClipStore&) = delete;

    // History operations.
    const ClipList& clips() const;
    const ClipItem* findClip(const Uuid& id) const;
    // Adds at once: the overflow write under way, if any, and the clips waiting behind it are
    // finished first, so that the history keeps the order in which clips were handed over.
    AddClipResult addClip(ClipItem clip);
    // Adds as addClip does, but an overflow file is written in the background, without holding up
    // the main thread: the clip is added once its file is written, or dropped and logged when the
    // write fails. Clips handed over meanwhile wait their turn behind it.
    void addClipInBackground(ClipItem clip);
    // Adds the files of one copy, in clipboard order (the last is the newest), as one change: one
    // trim and one save however many there are. A copy of more files than the history holds keeps
    // the newest maxClips of them. Gives how many were left out for that.
    std::size_t addFileClips(std::vector<ClipItem> files);
    // Waits for the overflow write under way and adds the clips waiting behind it.
    void finishWaitingClips();
    // The operations on one clip take its id (and name) by value: a caller's reference into the
    // history would go with the record a change replaces.
    void togglePin(Uuid id);
    void renameClip(Uuid id, std::string name);
    void markUsed(Uuid id);
    void clearUnpinned();
    // Removes every clip with that id and the overflow file no other clip names, saves.
    void deleteClip(Uuid id);

    // Panel state (not persisted).
    std::optional<Uuid> lastUsedID() const;
    std::optional<TimePoint> lastUsedTimestamp() const;
    std::optional<Uuid> selectedClipID() const;
    void setSelectedClipID(std::optional<Uuid> id);
    double selectedRowMidY() const;
    void setSelectedRowMidY(double y);
    std::int64_t panelOpenCount() const;
    void raisePanelOpenCount();

    // History file and overflow storage.
    const std::filesystem::path& fileURL() const;
    // The folder of the history and its overflow files inside an application-support folder;
    // empty when that is not an absolute path (the history is then kept in memory only).
    static std::filesystem::path dataFolderIn(const std::filesystem::path& applicationSupport);
    // The history file in that folder; empty likewise.
    static std::filesystem::path historyFileIn(const std::filesystem::path& applicationSupport);
    const std::filesystem::path& overflowDir() const;
    // Hands the history as it stands to the writer; returns at once.
    void saveHistory();
    // Calls done once every change saved so far is in the history file, or the write that
    // carried it failed, with that write's outcome: at once when no write is waiting.
    using SaveDone = std::function<void(const FileStatus&)>;
    void whenSaved(SaveDone done);
    // Waits until every change saved so far has been written (one more attempt when the last
    // write failed); the outcome of the last write.
    FileStatus finishSaving();
    // How many times the history was handed to the writer: a caller that sees it move knows
    // that it changed the history.
    std::uint64_t saveCount() const;
    // Why the last write of the history failed; empty while saving works.
    const std::string& saveError() const;
    // The full text: the overflow file's when this is an overflow clip whose file lies directly in
    // this store's overflow folder and can be read, else the clip's text.
    std::string clipFullText(const ClipItem& clip) const;
    // Removes the overflow file of an overflow clip, only when it lies directly in the overflow
    // folder and no clip with another id names it too; failures are ignored.
    void deleteOverflowFile(const ClipItem& clip);

    // Limits.
    std::int64_t maxClips() const;
    void setMaxClips(std::int64_t value);  // writes through, trims, saves
    std::int64_t maxClipSizeKB() const;
    void setMaxClipSizeKB(std::int64_t value);  // writes through only
    std::int64_t maxTotalSizeMB() const;
    void setMaxTotalSizeMB(std::int64_t value);  // writes through, trims, saves
    // Takes the limits as they are stored now, written from outside the store (the command line
    // through the running application): a lowered count or total trims and saves, as the setters
    // do. The store's own writes through the setters change nothing here.
    void applyStoredLimits();
    std::int64_t totalByteSize() const;
    void enforceLimits();  // trims, does not save
    // How many clips trimming would remove under these limits, the history as it stands.
    std::size_t clipsRemovedByLimits(std::int64_t maxClips, std::int64_t maxTotalSizeMB) const;

    // Filter tabs and search.
    // The clips of the tab in force matching the search, in history order. The pointers stay
    // valid until the history next changes.
    std::vector<const ClipItem*> filteredClips() const;
    // The same for any tab and query, leaving the panel state alone.
    std::vector<const ClipItem*> filteredClips(FilterTab tab, std::string_view query) const;
    // Works out how the search reads each clip (folding the texts that need it) on the main
    // thread's idle turns, a slice at a time, starting a moment from now: the first keystroke of
    // a search then finds the work done instead of doing it for the whole history at once.
    void prepareSearchInIdleTime();
    const std::string& panelSearch() const;
    void setPanelSearch(std::string query);
    FilterTab panelFilterTab() const;
    std::optional<FilterTab> tabDisplayed() const;
    bool isTabSwitching() const;
    void switchTab(FilterTab tab);
    void cycleTab(TabDirection direction);

    // Export and import.
    // Writes the export (the pretty-printed history, overflow clips with their full text) to
    // destination, atomically, or, without one, into a new folder of the temporary folder that
    // only the user can enter, as Kelvaro_export_<Unix seconds>.json. Nothing is read back; a
    // failed write is an error.
    ExportResult exportHistory(const std::optional<std::filesystem::path>& destination = {});
    // Merges the file's clips that are new to this history, sorts newest first, trims, saves.
    // A text larger than the clip-size limit goes to an overflow file, as a copy's does.
    // A file that cannot be read or decoded changes nothing; the result names the problem.
    ImportResult importHistory(const std::filesystem::path& location);

    Signal<StoreProperty> changed;
    // A clip (its size in bytes) that did not enter the history, or left it on import, because
    // alone it is larger than the total-size limit. Lowering a limit tells nothing here: the
    // user confirmed what goes.
    Signal<std::int64_t> clipTooLarge;

private:
    void locateFolders();
    void loadHistory(std::optional<LoadedHistory> preloaded);
    enum class OverflowWrite { atOnce, inBackground };
    AddClipResult addNow(ClipItem clip, OverflowWrite write);
    AddClipResult addOverflowClip(ClipItem clip, std::int64_t byteCount, OverflowWrite write);
    void overflowWritten(const FileStatus& status);
    AddClipResult insertNewClip(ClipItem clip);
    void insertAtTop(ClipItem clip);
    std::optional<std::size_t> indexOf(const Uuid& id) const;
    // Replaces the clip's record by a changed copy, leaving the one a write may be reading.
    enum class SearchKeys { keep, drop };
    template <typename Change>
    void changeClip(std::size_t index, SearchKeys keys, Change change);
    // Removes the clips from index first on whose index the predicate picks (indexes as they
    // were before the call), keeping the others in order, and the overflow files that no
    // remaining clip names; whether any was removed.
    template <typename Predicate>
    bool removeClipsFrom(std::size_t first, Predicate remove);
    // Removes each candidate file that no clip names (clips with the id sparing not counted).
    void removeUnreferencedOverflowFiles(std::vector<std::string> candidates,
                                         const Uuid* sparing = nullptr);
    void removeOrphanedOverflowFiles();
    // The clips trimming removes under the given limits: flags parallel to m_clips.
    struct TrimPlan {
        std::vector<char> flags;
        std::size_t removed = 0;
    };
    TrimPlan planTrim(std::int64_t maxClips, std::int64_t maxTotalSizeMB) const;
    bool trim();
    bool isTooLargeForHistory(std::int64_t byteCount) const;
    void setLimit(std::int64_t& limit, std::int64_t value, StoreProperty property);
    void writeLimit(const std::function<void()>& write);
    void sortNewestFirst();
    // Keeps a record that leaves the history alive for the write under way, if any.
    void retire(SharedClipRecord record);
    void startWrite();
    void writeFinished(std::uint64_t saveNumber, const FileStatus& status);
    void retrySaveLater();
    bool moveAsideUnusableHistory();
    // The file name, in the overflow folder, of the clip's overflow file.
    std::optional<std::string> ownOverflowFile(const ClipItem& clip) const;
    // The text of the clip's own overflow file, when it has one that can be read.
    std::optional<std::string> readOverflowText(const ClipItem& clip) const;
    void moveLargeImportedText(ClipItem& clip);
    const ClipSearchKeys& searchKeys(const ClipRecord& record) const;
    void prepareSearchKeysFrom(std::size_t index);
    bool matchesQuery(const ClipRecord& record, std::string_view foldedQuery) const;
    void finishTabSwitch(FilterTab tab);
    void setTabDisplayed(std::optional<FilterTab> tab);
    void setTabSwitching(bool on);

    Scheduler& m_scheduler;
    Files& m_files;
    Settings& m_settings;

    ClipList m_clips;
    std::int64_t m_totalByteSize = 0;  // kept up to date by every change of m_clips
    // The clip whose overflow file is being written in the background, and the clips handed over
    // after it, in order. Clearing the history drops them: they were copied before the clear.
    std::optional<ClipItem> m_writingClip;
    bool m_writingClipCleared = false;
    std::deque<ClipItem> m_waitingClips;

    std::optional<Uuid> m_lastUsedID;
    std::optional<TimePoint> m_lastUsedTimestamp;
    std::optional<Uuid> m_selectedClipID;
    double m_selectedRowMidY = 0;
    std::int64_t m_panelOpenCount = 0;
    std::string m_panelSearch;
    FilterTab m_panelFilterTab = FilterTab::all;
    std::optional<FilterTab> m_tabDisplayed;
    bool m_isTabSwitching = false;

    std::int64_t m_maxClips;
    std::int64_t m_maxClipSizeKB;
    std::int64_t m_maxTotalSizeMB;
    bool m_writingLimit = false;  // a setter is writing its value through

    // Empty when the platform reports no application-support folder: the history then lives in
    // memory only.
    std::filesystem::path m_fileURL;
    std::filesystem::path m_overflowDir;

    SearchFolder m_searchFolder;

    // Why the history file found at start could not be used, when it could not; it is moved
    // aside before the first save replaces it.
    std::string m_unusableHistoryReason;
    bool m_moveAsideFailureLogged = false;
    // Saves are numbered in the order they were asked for; a write carries every change up to
    // its number.
    std::uint64_t m_savesRequested = 0;
    std::uint64_t m_savesWritten = 0;  // the number of the last write that ended, failed or not
    bool m_writeUnderWay = false;
    // The records that left the history while the write under way reads them.
    struct WriteKeepAlive {
        std::vector<SharedClipRecord> records;
    };
    std::shared_ptr<WriteKeepAlive> m_writeKeepAlive;
    // Shared with the write under way, which may end after the store.
    std::shared_ptr<HistoryEncoderPool> m_historyEncoders = std::make_shared<HistoryEncoderPool>();
    bool m_retryPending = false;
    FileStatus m_lastWrite;   // the outcome of that write
    std::string m_saveError;  // empty while saving works
    struct SaveWaiter {
        std::uint64_t saveNumber;
        SaveDone done;
    };
    std::vector<SaveWaiter> m_saveWaiters;

    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
