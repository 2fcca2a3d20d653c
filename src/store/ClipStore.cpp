#include "store/ClipStore.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <set>
#include <unordered_set>

#include "capture/ClipClassifier.h"
#include "store/HistoryCodec.h"
#include "store/TextPrefix.h"

namespace kelvaro {

static_assert(Files::kReadPadding >= kHistoryDecodePadding, "files are read ready for decoding");

namespace {

constexpr const char* kDataFolderName = "com.KEL.Kelvaro";
constexpr const char* kHistoryFileName = "clips.json";
constexpr const char* kOverflowFolderName = "overflow";

constexpr std::int64_t kBytesPerKB = 1024;
constexpr std::int64_t kBytesPerMB = 1024 * 1024;

// An overflow clip keeps this much of its text in the history.
constexpr int kOverflowPrefixLines = 30;
constexpr std::size_t kOverflowPrefixBytes = 4096;

// The tab switch covers the list while the tab bar moves (0.2 s plus a margin), then uncovers it
// once the new list is in place.
constexpr Seconds kTabSwitchCoverDelay{0.23};
constexpr Seconds kTabSwitchUncoverDelay{0.01};

// Preparing the search waits until the start is over, then takes turns of about this much text
// each, so that a key pressed meanwhile waits a few milliseconds at most.
constexpr Seconds kSearchPreparationDelay{1.0};
constexpr std::size_t kSearchPreparationBytesPerTurn = 256 * 1024;

// An import is read whole, and decoding it takes as much again: beyond this a file is refused
// rather than risk the application's memory. The default history limit, 500 MB, fits in it with
// room for the escapes of the JSON text.
constexpr std::size_t kMostImportedBytes = std::size_t{1} << 30;

// No real clip comes near a terabyte; counting at most this much per clip keeps the running total
// far from overflowing whatever sizes a hand-made history file claims.
constexpr std::int64_t kMaxCountedClipBytes = std::int64_t{1} << 40;

// A history that could not be written (a full disk, a folder made read-only) is written again
// this often until a write succeeds, so that it reaches the disk once space returns.
constexpr Seconds kSaveRetryInterval{5.0};

// The limits are stored as any integer the caller gives; their byte values saturate instead of
// overflowing.
std::int64_t bytesOf(std::int64_t value, std::int64_t unit) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    if (value > kMax / unit) return kMax;
    if (value < kMin / unit) return kMin;
    return value * unit;
}

// What a clip counts toward the total size: its full text's size, the overflow file's for an
// overflow clip.
std::int64_t clipByteSize(const ClipItem& clip) {
    const std::int64_t size = clip.isOverflow ? clip.overflowByteCount.value_or(0)
                                              : static_cast<std::int64_t>(clip.text.size());
    return std::clamp<std::int64_t>(size, 0, kMaxCountedClipBytes);
}

bool belongsToTab(const ClipItem& clip, FilterTab tab) {
    switch (tab) {
        case FilterTab::all:
            return true;
        case FilterTab::pinned:
            return clip.isPinned;
        case FilterTab::text:
            return clip.type == ClipType::plainText;
        case FilterTab::url:
            return clip.type == ClipType::url;
        case FilterTab::code:
            return clip.type == ClipType::code;
        case FilterTab::email:
            return clip.type == ClipType::email;
        case FilterTab::files:
            return clip.type == ClipType::file;
        case FilterTab::emoji:
            return clip.hasEmoji;
        case FilterTab::large:
            return clip.isOverflow;
    }
    return false;
}

// The overflow file of a clip is named by its id.
constexpr std::string_view kOverflowSuffix = ".txt";

std::string overflowFileName(const ClipItem& clip) {
    return clip.id.toString() + std::string(kOverflowSuffix);
}

bool isOverflowFileName(std::string_view name) {
    return name.ends_with(kOverflowSuffix) &&
           Uuid::parse(name.substr(0, name.size() - kOverflowSuffix.size())).has_value();
}

std::string overflowFailure(const ClipItem& clip) {
    return "Kelvaro: overflow write failed for clip " + clip.id.toString() + ": ";
}

// The clip as the history keeps a large one: its text shortened, its full text's file and size
// named.
void becomeOverflowClip(ClipItem& clip, std::string_view fullText,
                        const std::filesystem::path& file, std::int64_t byteCount) {
    clip.text = textPrefix(fullText, kOverflowPrefixLines, kOverflowPrefixBytes);
    clip.isOverflow = true;
    clip.overflowPath = file.string();
    clip.overflowByteCount = byteCount;
}

std::int64_t wholeUnixSeconds(TimePoint time) {
    // Truncated toward zero, as the export name wants.
    return static_cast<std::int64_t>(unixSeconds(time));
}

}  // namespace

ClipStore::ClipStore(Scheduler& scheduler, Files& files, Settings& settings,
                     HistoryPreload* preload)
    : m_scheduler(scheduler),
      m_files(files),
      m_settings(settings),
      m_maxClips(settings.maxClips()),
      m_maxClipSizeKB(settings.readMaxClipSizeKBMigrating()),
      m_maxTotalSizeMB(settings.maxTotalSizeMB()),
      m_searchFolder(SearchFolder::forDefaultLocale()) {
    // The preload is done with the files before the store makes its folders.
    std::optional<LoadedHistory> preloaded;
    if (preload && preload->file() == historyFileIn(m_files.applicationSupportDirectory()))
        preloaded = preload->take();
    locateFolders();
    loadHistory(std::move(preloaded));
    removeOrphanedOverflowFiles();
}

ClipStore::~ClipStore() {
    // A write still under way reads the records by plain pointers; they go with it.
    if (m_writeKeepAlive) {
        for (SharedClipRecord& record : m_clips.records()) retire(std::move(record));
    }
}

void ClipStore::retire(SharedClipRecord record) {
    if (m_writeKeepAlive) m_writeKeepAlive->records.push_back(std::move(record));
}

// ---- History operations -------------------------------------------------------------------

const ClipList& ClipStore::clips() const {
    return m_clips;
}

const ClipItem* ClipStore::findClip(const Uuid& id) const {
    const auto index = indexOf(id);
    return index ? &m_clips[*index] : nullptr;
}

std::optional<std::size_t> ClipStore::indexOf(const Uuid& id) const {
    for (std::size_t i = 0; i < m_clips.size(); ++i) {
        if (m_clips[i].id == id) return i;
    }
    return std::nullopt;
}

template <typename Change>
void ClipStore::changeClip(std::size_t index, SearchKeys keys, Change change) {
    SharedClipRecord& slot = m_clips.records()[index];
    auto copy = std::make_shared<ClipRecord>(ClipRecord{slot->clip, {}});
    if (keys == SearchKeys::keep) copy->searchKeys = slot->searchKeys;
    change(copy->clip);
    retire(std::move(slot));
    slot = std::move(copy);
}

AddClipResult ClipStore::addClip(ClipItem clip) {
    finishWaitingClips();
    return addNow(std::move(clip), OverflowWrite::atOnce);
}

void ClipStore::addClipInBackground(ClipItem clip) {
    if (m_writingClip) {
        m_waitingClips.push_back(std::move(clip));
        return;
    }
    (void)addNow(std::move(clip), OverflowWrite::inBackground);
}

std::size_t ClipStore::addFileClips(std::vector<ClipItem> files) {
    finishWaitingClips();
    const auto room = static_cast<std::size_t>(std::max<std::int64_t>(m_maxClips, 0));
    const std::size_t leftOut = files.size() > room ? files.size() - room : 0;
    files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(leftOut));
    if (files.empty()) return leftOut;

    // One pass builds the new order; inserting each at the top would move the whole history
    // once per file.
    const auto newestUnpinned =
        std::find_if(m_clips.begin(), m_clips.end(), [](const ClipItem& c) { return !c.isPinned; });
    const std::string* previous = newestUnpinned != m_clips.end() ? &newestUnpinned->text : nullptr;
    std::vector<ClipItem> added;
    added.reserve(files.size());
    for (ClipItem& file : files) {
        // As one by one: a path that repeats the clip just before it is dropped.
        if (previous && *previous == file.text) continue;
        file.hasEmoji = containsEmoji(file.text);
        m_totalByteSize += clipByteSize(file);
        added.push_back(std::move(file));
        previous = &added.back().text;
    }
    if (added.empty()) return leftOut;
    auto& records = m_clips.records();
    std::vector<SharedClipRecord> clips;
    clips.reserve(added.size() + records.size());
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        clips.push_back(std::make_shared<ClipRecord>(ClipRecord{std::move(*it), {}}));
    std::move(records.begin(), records.end(), std::back_inserter(clips));
    records = std::move(clips);
    trim();
    saveHistory();
    changed.emit(StoreProperty::clips);
    return leftOut;
}

void ClipStore::finishWaitingClips() {
    // Each finished write may start the next clip's.
    while (m_writingClip) m_files.finishBackgroundWrites();
}

AddClipResult ClipStore::addNow(ClipItem clip, OverflowWrite write) {
    const auto byteCount = static_cast<std::int64_t>(clip.text.size());
    // Trimming would remove it at once, and nothing else; its overflow file is not even written.
    if (!clip.isPinned && isTooLargeForHistory(byteCount)) {
        clipTooLarge.emit(byteCount);
        return AddClipResult::tooLarge;
    }
    if (byteCount > bytesOf(m_maxClipSizeKB, kBytesPerKB)) {
        return addOverflowClip(std::move(clip), byteCount, write);
    }

    // Only the newest unpinned clip counts as a repeat: pinned clips stay wherever they stand.
    const auto newestUnpinned =
        std::find_if(m_clips.begin(), m_clips.end(), [](const ClipItem& c) { return !c.isPinned; });
    if (newestUnpinned != m_clips.end() && newestUnpinned->text == clip.text) {
        return AddClipResult::duplicate;
    }

    return insertNewClip(std::move(clip));
}

AddClipResult ClipStore::addOverflowClip(ClipItem clip, std::int64_t byteCount,
                                         OverflowWrite write) {
    if (m_overflowDir.empty()) {
        m_files.log(overflowFailure(clip) + "no application-support folder");
        return AddClipResult::overflowWriteFailed;
    }
    // A file written through a link in the folder's place could never be read back.
    if (!m_files.isOwnFolder(m_overflowDir)) {
        m_files.log(overflowFailure(clip) + m_overflowDir.string() +
                    " is not a folder (a link or a file stands there)");
        return AddClipResult::overflowWriteFailed;
    }
    const std::filesystem::path path = m_overflowDir / overflowFileName(clip);
    // The whole text moves to the writer, which also frees it: a copy of a hundred megabytes
    // costs the main thread neither the write nor giving back its memory.
    auto whole = std::make_shared<const std::string>(std::move(clip.text));
    becomeOverflowClip(clip, *whole, path, byteCount);

    if (write == OverflowWrite::atOnce) {
        const FileStatus status = m_files.writeAtomically(path, *whole);
        whole.reset();
        if (!status) {
            m_files.log(overflowFailure(clip) + status.error);
            return AddClipResult::overflowWriteFailed;
        }
        return insertNewClip(std::move(clip));
    }
    m_writingClip = std::move(clip);
    m_writingClipCleared = false;
    m_files.writeAtomicallyInBackground(path, std::move(whole),
                                        [this, alive = m_lifetime.watch()](FileStatus status) {
                                            if (!alive.expired()) overflowWritten(status);
                                        });
    return AddClipResult::added;  // not yet, but only addClip, which writes at once, tells
}

void ClipStore::overflowWritten(const FileStatus& status) {
    ClipItem clip = std::move(*m_writingClip);
    m_writingClip.reset();
    if (!status) {
        m_files.log(overflowFailure(clip) + status.error);
    } else if (m_writingClipCleared) {
        (void)m_files.removeInFolder(m_overflowDir, overflowFileName(clip));
    } else {
        (void)insertNewClip(std::move(clip));
    }
    while (!m_writingClip && !m_waitingClips.empty()) {
        ClipItem next = std::move(m_waitingClips.front());
        m_waitingClips.pop_front();
        (void)addNow(std::move(next), OverflowWrite::inBackground);
    }
}

// Emoji are looked for in the text the history keeps, the shortened one for an overflow clip.
AddClipResult ClipStore::insertNewClip(ClipItem clip) {
    clip.hasEmoji = containsEmoji(clip.text);
    insertAtTop(std::move(clip));
    trim();
    saveHistory();
    changed.emit(StoreProperty::clips);
    return AddClipResult::added;
}

void ClipStore::insertAtTop(ClipItem clip) {
    m_totalByteSize += clipByteSize(clip);
    auto& records = m_clips.records();
    records.insert(records.begin(), std::make_shared<ClipRecord>(ClipRecord{std::move(clip), {}}));
}

void ClipStore::togglePin(Uuid id) {
    const auto index = indexOf(id);
    if (!index) return;
    changeClip(*index, SearchKeys::keep, [](ClipItem& clip) { clip.isPinned = !clip.isPinned; });
    saveHistory();
    changed.emit(StoreProperty::clips);
}

void ClipStore::renameClip(Uuid id, std::string name) {
    const auto index = indexOf(id);
    if (!index) return;
    changeClip(*index, SearchKeys::drop, [&](ClipItem& clip) {
        if (name.empty()) {
            clip.customName.reset();
        } else {
            clip.customName = name;
        }
    });
    saveHistory();
    changed.emit(StoreProperty::clips);
}

void ClipStore::markUsed(Uuid id) {
    const auto index = indexOf(id);
    if (!index) return;
    changeClip(*index, SearchKeys::keep, [](ClipItem& clip) {
        // An imported count may already stand at the largest value; it stays there.
        if (clip.useCount < std::numeric_limits<std::int64_t>::max()) ++clip.useCount;
    });
    const bool lastUsedMoved = m_lastUsedID != id;
    m_lastUsedID = id;
    m_lastUsedTimestamp = m_scheduler.now();
    saveHistory();
    changed.emit(StoreProperty::clips);
    if (lastUsedMoved) changed.emit(StoreProperty::lastUsedID);
}

void ClipStore::clearUnpinned() {
    // Clips still waiting were copied before the clear and are never pinned.
    m_waitingClips.clear();
    if (m_writingClip) m_writingClipCleared = true;
    const bool any = removeClipsFrom(0, [&](std::size_t i) { return !m_clips[i].isPinned; });
    saveHistory();
    if (any) changed.emit(StoreProperty::clips);
}

void ClipStore::deleteClip(Uuid id) {
    if (!removeClipsFrom(0, [&](std::size_t i) { return m_clips[i].id == id; })) return;
    saveHistory();
    changed.emit(StoreProperty::clips);
}

template <typename Predicate>
bool ClipStore::removeClipsFrom(std::size_t first, Predicate remove) {
    std::vector<std::string> releasedFiles;
    auto& records = m_clips.records();
    std::size_t kept = first;
    for (std::size_t i = first; i < records.size(); ++i) {
        if (remove(i)) {
            m_totalByteSize -= clipByteSize(records[i]->clip);
            if (auto name = ownOverflowFile(records[i]->clip))
                releasedFiles.push_back(std::move(*name));
            retire(std::move(records[i]));
            continue;
        }
        if (kept != i) records[kept] = std::move(records[i]);
        ++kept;
    }
    const bool any = kept < records.size();
    records.resize(kept);
    if (!releasedFiles.empty()) removeUnreferencedOverflowFiles(releasedFiles);
    return any;
}

// Two clips can name the same overflow file (importing an export of this same history does it),
// so a file goes only when no clip left in the history still reads its text from it.
void ClipStore::removeUnreferencedOverflowFiles(std::vector<std::string> candidates,
                                                const Uuid* sparing) {
    std::set<std::string> referenced;
    for (const ClipItem& clip : m_clips) {
        if (sparing && clip.id == *sparing) continue;
        if (auto name = ownOverflowFile(clip)) referenced.insert(std::move(*name));
    }
    for (const auto& name : candidates) {
        if (!referenced.count(name)) (void)m_files.removeInFolder(m_overflowDir, name);
    }
}

// A kill between an overflow file's write and the save of the history that names it leaves the
// file behind, holding a copy's text that no clip shows and Clear never reaches. Only files of
// the names this store gives are taken, and a file whose name any clip's path ends in is kept,
// wherever that path points: a history moved from another folder still names its files.
void ClipStore::removeOrphanedOverflowFiles() {
    if (m_overflowDir.empty() || !m_unusableHistoryReason.empty()) return;
    const auto names = m_files.fileNamesInFolder(m_overflowDir);
    if (!names) return;
    std::set<std::string> named;
    for (const ClipItem& clip : m_clips) {
        if (clip.isOverflow && clip.overflowPath)
            named.insert(std::filesystem::path(*clip.overflowPath).filename().string());
    }
    for (const std::string& name : *names) {
        if (!isOverflowFileName(name) || named.count(name)) continue;
        (void)m_files.removeInFolder(m_overflowDir, name);
    }
}

// ---- Panel state ----------------------------------------------------------------------------

std::optional<Uuid> ClipStore::lastUsedID() const {
    return m_lastUsedID;
}
std::optional<TimePoint> ClipStore::lastUsedTimestamp() const {
    return m_lastUsedTimestamp;
}
std::optional<Uuid> ClipStore::selectedClipID() const {
    return m_selectedClipID;
}

void ClipStore::setSelectedClipID(std::optional<Uuid> id) {
    if (m_selectedClipID == id) return;
    m_selectedClipID = id;
    changed.emit(StoreProperty::selectedClipID);
}

double ClipStore::selectedRowMidY() const {
    return m_selectedRowMidY;
}
void ClipStore::setSelectedRowMidY(double y) {
    m_selectedRowMidY = y;
}
std::int64_t ClipStore::panelOpenCount() const {
    return m_panelOpenCount;
}

void ClipStore::raisePanelOpenCount() {
    ++m_panelOpenCount;
    changed.emit(StoreProperty::panelOpenCount);
}

// ---- History file and overflow storage -------------------------------------------------------

const std::filesystem::path& ClipStore::fileURL() const {
    return m_fileURL;
}
const std::filesystem::path& ClipStore::overflowDir() const {
    return m_overflowDir;
}

std::filesystem::path ClipStore::dataFolderIn(const std::filesystem::path& applicationSupport) {
    if (applicationSupport.empty() || !applicationSupport.is_absolute()) return {};
    return (applicationSupport / kDataFolderName).lexically_normal();
}

std::filesystem::path ClipStore::historyFileIn(const std::filesystem::path& applicationSupport) {
    const std::filesystem::path dataDir = dataFolderIn(applicationSupport);
    return dataDir.empty() ? dataDir : dataDir / kHistoryFileName;
}

void ClipStore::locateFolders() {
    const std::filesystem::path dataDir = dataFolderIn(m_files.applicationSupportDirectory());
    if (dataDir.empty()) {
        m_files.log("Kelvaro: no application-support folder; the history is kept in memory only");
        return;
    }
    m_fileURL = dataDir / kHistoryFileName;
    m_overflowDir = dataDir / kOverflowFolderName;
    // Failures show up later, as failed writes.
    (void)m_files.createDirectories(dataDir);
    (void)m_files.createDirectories(m_overflowDir);
}

void ClipStore::loadHistory(std::optional<LoadedHistory> preloaded) {
    LoadedHistory loaded = preloaded ? std::move(*preloaded) : loadHistoryFile(m_files, m_fileURL);
    m_unusableHistoryReason = std::move(loaded.unusableReason);
    m_clips.records() = std::move(loaded.records);
    m_totalByteSize = 0;
    for (const ClipItem& clip : m_clips) m_totalByteSize += clipByteSize(clip);
}

void ClipStore::saveHistory() {
    if (m_fileURL.empty()) return;
    ++m_savesRequested;
    if (!m_writeUnderWay) startWrite();
}

void ClipStore::startWrite() {
    const std::uint64_t saveNumber = m_savesRequested;
    if (!m_unusableHistoryReason.empty() && !moveAsideUnusableHistory()) {
        writeFinished(saveNumber, FileStatus::failure("the history file found at start could "
                                                      "not be kept aside, so it is not replaced"));
        return;
    }
    m_writeUnderWay = true;
    // The writer gets the records as they stand, as plain pointers: copying them costs a copy of
    // one pointer a clip, with no reference count to touch in every record. Later changes
    // replace records instead of changing them, and a record that leaves the history while the
    // write runs is kept alive for it, so what it encodes is this moment's history.
    std::vector<const ClipRecord*> snapshot(m_clips.size());
    std::transform(m_clips.records().begin(), m_clips.records().end(), snapshot.begin(),
                   [](const SharedClipRecord& record) { return record.get(); });
    m_writeKeepAlive = std::make_shared<WriteKeepAlive>();
    m_files.writeAtomicallyInBackground(
        m_fileURL,
        [snapshot = std::move(snapshot), keepAlive = m_writeKeepAlive,
         encoders = m_historyEncoders](ByteSink& sink) mutable {
            encoders->writeHistory(snapshot, sink);
            snapshot = {};
            keepAlive.reset();
        },
        Files::Sync::none,
        [this, alive = m_lifetime.watch(), saveNumber](FileStatus status) {
            if (!alive.expired()) writeFinished(saveNumber, status);
        });
}

void ClipStore::writeFinished(std::uint64_t saveNumber, const FileStatus& status) {
    m_writeUnderWay = false;
    m_writeKeepAlive.reset();  // the writer has let go of its pointers
    m_savesWritten = saveNumber;
    m_lastWrite = status;
    const bool wasFailing = !m_saveError.empty();
    if (status) {
        m_saveError.clear();
    } else {
        // Logged when saving begins to fail, not again for every copy while it keeps failing;
        // a history file that could not be kept aside has said so in a line of its own.
        if (!wasFailing && m_unusableHistoryReason.empty())
            m_files.log("Kelvaro: could not save the history: " + status.error);
        m_saveError = status.error;
    }

    std::vector<SaveWaiter> answered;
    std::erase_if(m_saveWaiters, [&](SaveWaiter& waiter) {
        if (waiter.saveNumber > saveNumber) return false;
        answered.push_back(std::move(waiter));
        return true;
    });

    // Changes made while this write ran go out in one write now; a failure with nothing newer
    // to write is tried again later.
    if (m_savesRequested > saveNumber) {
        startWrite();
    } else if (!status) {
        retrySaveLater();
    }
    if (wasFailing == status.ok()) changed.emit(StoreProperty::saveError);
    for (SaveWaiter& waiter : answered) waiter.done(status);
}

void ClipStore::retrySaveLater() {
    if (m_retryPending) return;
    m_retryPending = true;
    m_scheduler.postAfter(kSaveRetryInterval, [this, alive = m_lifetime.watch()] {
        if (alive.expired()) return;
        m_retryPending = false;
        if (!m_writeUnderWay && !m_lastWrite) startWrite();
    });
}

void ClipStore::whenSaved(SaveDone done) {
    if (!m_writeUnderWay && m_savesWritten == m_savesRequested) {
        done(m_lastWrite);
        return;
    }
    m_saveWaiters.push_back({m_savesRequested, std::move(done)});
}

FileStatus ClipStore::finishSaving() {
    // The last chance for a history whose writes failed: one more attempt now.
    if (!m_writeUnderWay && !m_lastWrite) startWrite();
    std::optional<FileStatus> outcome;
    whenSaved([&](const FileStatus& status) { outcome = status; });
    while (!outcome && m_writeUnderWay) m_files.finishBackgroundWrites();
    return outcome.value_or(m_lastWrite);
}

std::uint64_t ClipStore::saveCount() const {
    return m_savesRequested;
}

const std::string& ClipStore::saveError() const {
    return m_saveError;
}

// A history file that could not be used at start may still hold the user's history (a newer
// format, a damaged byte, a passing read error); it is kept under another name rather than
// replaced. Until that succeeds, nothing is written over it.
bool ClipStore::moveAsideUnusableHistory() {
    if (!m_files.exists(m_fileURL)) {
        m_unusableHistoryReason.clear();
        return true;
    }
    const std::string name =
        m_fileURL.string() + ".broken-" + std::to_string(wholeUnixSeconds(m_scheduler.now()));
    std::filesystem::path target;
    const FileStatus status = moveAsideToFreeName(m_files, m_fileURL, name, target);
    if (status) {
        m_files.log("Kelvaro: the history file " + m_unusableHistoryReason + "; it was kept as " +
                    target.string() + " and a new history was started");
        m_unusableHistoryReason.clear();
        return true;
    }
    if (!m_moveAsideFailureLogged) {
        m_files.log("Kelvaro: the history file " + m_unusableHistoryReason +
                    " and could not be moved aside (" + status.error +
                    "); it is left as it is and the history is not saved");
        m_moveAsideFailureLogged = true;
    }
    return false;
}

// Overflow paths come from the history file and from imported files, so they are trusted only
// when they name a file directly in this store's overflow folder; anything else is treated as a
// missing overflow file and never read or removed. The file is then reached by its name in the
// folder, which is opened without following a link: a link in the folder's place (or the
// file's) leads nowhere outside.
std::optional<std::string> ClipStore::ownOverflowFile(const ClipItem& clip) const {
    if (!clip.isOverflow || !clip.overflowPath || m_overflowDir.empty()) return std::nullopt;
    if (clip.overflowPath->find('\0') != std::string::npos) return std::nullopt;
    const std::filesystem::path path(*clip.overflowPath);
    if (!path.is_absolute()) return std::nullopt;
    std::filesystem::path normal = path.lexically_normal();
    if (!normal.has_filename() || normal.parent_path() != m_overflowDir) return std::nullopt;
    return normal.filename().string();
}

std::optional<std::string> ClipStore::readOverflowText(const ClipItem& clip) const {
    if (const auto name = ownOverflowFile(clip)) return m_files.readInFolder(m_overflowDir, *name);
    return std::nullopt;
}

std::string ClipStore::clipFullText(const ClipItem& clip) const {
    if (std::optional<std::string> text = readOverflowText(clip)) return std::move(*text);
    return clip.text;
}

void ClipStore::deleteOverflowFile(const ClipItem& clip) {
    if (auto name = ownOverflowFile(clip))
        removeUnreferencedOverflowFiles({std::move(*name)}, &clip.id);
}

// ---- Limits ---------------------------------------------------------------------------------

std::int64_t ClipStore::maxClips() const {
    return m_maxClips;
}
std::int64_t ClipStore::maxClipSizeKB() const {
    return m_maxClipSizeKB;
}
std::int64_t ClipStore::maxTotalSizeMB() const {
    return m_maxTotalSizeMB;
}
std::int64_t ClipStore::totalByteSize() const {
    return m_totalByteSize;
}

void ClipStore::setMaxClips(std::int64_t value) {
    setLimit(m_maxClips, value, StoreProperty::maxClips);
    writeLimit([&] { m_settings.setMaxClips(value); });
    enforceLimits();
    saveHistory();
}

void ClipStore::setMaxClipSizeKB(std::int64_t value) {
    // Applies to clips added from now on; existing clips stay inline or in their files.
    setLimit(m_maxClipSizeKB, value, StoreProperty::maxClipSizeKB);
    writeLimit([&] { m_settings.setMaxClipSizeKB(value); });
}

void ClipStore::setMaxTotalSizeMB(std::int64_t value) {
    setLimit(m_maxTotalSizeMB, value, StoreProperty::maxTotalSizeMB);
    writeLimit([&] { m_settings.setMaxTotalSizeMB(value); });
    enforceLimits();
    saveHistory();
}

void ClipStore::writeLimit(const std::function<void()>& write) {
    m_writingLimit = true;
    write();
    m_writingLimit = false;
}

void ClipStore::applyStoredLimits() {
    if (m_writingLimit) return;
    const std::int64_t maxClips = m_settings.maxClips();
    const std::int64_t maxTotalSizeMB = m_settings.maxTotalSizeMB();
    m_writingLimit = true;  // the migration of the older clip-size key writes
    const std::int64_t maxClipSizeKB = m_settings.readMaxClipSizeKBMigrating();
    m_writingLimit = false;
    setLimit(m_maxClipSizeKB, maxClipSizeKB, StoreProperty::maxClipSizeKB);
    if (maxClips == m_maxClips && maxTotalSizeMB == m_maxTotalSizeMB) return;
    setLimit(m_maxClips, maxClips, StoreProperty::maxClips);
    setLimit(m_maxTotalSizeMB, maxTotalSizeMB, StoreProperty::maxTotalSizeMB);
    enforceLimits();
    saveHistory();
}

void ClipStore::setLimit(std::int64_t& limit, std::int64_t value, StoreProperty property) {
    if (limit == value) return;
    limit = value;
    changed.emit(property);
}

void ClipStore::enforceLimits() {
    if (trim()) changed.emit(StoreProperty::clips);
}

// Removes the oldest unpinned clips until both limits hold or only pinned clips are left: one
// walk from the end with a running count and size, then one pass that closes the gaps.
bool ClipStore::trim() {
    const TrimPlan plan = planTrim(m_maxClips, m_maxTotalSizeMB);
    if (plan.removed == 0) return false;
    // Trimming takes clips from the end, so only the tail from the first one taken is walked.
    const auto first = static_cast<std::size_t>(std::find(plan.flags.begin(), plan.flags.end(), 1) -
                                                plan.flags.begin());
    removeClipsFrom(first, [&](std::size_t i) { return plan.flags[i] != 0; });
    return true;
}

// A clip larger than the whole total-size limit can never fit, and removing other clips does not
// make it fit: it goes alone when it is unpinned and stays out of the measure when it is pinned,
// so that it never takes the rest of the history with it. The other clips are then trimmed
// oldest first.
ClipStore::TrimPlan ClipStore::planTrim(std::int64_t maxClips, std::int64_t maxTotalSizeMB) const {
    const std::int64_t byteLimit = bytesOf(maxTotalSizeMB, kBytesPerMB);
    auto count = static_cast<std::int64_t>(m_clips.size());
    std::int64_t total = m_totalByteSize;
    const auto fits = [&] { return count <= maxClips && total <= byteLimit; };
    TrimPlan plan;
    if (fits()) return plan;

    plan.flags.assign(m_clips.size(), 0);
    const auto removeAt = [&](std::size_t i) {
        plan.flags[i] = 1;
        ++plan.removed;
        --count;
    };
    // Only a history over the byte limit can hold a clip larger than the limit.
    if (total > byteLimit) {
        for (std::size_t i = 0; i < m_clips.size(); ++i) {
            const std::int64_t size = clipByteSize(m_clips[i]);
            if (size <= byteLimit) continue;
            total -= size;
            if (!m_clips[i].isPinned) removeAt(i);
        }
    }
    for (std::size_t i = m_clips.size(); i > 0 && !fits(); --i) {
        const ClipItem& clip = m_clips[i - 1];
        if (clip.isPinned || plan.flags[i - 1]) continue;
        removeAt(i - 1);
        total -= clipByteSize(clip);
    }
    return plan;
}

std::size_t ClipStore::clipsRemovedByLimits(std::int64_t maxClips,
                                            std::int64_t maxTotalSizeMB) const {
    return planTrim(maxClips, maxTotalSizeMB).removed;
}

bool ClipStore::isTooLargeForHistory(std::int64_t byteCount) const {
    return byteCount > bytesOf(m_maxTotalSizeMB, kBytesPerMB);
}

// ---- Filter tabs and search -------------------------------------------------------------------

const ClipSearchKeys& ClipStore::searchKeys(const ClipRecord& record) const {
    using Form = ClipSearchKeys::Form;
    ClipSearchKeys& keys = record.searchKeys;
    if (keys.text != Form::unknown) return keys;
    std::shared_ptr<ClipSearchKeys::FoldedTexts> copies;
    const auto formOf = [&](const std::optional<std::string>& text,
                            std::string ClipSearchKeys::FoldedTexts::*copy) {
        if (!text) return Form::asIs;
        if (m_searchFolder.foldsByLoweringAscii(*text)) return Form::loweringAscii;
        std::string folded = m_searchFolder.fold(*text);
        if (folded == *text) return Form::asIs;
        if (!copies) copies = std::make_shared<ClipSearchKeys::FoldedTexts>();
        (*copies).*copy = std::move(folded);
        return Form::folded;
    };
    const ClipItem& clip = record.clip;
    keys.text = formOf(clip.text, &ClipSearchKeys::FoldedTexts::text);
    keys.sourceApp = formOf(clip.sourceApp, &ClipSearchKeys::FoldedTexts::sourceApp);
    keys.customName = formOf(clip.customName, &ClipSearchKeys::FoldedTexts::customName);
    keys.copies = std::move(copies);
    return keys;
}

void ClipStore::prepareSearchInIdleTime() {
    m_scheduler.postAfter(kSearchPreparationDelay, [this, alive = m_lifetime.watch()] {
        if (!alive.expired()) prepareSearchKeysFrom(0);
    });
}

// The history may change between turns; a clip this walk passes over because others moved is
// still prepared by the first search that reads it.
void ClipStore::prepareSearchKeysFrom(std::size_t index) {
    const auto& records = m_clips.records();
    std::size_t bytes = 0;
    while (index < records.size() && bytes < kSearchPreparationBytesPerTurn) {
        const ClipRecord& record = *records[index++];
        if (record.searchKeys.text != ClipSearchKeys::Form::unknown) continue;
        (void)searchKeys(record);
        bytes += record.clip.text.size() + 1;
    }
    if (index >= records.size()) return;
    m_scheduler.post([this, alive = m_lifetime.watch(), index] {
        if (!alive.expired()) prepareSearchKeysFrom(index);
    });
}

namespace {

bool textContains(std::string_view text, ClipSearchKeys::Form form, const std::string* copy,
                  std::string_view foldedQuery) {
    switch (form) {
        case ClipSearchKeys::Form::loweringAscii:
            return containsFoldedAscii(text, foldedQuery);
        case ClipSearchKeys::Form::asIs:
            return containsFolded(text, foldedQuery);
        case ClipSearchKeys::Form::folded:
            return containsFolded(*copy, foldedQuery);
        case ClipSearchKeys::Form::unknown:
            break;
    }
    return false;
}

}  // namespace

bool ClipStore::matchesQuery(const ClipRecord& record, std::string_view foldedQuery) const {
    const ClipItem& clip = record.clip;
    const ClipSearchKeys& keys = searchKeys(record);
    const ClipSearchKeys::FoldedTexts* copies = keys.copies.get();
    return textContains(clip.text, keys.text, copies ? &copies->text : nullptr, foldedQuery) ||
           (clip.sourceApp && textContains(*clip.sourceApp, keys.sourceApp,
                                           copies ? &copies->sourceApp : nullptr, foldedQuery)) ||
           (clip.customName && textContains(*clip.customName, keys.customName,
                                            copies ? &copies->customName : nullptr, foldedQuery));
}

std::vector<const ClipItem*> ClipStore::filteredClips() const {
    return filteredClips(m_panelFilterTab, m_panelSearch);
}

std::vector<const ClipItem*> ClipStore::filteredClips(FilterTab tab, std::string_view query) const {
    std::vector<const ClipItem*> result;
    result.reserve(m_clips.size());
    // The query is used as typed, spaces included; only a query with no characters at all
    // matches everything.
    const std::string foldedQuery = query.empty() ? std::string() : m_searchFolder.fold(query);
    for (const SharedClipRecord& record : m_clips.records()) {
        if (!belongsToTab(record->clip, tab)) continue;
        if (!query.empty() && !matchesQuery(*record, foldedQuery)) continue;
        result.push_back(&record->clip);
    }
    return result;
}

const std::string& ClipStore::panelSearch() const {
    return m_panelSearch;
}

void ClipStore::setPanelSearch(std::string query) {
    if (m_panelSearch == query) return;
    m_panelSearch = std::move(query);
    changed.emit(StoreProperty::panelSearch);
}

FilterTab ClipStore::panelFilterTab() const {
    return m_panelFilterTab;
}
std::optional<FilterTab> ClipStore::tabDisplayed() const {
    return m_tabDisplayed;
}
bool ClipStore::isTabSwitching() const {
    return m_isTabSwitching;
}

void ClipStore::setTabDisplayed(std::optional<FilterTab> tab) {
    if (m_tabDisplayed == tab) return;
    m_tabDisplayed = tab;
    changed.emit(StoreProperty::tabDisplayed);
}

void ClipStore::setTabSwitching(bool on) {
    if (m_isTabSwitching == on) return;
    m_isTabSwitching = on;
    changed.emit(StoreProperty::isTabSwitching);
}

// The tab bar shows the new tab at once while the list is covered; the list changes under the
// cover, which lifts a moment later. A second request while one is pending is judged against
// the tab still in force, and the pending steps run in the order of their deadlines.
void ClipStore::switchTab(FilterTab tab) {
    if (tab == m_panelFilterTab) return;
    setTabDisplayed(tab);
    setTabSwitching(true);
    m_scheduler.postAfter(kTabSwitchCoverDelay, [this, alive = m_lifetime.watch(), tab] {
        if (!alive.expired()) finishTabSwitch(tab);
    });
}

void ClipStore::finishTabSwitch(FilterTab tab) {
    if (m_panelFilterTab != tab) {
        m_panelFilterTab = tab;
        changed.emit(StoreProperty::panelFilterTab);
    }
    const std::vector<const ClipItem*> list = filteredClips();
    setSelectedClipID(list.empty() ? std::nullopt : std::optional<Uuid>(list.front()->id));
    setTabDisplayed(std::nullopt);
    m_scheduler.postAfter(kTabSwitchUncoverDelay, [this, alive = m_lifetime.watch()] {
        if (!alive.expired()) setTabSwitching(false);
    });
}

void ClipStore::cycleTab(TabDirection direction) {
    const FilterTab current = m_tabDisplayed.value_or(m_panelFilterTab);
    const std::size_t count = kAllFilterTabs.size();
    const auto position = static_cast<std::size_t>(
        std::find(kAllFilterTabs.begin(), kAllFilterTabs.end(), current) - kAllFilterTabs.begin());
    const std::size_t next = direction == TabDirection::forward ? (position + 1) % count
                                                                : (position + count - 1) % count;
    switchTab(kAllFilterTabs[next]);
}

// ---- Export and import ----------------------------------------------------------------------

ExportResult ClipStore::exportHistory(const std::optional<std::filesystem::path>& destination) {
    const std::string bytes =
        encodeExport(m_clips, [this](const ClipItem& clip) { return readOverflowText(clip); });
    std::filesystem::path location;
    if (destination) {
        location = *destination;
    } else {
        // The shared temporary folder is open to every user: a name there that someone else
        // could guess and take first is never used.
        std::filesystem::path folder;
        if (const FileStatus status =
                m_files.createPrivateTemporaryDirectory("kelvaro-export-", folder);
            !status)
            return {std::nullopt, "could not make a folder for the export: " + status.error};
        location = folder / ("Kelvaro_export_" +
                             std::to_string(wholeUnixSeconds(m_scheduler.now())) + ".json");
    }
    if (const FileStatus status = m_files.writeAtomically(location, bytes); !status)
        return {std::nullopt, status.error};
    return {location, {}};
}

// An export carries overflow texts whole; this history's clip-size limit decides again which of
// them live in an overflow file. A file that cannot be written leaves the clip inline: an import
// never loses text.
void ClipStore::moveLargeImportedText(ClipItem& clip) {
    const auto byteCount = static_cast<std::int64_t>(clip.text.size());
    if (clip.isOverflow || m_overflowDir.empty() ||
        byteCount <= bytesOf(m_maxClipSizeKB, kBytesPerKB))
        return;
    // A file written through a link in the folder's place could never be read back.
    if (!m_files.isOwnFolder(m_overflowDir)) return;
    const std::filesystem::path path = m_overflowDir / overflowFileName(clip);
    if (const FileStatus status = m_files.writeAtomically(path, clip.text); !status) {
        m_files.log(overflowFailure(clip) + status.error + "; the imported clip stays inline");
        return;
    }
    const std::string whole = std::move(clip.text);
    becomeOverflowClip(clip, whole, path, byteCount);
    clip.hasEmoji = containsEmoji(clip.text);
}

ImportResult ClipStore::importHistory(const std::filesystem::path& location) {
    // The file is the user's choice and may be anything: a FIFO, a device, a file of any size.
    const Files::BoundedRead read = m_files.readRegularFile(location, kMostImportedBytes);
    if (!read.bytes) return {"could not read " + read.error};
    const std::optional<std::string>& bytes = read.bytes;
    HistoryDecodeResult decoded = decodeHistory(*bytes, bytes->capacity() - bytes->size());
    if (!decoded.ok()) return {decoded.error};

    // Entries of the file are compared with the history only, not with one another.
    std::unordered_set<Uuid> known;
    known.reserve(m_clips.size());
    for (const ClipItem& clip : m_clips) known.insert(clip.id);
    std::size_t added = 0;
    std::size_t tooLarge = 0;
    for (ClipItem& clip : decoded.clips) {
        if (known.count(clip.id)) continue;
        if (!clip.isPinned && isTooLargeForHistory(clipByteSize(clip))) {
            clipTooLarge.emit(clipByteSize(clip));
            ++tooLarge;
            continue;
        }
        moveLargeImportedText(clip);
        m_totalByteSize += clipByteSize(clip);
        m_clips.records().push_back(std::make_shared<ClipRecord>(ClipRecord{std::move(clip), {}}));
        ++added;
    }
    sortNewestFirst();
    trim();
    saveHistory();
    changed.emit(StoreProperty::clips);
    return {"", added, tooLarge};
}

// Stable: clips of equal time keep their order, so existing clips stay ahead of imported ones.
void ClipStore::sortNewestFirst() {
    std::stable_sort(m_clips.records().begin(), m_clips.records().end(),
                     [](const SharedClipRecord& a, const SharedClipRecord& b) {
                         return a->clip.createdAt > b->clip.createdAt;
                     });
}

}  // namespace kelvaro
